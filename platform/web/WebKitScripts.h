#pragma once

#include <cstddef>
#include <functional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;

namespace web {

// The application's own scripts in a page. They run in a script world of their own, where the
// page's replacements of built-ins and DOM getters do not reach, and a page cannot make them
// cost the application more than a bounded wait and a bounded answer.
class WebKitScripts {
public:
    // A page busy in an endless loop answers nothing after this long. A page of a loaded machine
    // answers well within it: the browser's title came within 0.75 s beside sixteen pages spinning
    // on eight cores (four runs at once of bench/navigation/BrowserTitleBench.cpp).
    static constexpr unsigned kTimeoutMilliseconds = 3000;
    // The longest answer, in bytes of UTF-8; a longer one is cut, in the page already, at a
    // character boundary.
    static constexpr std::size_t kMaximumResultBytes = 64 * 1024;

    // Runs `script` and calls `answer` exactly once from GLib's main context: with the script's
    // last value as text (undefined, null and a thrown error: ""), or with "" after the time-out
    // or when `cancellable` is cancelled. The call itself never waits.
    static void evaluate(WebKitWebView* view, GCancellable* cancellable, const std::string& script,
                         std::function<void(std::string)> answer);
};

}  // namespace web
