#pragma once

#include <cstddef>
#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace web {

// The pages of engines that went. A page turn drops views just as it makes and loads new ones,
// and ending a page process takes the machine tens of milliseconds the new pages need: each
// dropped page's process ends, and its window goes, once the pages shown have loaded and drawn,
// within a patience. Meanwhile the dropped page is silent, loads nothing and goes nowhere; a page
// left in an endless loop keeps its core only that long (left to the engine, it would keep it for
// tens of seconds).
class WebKitDroppedPages {
public:
    // Between two looks at the pages shown while one is under way; the first comes this long after
    // the drop, when the turn that dropped the page has asked for its own.
    static constexpr unsigned kStepMilliseconds = 50;
    // How long the dropped pages wait for the pages shown at most.
    static constexpr unsigned kPatienceMilliseconds = 1000;
    // A test that holds a page's load longer than a busy machine may take to end a page.
    static void setPatienceForTesting(unsigned milliseconds);

    // Takes the view of an engine that went, in its window; `glib` keeps GLib's timers turning
    // with the main run loop until the page has ended.
    static void endLater(WebKitWebView* view, GtkWidget* window, std::shared_ptr<void> glib);
    // How many dropped pages wait to end.
    static std::size_t waitingCount();
};

}  // namespace web
