#pragma once

#include <cstdint>

// What the browser shows and whether it offers the mode toggle. Modes 0 and 1 are remembered
// across browsers under the user default "WebBrowserMode".
enum LZWebBrowserMode : std::uint64_t {
    LZWebBrowserModeMobile = 0,
    LZWebBrowserModeFullPage = 1,
    LZWebBrowserModeFileURL = 90,
    LZWebBrowserModeHTMLString = 91,
    LZWebBrowserModeRequest = 99,
};
