#pragma once

#include <cstdint>

#include <string>

#include "platform/net/URL.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scheduler.h"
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

// The player of one movie, decoded by the platform's movie playback (GStreamer): its view shows
// the pictures, fitted to the view on black. It keeps the playback state and posts the
// platform's notifications (with itself as sender) as the state changes; the movie's end, a
// failure to play it and a close by the user finish playback with their reason. It plays only a
// web address (http or https, in any case): any other fails at once, unopened. What the address
// answers reaches nothing else: a playlist or a manifest fails, and a failed reply is told by its
// status, never by the server's words.
class MoviePlayerController : public ns::Object {
    NS_OBJECT_NAMED(MoviePlayerController, "MPMoviePlayerController", ns::Object)
public:
    explicit MoviePlayerController(ns::Ref<ns::URL> contentURL);
    ~MoviePlayerController() override;

    const ns::Ref<ns::URL>& contentURL() const { return contentURL_; }
    MoviePlaybackState playbackState() const { return state_; }
    bool shouldAutoplay() const { return shouldAutoplay_; }
    void setShouldAutoplay(bool value) { shouldAutoplay_ = value; }
    // Where the pictures show.
    const ns::Ref<View>& view();

    void play();
    void pause();
    void stop();
    // The movie ended, failed or was closed: the player stops and posts the finish notification.
    void finishPlayback(MovieFinishReason reason);

    // Seconds into the movie and its length; zero while unknown. Once stopped, where it stopped (its
    // length, when it ended) and its length.
    double currentPlaybackTime() const;
    double duration() const;
    // Why the movie cannot be played; empty while nothing went wrong.
    const std::string& playbackFailure() const { return failure_; }

private:
    void setState(MoviePlaybackState state);
    void playbackChanged(int status, const std::string& failure);

    ns::Ref<ns::URL> contentURL_;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    bool shouldAutoplay_ = true;
    ns::Ref<View> view_;
    ns::Ref<ImageView> picture_;
    ns::Ref<ns::Object> playback_;
    double stoppedAt_ = 0;
    double stoppedLength_ = 0;
    std::string failure_;
};

// The full-screen viewer around a player: the movie's view, "Done" at the top left, and at the
// bottom the play/pause control, the progress bar and the times. It starts the movie when it
// appears (unless told not to autoplay); a movie that cannot be played shows why, and "Done"
// closes the viewer in every case.
class MoviePlayerViewController : public ViewController {
    NS_OBJECT_NAMED(MoviePlayerViewController, "MPMoviePlayerViewController", ViewController)
public:
    explicit MoviePlayerViewController(ns::Ref<ns::URL> contentURL);
    ~MoviePlayerViewController() override;

    const ns::Ref<MoviePlayerController>& moviePlayer() const { return player_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The viewer's Done control: playback ends as the user's choice and the viewer is dismissed.
    void done();
    // The play/pause control.
    void togglePlayback();

    const ns::Ref<Button>& doneButton() const { return doneButton_; }
    const ns::Ref<Button>& playButton() const { return playButton_; }
    const ns::Ref<ProgressView>& progressView() const { return progress_; }
    const ns::Ref<Label>& timeLabel() const { return time_; }
    const ns::Ref<Label>& failureLabel() const { return failure_; }

private:
    void layOut();
    // Brings the controls up to date with the player (and again every quarter second while shown).
    void updateControls();

    ns::Ref<MoviePlayerController> player_;
    ns::Ref<Button> doneButton_;
    ns::Ref<Button> playButton_;
    ns::Ref<ProgressView> progress_;
    ns::Ref<Label> time_;
    ns::Ref<Label> failure_;
    ns::Ref<View> topBar_;
    ns::Ref<View> bottomBar_;
    ScheduledTask tick_;
};

// The presenting controller's movie calls: present and dismiss a viewer, animated.
void presentMoviePlayerViewControllerAnimated(ViewController& presenter,
                                              const ns::Ref<MoviePlayerViewController>& player);
void dismissMoviePlayerViewControllerAnimated(ViewController& presenter);

}  // namespace ui
