#pragma once

namespace web {

// What walls the engine's page processes in, which run what a page gives them: its scripts and its
// media. A movie may name another address there (a QuickTime reference movie does) that the
// engine's player follows with whatever source GStreamer has for it: a local file, a port to listen
// on. Each page process loads the media guard (platform/web/media_guard), which leaves GStreamer
// there only the web's sources; and each runs in the engine's sandbox, which shows it the system's
// shared files and none of the user's, and a network of its own. The environment the page
// processes inherit is settled as the program loads (a private runtime folder where the session has
// none, no bus address where it has no bus), so that no thread reads it while it changes.
class WebKitPageProcessWalls {
public:
    // Gives the engine's context both walls; once per process, before the first page process
    // starts. False when the media guard is missing: pages then play no media.
    static bool raise();
    // The message each page process's guard sends its view once GStreamer runs there with the
    // web's sources alone: a view plays media only once its guard has said so.
    static constexpr const char* kGuardRanMessage = "media-guard-ran";
};

}  // namespace web
