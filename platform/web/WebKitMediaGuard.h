#pragma once

namespace web {

// A page's media plays in the engine's page process, where a movie may name another address (a
// QuickTime reference movie does) that the engine's player follows with whatever source GStreamer
// has for it: a local file, a port to listen on. Each page process loads the media guard
// (platform/web/media_guard), which leaves GStreamer there only the web's sources.
class WebKitMediaGuard {
public:
    // Gives the engine's context the guard for the page processes it starts; once per process,
    // before the first page process starts. False when the guard is missing: pages then play no
    // media.
    static bool guardPageProcesses();
};

}  // namespace web
