/*
 * Records the reason of each playback-finish notification one player posts, through an observer on
 * the default centre held from construction to destruction; make it before play() so no finish is
 * missed.
 */
#pragma once

#include <vector>

#include "platform/ns/Dictionary.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/MoviePlayer.h"

// The reason of each finish a player posts while this lives (-1 for a finish without one).
class PlaybackFinishes {
public:
    explicit PlaybackFinishes(const ns::Ref<ui::MoviePlayerController>& player)
        : observer_(ns::NotificationCenter::defaultCenter()->addObserverForName(
              ui::kMoviePlayerPlaybackDidFinishNotification, player, [this](const ns::Ref<ns::Notification>& note) {
                  auto reason = ns::cast<ns::Number>(
                      note->userInfo()->objectForKey(ui::kMoviePlayerPlaybackDidFinishReasonUserInfoKey));
                  reasons_.push_back(reason ? static_cast<int>(reason->integerValue()) : -1);
              })) {}
    ~PlaybackFinishes() { ns::NotificationCenter::defaultCenter()->removeObserver(observer_.get()); }
    // Copies are refused because the observer's block captures this object's address and the
    // destructor removes that one observer.
    PlaybackFinishes(const PlaybackFinishes&) = delete;
    PlaybackFinishes& operator=(const PlaybackFinishes&) = delete;

    const std::vector<int>& reasons() const { return reasons_; }

private:
    std::vector<int> reasons_;
    ns::Id observer_;
};
