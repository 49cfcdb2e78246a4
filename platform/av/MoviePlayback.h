#pragma once

// One movie decoded by GStreamer's playbin: its pictures come as images and its sound goes to the
// desktop's audio output. What the decoder reports reaches the owner on the main run loop: each new
// picture, and the playback's status as it changes.
//
// Only the web is reached for a movie. GStreamer starts in this process with no source in its
// registry but those of http and https (av::gst::startWithWebSourcesOnly), so no element of the
// pipeline can open a file, a port, a device or the standard input, whoever names it: an address
// of the service, a playlist's entry. A reference movie (one that names another to play instead)
// fails as it is met, its address never followed (av::gst::refuseReferences). An address of
// another kind fails unopened, and an adaptive stream (an HLS playlist, a DASH manifest) is refused outright
// before its addresses are read, since its demuxer fetches playlists and keys of its own. The movie
// is downloaded as it plays into the application home's caches, up to kMovieDownloadBound. Its
// sound goes nowhere, at the movie's pace, on a machine without a sound output.

#include <functional>
#include <memory>
#include <string>

#include "platform/cg/Image.h"
#include "platform/ns/Object.h"

namespace av {

enum class MoviePlaybackStatus { Loading, Playing, Paused, Ended, Failed };

class MoviePlayback final : public ns::Object {
    NS_OBJECT_NAMED(MoviePlayback, "LZMoviePlayback", ns::Object)
public:
    using PictureHandler = std::function<void(const ns::Ref<cg::Image>& picture)>;
    // `failure` says why, for Failed, in the playback's own words (with the HTTP status of a failed
    // reply, never the server's text).
    using StatusHandler = std::function<void(MoviePlaybackStatus status, const std::string& failure)>;

    // Loads the movie at the URI paused on its first picture (one of another scheme than http or
    // https fails at once); nil when GStreamer or its playbin cannot be had here.
    static ns::Ref<MoviePlayback> create(const std::string& uri, PictureHandler picture, StatusHandler status);
    MoviePlayback();
    ~MoviePlayback() override;

    void play();
    void pause();
    // Stops decoding and lets go of the movie; nothing is reported after it.
    void stop();

    MoviePlaybackStatus status() const { return status_; }
    // Seconds; zero while unknown.
    double position() const;
    double duration() const;
    // Why the movie cannot be played, once the status is Failed.
    const std::string& failure() const { return failure_; }

private:
    struct Pipeline;
    void report(MoviePlaybackStatus status, std::string failure = {});

    std::shared_ptr<Pipeline> pipeline_;
    PictureHandler picture_;
    StatusHandler statusHandler_;
    MoviePlaybackStatus status_ = MoviePlaybackStatus::Loading;
    std::string failure_;
};

}  // namespace av
