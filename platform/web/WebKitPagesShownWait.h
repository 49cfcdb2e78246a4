#pragma once

namespace web {

// Work that takes the machine's cores for a while (a page process started or ended) waits while
// the pages shown load and draw, which need those cores, but only within a patience: a page that
// never ends its load (one streaming, say) would otherwise hold the work up for good.
class WebKitPagesShownWait {
public:
    explicit WebKitPagesShownWait(unsigned patienceMilliseconds) : patienceMilliseconds_(patienceMilliseconds) {}

    // Whether the work waits a while longer: a page shown is under way, and the patience, counted
    // from when one was first found so, has not run out. Once it has, the work goes on while they
    // stay under way; pages found settled start the count anew.
    bool stillWaiting();
    // The next wait counts its patience afresh.
    void reset() { waitingSince_ = 0; }
    void setPatience(unsigned milliseconds) { patienceMilliseconds_ = milliseconds; }

private:
    unsigned patienceMilliseconds_;
    // Since when the pages shown have been found under way (GLib's monotonic time); 0 while settled.
    long long waitingSince_ = 0;
};

}  // namespace web
