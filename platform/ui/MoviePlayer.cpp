#include "platform/ui/MoviePlayer.h"

#include <utility>

#include "platform/ns/Dictionary.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"

namespace ui {

void MoviePlayerController::play() {
    setState(MoviePlaybackState::Playing);
}

void MoviePlayerController::pause() {
    if (state_ == MoviePlaybackState::Playing) setState(MoviePlaybackState::Paused);
}

void MoviePlayerController::stop() {
    setState(MoviePlaybackState::Stopped);
}

void MoviePlayerController::finishPlayback(MovieFinishReason reason) {
    auto keep = ns::retained(this);
    stop();
    auto info = ns::make<ns::MutableDictionary>();
    info->setObject(ns::Number::withInt(static_cast<std::int64_t>(reason)),
                    kMoviePlayerPlaybackDidFinishReasonUserInfoKey);
    ns::NotificationCenter::defaultCenter()->postNotificationName(kMoviePlayerPlaybackDidFinishNotification, keep,
                                                                  info);
}

void MoviePlayerController::setState(MoviePlaybackState state) {
    if (state_ == state) return;
    state_ = state;
    ns::NotificationCenter::defaultCenter()->postNotificationName(kMoviePlayerPlaybackStateDidChangeNotification,
                                                                  ns::retained(this));
}

MoviePlayerViewController::MoviePlayerViewController(ns::Ref<ns::URL> contentURL)
    : player_(ns::make<MoviePlayerController>(std::move(contentURL))) {}

void MoviePlayerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (player_->shouldAutoplay() && player_->playbackState() == MoviePlaybackState::Stopped) player_->play();
}

void MoviePlayerViewController::done() {
    auto keep = ns::retained(this);
    player_->finishPlayback(MovieFinishReason::UserExited);
    if (presentingViewController()) dismissViewControllerAnimated(true);
}

void presentMoviePlayerViewControllerAnimated(ViewController& presenter,
                                              const ns::Ref<MoviePlayerViewController>& player) {
    presenter.presentViewController(player, true);
}

void dismissMoviePlayerViewControllerAnimated(ViewController& presenter) {
    if (ns::cast<MoviePlayerViewController>(presenter.presentedViewController()))
        presenter.dismissViewControllerAnimated(true);
}

}  // namespace ui
