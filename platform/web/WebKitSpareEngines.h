#pragma once

#include <cstddef>

#include "platform/web/WebKitEngine.h"

namespace web {

// Engines started ahead of the web views that take them. An engine's page process takes far
// longer to start than a question's stem takes to load and draw, so a page opened with nothing
// made ahead of it would wait for one. A few started engines are kept, each at the size the last
// page was given (the next page most likely has it too, and an engine's empty page drawn anew at
// another size holds up the page's own load); one taken is replaced a moment later, away from the
// frames of the page turn that took it, in steps that each hold the main thread briefly.
class WebKitSpareEngines {
public:
    // A page opened alone makes its view and those beside it: each finds a started engine.
    static constexpr std::size_t kKept = 3;
    static constexpr unsigned kRefillDelayMilliseconds = 300;
    // Between the steps of a refill (an engine made, an engine's process started).
    static constexpr unsigned kRefillStepMilliseconds = 50;

    // Makes every web view made from now on take one of these engines, when the engine can run
    // here, and starts the first ones after the delay; answers whether the engine can run.
    static bool install();
    // A started engine when one is kept, else a new one (nil when the engine cannot run here);
    // either way the kept ones are made up again after the delay.
    static ns::Ref<WebKitEngine> take();
    // How many engines are kept whose process has started.
    static std::size_t startedCount();
};

}  // namespace web
