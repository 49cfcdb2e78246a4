#pragma once

// A dispatch group: counts work in flight and runs its notifications once the count is back to
// zero. Make one with ns::make<dispatch::Group>().

#include "platform/dispatch/Queue.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace dispatch {

class Group : public ns::Object {
    NS_OBJECT_NAMED(Group, "DispatchGroup", ns::Object)
public:
    Group() = default;

    void enter();
    // Each leave pairs with an earlier enter; one too many ends the process, as it would leave
    // the count meaningless.
    void leave();
    // Runs the task on the queue as a member of the group.
    void async(const ns::Ref<Queue>& queue, Task task);
    // Runs the task on the queue once every member has left — at once when none is in flight.
    void notify(const ns::Ref<Queue>& queue, Task task);
    // Blocks until no member is in flight.
    void wait();
    // The same, giving up after a real-time timeout; answers whether the group emptied.
    bool waitFor(std::chrono::duration<double> realTimeout);

private:
    std::mutex mutex_;
    std::condition_variable emptied_;
    long count_ = 0;
    std::vector<std::pair<ns::Ref<Queue>, Task>> notifications_;
};

}  // namespace dispatch
