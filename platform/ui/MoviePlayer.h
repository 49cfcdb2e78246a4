#pragma once

#include <cstdint>

#include "platform/net/URL.h"
#include "platform/ui/ViewController.h"

namespace ui {

inline constexpr const char* kMoviePlayerPlaybackStateDidChangeNotification =
    "MPMoviePlayerPlaybackStateDidChangeNotification";
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
// userInfo key of the finish notification: a number of `MovieFinishReason`.
inline constexpr const char* kMoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

enum class MoviePlaybackState {
    Stopped = 0,
    Playing = 1,
    Paused = 2,
    Interrupted = 3,
    SeekingForward = 4,
    SeekingBackward = 5
};
enum class MovieFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };

// The player of one movie. There is no decoder behind it: it keeps the playback state, posts the
// platform's notifications (with itself as sender) as the state changes, and is driven to the
// end of the movie by whoever plays the viewer.
class MoviePlayerController : public ns::Object {
    NS_OBJECT_NAMED(MoviePlayerController, "MPMoviePlayerController", ns::Object)
public:
    explicit MoviePlayerController(ns::Ref<ns::URL> contentURL) : contentURL_(std::move(contentURL)) {}

    const ns::Ref<ns::URL>& contentURL() const { return contentURL_; }
    MoviePlaybackState playbackState() const { return state_; }
    bool shouldAutoplay() const { return shouldAutoplay_; }
    void setShouldAutoplay(bool value) { shouldAutoplay_ = value; }

    void play();
    void pause();
    void stop();
    // The movie ended, failed or was closed: the player stops and posts the finish notification.
    void finishPlayback(MovieFinishReason reason);

private:
    void setState(MoviePlaybackState state);

    ns::Ref<ns::URL> contentURL_;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    bool shouldAutoplay_ = true;
};

// The full-screen viewer around a player: it starts the movie when it appears (unless told not
// to autoplay), and its Done control closes it.
class MoviePlayerViewController : public ViewController {
    NS_OBJECT_NAMED(MoviePlayerViewController, "MPMoviePlayerViewController", ViewController)
public:
    explicit MoviePlayerViewController(ns::Ref<ns::URL> contentURL);

    const ns::Ref<MoviePlayerController>& moviePlayer() const { return player_; }

    void viewDidAppear(bool animated) override;
    // The viewer's Done control: playback ends as the user's choice and the viewer is dismissed.
    void done();

private:
    ns::Ref<MoviePlayerController> player_;
};

// The presenting controller's movie calls: present and dismiss a viewer, animated.
void presentMoviePlayerViewControllerAnimated(ViewController& presenter,
                                              const ns::Ref<MoviePlayerViewController>& player);
void dismissMoviePlayerViewControllerAnimated(ViewController& presenter);

}  // namespace ui
