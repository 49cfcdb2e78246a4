/*
 * Plays one movie from a web address and wraps it in a full-screen viewer. MoviePlayerController
 * makes its av::MoviePlayback on the first play(), puts decoded pictures into an image view it
 * makes lazily, and turns the playback's status reports into its own state, a failure text and the
 * finish notification. Both playback callbacks hold the controller only weakly.
 * MoviePlayerViewController observes those notifications from its own player, redraws its controls
 * on each one, and also refreshes them on a timer while the movie plays. Once a failure text is
 * set it is never cleared, so that player never plays again.
 */
#include "platform/ui/MoviePlayer.h"

#include <cmath>
#include <utility>

#include "platform/av/MoviePlayback.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {

// Height of each control bar and of the square play button; the top bar adds the status bar's
// height to it.
constexpr double kBarHeight = 44;
// Seconds between control refreshes while the movie plays.
constexpr double kControlsInterval = 0.25;

// "1:05" for sixty-five seconds.
std::string clockText(double seconds) {
    // Minutes are never folded into hours, and negative or NaN input shows as zero: 3725.9 seconds
    // floors to 3725 and reads "62:05", and -3 reads "0:00".
    const auto whole = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    const long long s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// Precondition: object holds an av::MoviePlayback, as playback_ always does here; the cast
// performs no check.
av::MoviePlayback* playbackOf(const ns::Ref<ns::Object>& object) {
    return static_cast<av::MoviePlayback*>(object.get());
}

}  // namespace

MoviePlayerController::MoviePlayerController(ns::Ref<ns::URL> contentURL) : contentURL_(std::move(contentURL)) {}

MoviePlayerController::~MoviePlayerController() {
    // Stops a playback that is still running when the controller goes away; its callbacks hold
    // only a weak reference and find nothing after this.
    if (playback_) playbackOf(playback_)->stop();
}

const ns::Ref<View>& MoviePlayerController::view() {
    // view_ and picture_ are made together on the first call, so the picture callback's check of
    // view_ also guards picture_; pictures decoded before then are dropped.
    if (!view_) {
        const cg::Rect screen{{0, 0}, Application::sharedApplication()->screenSize()};
        view_ = ns::make<View>(screen);
        view_->setBackgroundColor(Color::blackColor());
        view_->setClipsToBounds(true);
        picture_ = ns::make<ImageView>(screen);
        picture_->setContentMode(ContentMode::ScaleAspectFit);
        picture_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        view_->addSubview(picture_);
    }
    return view_;
}

void MoviePlayerController::play() {
    // A playback is made only when none exists and nothing has failed; after stop() has cleared
    // it, play() builds a fresh one from the address.
    if (!playback_ && failure_.empty()) {
        // A movie's address comes from a service: only the web is reached through it. GStreamer
        // would open whatever else it names: a file, the standard input, a camera, a port to
        // listen on.
        if (!contentURL_ || !contentURL_->isHTTPURL()) {
            failure_ = "only a web address (http or https) is played";
            finishPlayback(MovieFinishReason::PlaybackError);
            return;
        }
        const std::string uri = contentURL_->absoluteString();
        // Both callbacks capture a weak reference, so the playback never keeps the controller
        // alive, and each does nothing once the controller is gone.
        ns::Weak<MoviePlayerController> weak(this);
        auto playback = av::MoviePlayback::create(
            uri,
            [weak](const ns::Ref<cg::Image>& picture) {
                auto self = weak.lock();
                if (!self || !self->view_) return;
                self->picture_->setImage(Image::withCGImage(picture));
            },
            [weak](av::MoviePlaybackStatus status, const std::string& failure) {
                // The status is passed as an int because playbackChanged takes one; it is cast
                // back there.
                if (auto self = weak.lock()) self->playbackChanged(static_cast<int>(status), failure);
            });
        // A null result records the failure; the check below then returns before play, and no
        // finish notification is posted.
        if (!playback) {
            failure_ = "no movie playback on this system";
        } else if (failure_.empty()) {
            // A start that failed has already finished the playback, as its report came.
            playback_ = playback;
        }
    }
    // This also covers a failure reported during create(), which left playback_ unset.
    if (!failure_.empty()) return;
    playbackOf(playback_)->play();
    // play() may report a failure synchronously, which finishes playback and clears playback_;
    // Playing is then not set, so the state stays Stopped.
    if (failure_.empty()) setState(MoviePlaybackState::Playing);
}

void MoviePlayerController::pause() {
    // Only a playing movie pauses; a paused, stopped or failed player is left as it is.
    if (state_ != MoviePlaybackState::Playing) return;
    if (playback_) playbackOf(playback_)->pause();
    setState(MoviePlaybackState::Paused);
}

void MoviePlayerController::stop() {
    if (playback_) {
        // The times stay where the movie stopped, for a viewer still showing its last picture.
        stoppedAt_ = playbackOf(playback_)->position();
        stoppedLength_ = playbackOf(playback_)->duration();
        playbackOf(playback_)->stop();
        playback_ = nullptr;
    }
    // setState posts the state notification only if the state was not already Stopped.
    setState(MoviePlaybackState::Stopped);
}

void MoviePlayerController::playbackChanged(int status, const std::string& failure) {
    // Only Ended and Failed act; every other status is ignored, since play() and pause() set the
    // state themselves.
    switch (static_cast<av::MoviePlaybackStatus>(status)) {
        case av::MoviePlaybackStatus::Ended: finishPlayback(MovieFinishReason::PlaybackEnded); break;
        case av::MoviePlaybackStatus::Failed:
            failure_ = failure.empty() ? "the movie cannot be played" : failure;
            finishPlayback(MovieFinishReason::PlaybackError);
            break;
        default: break;
    }
}

double MoviePlayerController::currentPlaybackTime() const {
    return playback_ ? playbackOf(playback_)->position() : stoppedAt_;
}

double MoviePlayerController::duration() const {
    return playback_ ? playbackOf(playback_)->duration() : stoppedLength_;
}

void MoviePlayerController::finishPlayback(MovieFinishReason reason) {
    // An observer of the notification may release the last reference to this controller, for
    // example by dismissing its viewer; keep holds it until the method returns.
    auto keep = ns::retained(this);
    // stop() saves the times and posts the state change first (when the state was not Stopped), so
    // observers of the finish notification see Stopped and the final times.
    stop();
    // A movie that ended has played its whole length, wherever the decoder last said it was.
    if (reason == MovieFinishReason::PlaybackEnded) stoppedAt_ = stoppedLength_;
    // The reason's enum value travels in userInfo as a number: PlaybackError posts 1.
    auto info = ns::make<ns::MutableDictionary>();
    info->setObject(ns::Number::withInt(static_cast<std::int64_t>(reason)),
                    kMoviePlayerPlaybackDidFinishReasonUserInfoKey);
    ns::NotificationCenter::defaultCenter()->postNotificationName(kMoviePlayerPlaybackDidFinishNotification, keep,
                                                                  info);
}

void MoviePlayerController::setState(MoviePlaybackState state) {
    // Setting the same state again posts nothing, so observers see only real changes.
    if (state_ == state) return;
    state_ = state;
    ns::NotificationCenter::defaultCenter()->postNotificationName(kMoviePlayerPlaybackStateDidChangeNotification,
                                                                  ns::retained(this));
}

MoviePlayerViewController::MoviePlayerViewController(ns::Ref<ns::URL> contentURL)
    : player_(ns::make<MoviePlayerController>(std::move(contentURL))) {}

MoviePlayerViewController::~MoviePlayerViewController() {
    // The timer is cancelled so no refresh stays scheduled for a viewer that is going away.
    tick_.cancel();
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void MoviePlayerViewController::loadView() {
    auto view = ns::make<View>(cg::Rect{{0, 0}, Application::sharedApplication()->screenSize()});
    view->setBackgroundColor(Color::blackColor());
    // Asking the player for its view here creates the view and the picture if they do not exist
    // yet.
    view->addSubview(player_->view());

    const auto bar = Color::colorWithWhite(0.1, 0.8);
    topBar_ = ns::make<View>();
    topBar_->setBackgroundColor(bar);
    doneButton_ = Button::buttonWithType(ButtonType::Custom);
    doneButton_->setTitle(std::string("Done"), ControlStateNormal);
    doneButton_->setTitleColor(Color::whiteColor(), ControlStateNormal);
    doneButton_->titleLabel()->setFont(Font::boldSystemFontOfSize(15));
    doneButton_->addTarget(
        {}, "done",
        [weak = ns::Weak<MoviePlayerViewController>(this)](const ns::Id&, Event*) {
            if (auto self = weak.lock()) self->done();
        },
        ControlEventTouchUpInside);
    topBar_->addSubview(doneButton_);
    view->addSubview(topBar_);

    bottomBar_ = ns::make<View>();
    bottomBar_->setBackgroundColor(bar);
    playButton_ = Button::buttonWithType(ButtonType::Custom);
    playButton_->setTitleColor(Color::whiteColor(), ControlStateNormal);
    playButton_->titleLabel()->setFont(Font::boldSystemFontOfSize(17));
    playButton_->addTarget(
        {}, "toggle",
        [weak = ns::Weak<MoviePlayerViewController>(this)](const ns::Id&, Event*) {
            if (auto self = weak.lock()) self->togglePlayback();
        },
        ControlEventTouchUpInside);
    bottomBar_->addSubview(playButton_);
    progress_ = ns::make<ProgressView>(ProgressViewStyle::Default);
    progress_->setProgressTintColor(Color::whiteColor());
    progress_->setTrackTintColor(Color::colorWithWhite(1, 0.3));
    bottomBar_->addSubview(progress_);
    time_ = ns::make<Label>();
    time_->setTextColor(Color::whiteColor());
    time_->setFont(Font::systemFontOfSize(12));
    time_->setTextAlignment(TextAlignment::Right);
    bottomBar_->addSubview(time_);
    view->addSubview(bottomBar_);

    // Hidden until updateControls finds a failure text; unlimited lines let a long message wrap.
    failure_ = ns::make<Label>();
    failure_->setTextColor(Color::whiteColor());
    failure_->setFont(Font::systemFontOfSize(15));
    failure_->setTextAlignment(TextAlignment::Center);
    failure_->setNumberOfLines(0);
    failure_->setHidden(true);
    view->addSubview(failure_);
    // setView must come before layOut, which reads view()->bounds().
    setView(view);
    layOut();

    // Passing player_ as the sender limits both observers to this viewer's own player; the
    // destructor removes them.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, kMoviePlayerPlaybackStateDidChangeNotification, player_,
        [weak = ns::Weak<MoviePlayerViewController>(this)](const ns::Ref<ns::Notification>&) {
            if (auto self = weak.lock()) self->updateControls();
        });
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, kMoviePlayerPlaybackDidFinishNotification, player_,
        [weak = ns::Weak<MoviePlayerViewController>(this)](const ns::Ref<ns::Notification>&) {
            if (auto self = weak.lock()) self->updateControls();
        });
    // Sets the controls once for the player's present state, since no notification may arrive
    // before the viewer appears.
    updateControls();
}

void MoviePlayerViewController::layOut() {
    const cg::Rect b = view()->bounds();
    // The top bar grows by the status bar's height, so the Done button sits just below the status
    // bar.
    const double top = Application::sharedApplication()->statusBarFrame().size.height;
    const unsigned wide = ViewAutoresizingFlexibleWidth;
    player_->view()->setFrame(b);
    player_->view()->setAutoresizingMask(wide | ViewAutoresizingFlexibleHeight);
    topBar_->setFrame(cg::makeRect(0, 0, b.size.width, top + kBarHeight));
    topBar_->setAutoresizingMask(wide);
    doneButton_->setFrame(cg::makeRect(8, top, 64, kBarHeight));
    bottomBar_->setFrame(cg::makeRect(0, b.size.height - kBarHeight, b.size.width, kBarHeight));
    bottomBar_->setAutoresizingMask(wide | ViewAutoresizingFlexibleTopMargin);
    playButton_->setFrame(cg::makeRect(8, 0, kBarHeight, kBarHeight));
    time_->setFrame(cg::makeRect(b.size.width - 96, 0, 88, kBarHeight));
    time_->setAutoresizingMask(ViewAutoresizingFlexibleLeftMargin);
    // With a view 320 wide, the progress bar runs from x 60 to 216 (width 320 - 164 = 156),
    // leaving 8 points before the time label at 224 to 312.
    progress_->setFrame(cg::makeRect(kBarHeight + 16, kBarHeight / 2 - 1, b.size.width - kBarHeight - 16 - 104, 2));
    progress_->setAutoresizingMask(wide);
    // The failure text gets an 80-high band centred vertically, 20 points in from each side.
    failure_->setFrame(cg::makeRect(20, b.size.height / 2 - 40, b.size.width - 40, 80));
    failure_->setAutoresizingMask(wide | ViewAutoresizingFlexibleTopMargin | ViewAutoresizingFlexibleBottomMargin);
}

void MoviePlayerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Autoplay starts only from a Stopped player with no failure: a paused movie stays paused when
    // the viewer returns, and a movie that ended or was stopped starts over with a new playback.
    if (player_->shouldAutoplay() && player_->playbackState() == MoviePlaybackState::Stopped &&
        player_->playbackFailure().empty()) {
        player_->play();
    }
    // Restarts the refresh timer that viewWillDisappear cancelled, if the movie is still playing.
    updateControls();
}

void MoviePlayerViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Stops the refresh loop while the viewer is hidden; viewDidAppear starts it again.
    tick_.cancel();
}

void MoviePlayerViewController::togglePlayback() {
    // Paused and Stopped both go to play(); a failed player's play() returns at once, and the
    // button is disabled in that case anyway.
    if (player_->playbackState() == MoviePlaybackState::Playing) {
        player_->pause();
    } else {
        player_->play();
    }
    updateControls();
}

void MoviePlayerViewController::updateControls() {
    // The controls exist only after loadView; notifications or timer ticks that arrive before then
    // do nothing.
    if (!isViewLoaded()) return;
    const bool playing = player_->playbackState() == MoviePlaybackState::Playing;
    // The phone's glyphs: two bars to pause, a triangle to play.
    playButton_->setTitle(std::string(playing ? "\u275A\u275A" : "\u25B6"), ControlStateNormal);
    const std::string& failure = player_->playbackFailure();
    // The label shows a fixed heading line followed by the player's failure text; an empty failure
    // clears it.
    failure_->setText(failure.empty() ? std::nullopt : std::optional<std::string>("无法播放视频\n" + failure));
    failure_->setHidden(failure.empty());
    playButton_->setEnabled(failure.empty());
    const double length = player_->duration();
    // The time is capped at the length, and an unknown (zero) length caps it at zero: at 30
    // seconds of 120 the bar shows 0.25 and the label reads "0:30 / 2:00".
    const double at = std::min(player_->currentPlaybackTime(), length > 0 ? length : 0.0);
    progress_->setProgress(length > 0 ? static_cast<float>(at / length) : 0);
    time_->setText(clockText(at) + " / " + clockText(length));
    // Cancelling first means each call leaves at most one pending refresh, however often
    // notifications arrive; only a playing player schedules the next one, so pausing or stopping
    // ends the loop.
    tick_.cancel();
    if (playing) {
        tick_ = runAfter(kControlsInterval, [weak = ns::Weak<MoviePlayerViewController>(this)] {
            if (auto self = weak.lock()) self->updateControls();
        });
    }
}

void MoviePlayerViewController::done() {
    // The finish notification and the dismissal may release the viewer's last reference; keep
    // holds it until done returns.
    auto keep = ns::retained(this);
    tick_.cancel();
    // Observers receive UserExited even when the movie had already ended or failed.
    player_->finishPlayback(MovieFinishReason::UserExited);
    // A viewer that is not presented is only finished, not dismissed.
    if (presentingViewController()) dismissViewControllerAnimated(true);
}

void presentMoviePlayerViewControllerAnimated(ViewController& presenter,
                                              const ns::Ref<MoviePlayerViewController>& player) {
    presenter.presentViewController(player, true);
}

void dismissMoviePlayerViewControllerAnimated(ViewController& presenter) {
    // Only a presented movie viewer is dismissed; any other presented controller, or none at all,
    // is left in place.
    if (ns::cast<MoviePlayerViewController>(presenter.presentedViewController()))
        presenter.dismissViewControllerAnimated(true);
}

}  // namespace ui
