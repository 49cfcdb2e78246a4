#pragma once

#include <cstddef>

#include "platform/web/WebKitEngine.h"

namespace web {

// Engines started ahead of the web views that take them. An engine's page process takes far
// longer to start than a question's stem takes to load and draw, so a page opened with nothing
// made ahead of it would wait for one. A few started engines are kept, each at the size the last
// page was given (the next page most likely has it too, and an engine's empty page drawn anew at
// another size holds up the page's own load). One taken is replaced once the pages shown have
// loaded and drawn: a page process starting takes cores the pages of the turn that took the
// engine need, which a busy machine has few of. The engines are made up one at a time, a while
// apart, each made and started in one brief hold of the main thread: an engine made and started
// a moment later proved slower to serve a page on a busy machine.
class WebKitSpareEngines {
public:
    // A page opened alone makes its view and those beside it: each finds a started engine.
    static constexpr std::size_t kKept = 3;
    // The first engines are made this long after the installation, away from the application's
    // first frames.
    static constexpr unsigned kStartDelayMilliseconds = 300;
    // Between two looks at the pages shown while one is under way. The first look comes this long
    // after an engine is taken, when the page that took it has asked for its load.
    static constexpr unsigned kRefillStepMilliseconds = 50;
    // Between two engines made up: the first has its process well under way before the next
    // starts beside it.
    static constexpr unsigned kBetweenSparesMilliseconds = 300;
    // How long a refill waits for the pages shown at most: a page that never ends its load (one
    // streaming, say) would otherwise leave every later page an engine to start.
    static constexpr unsigned kRefillPatienceMilliseconds = 2000;
    // A test that holds a page's load longer than a busy machine may take to start it.
    static void setRefillPatienceForTesting(unsigned milliseconds);

    // Makes every web view made from now on take one of these engines, when the engine can run
    // here, and starts the first ones after the delay; answers whether the engine can run.
    static bool install();
    // A started engine when one is kept, else a new one (nil when the engine cannot run here);
    // either way the kept ones are made up again once the pages shown have drawn.
    static ns::Ref<WebKitEngine> take();
    // How many engines are kept, and how many of them have a started process.
    static std::size_t keptCount();
    static std::size_t startedCount();
};

}  // namespace web
