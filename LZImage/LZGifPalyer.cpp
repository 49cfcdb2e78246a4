/*
 * Plays an animated image with one one-shot main-queue timer per frame: startPlay marks the player
 * playing and calls nextFrame, which advances the index, wraps and counts passes, reports the
 * frame to the delegate and schedules itself after the frame's delay. pause and stopPlay share
 * halt, which cancels the timer, and only stopPlay rewinds.
 */
#include "LZImage/LZGifPalyer.h"

#include <cmath>
#include <limits>

namespace {

// The frame's delay as whole nanoseconds, the way the timer takes it. A delay too long for a
// 64-bit count saturates to "never" instead of overflowing.
double timerSeconds(float delay) {
    const double nanoseconds = static_cast<double>(delay) * 1'000'000'000.0;
    // The negated comparison also sends NaN to infinity; 0.1 s becomes 100000000 ns and converts
    // back to 0.1.
    if (!(nanoseconds < static_cast<double>(std::numeric_limits<std::int64_t>::max()))) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(static_cast<std::int64_t>(nanoseconds)) / 1'000'000'000.0;
}

}  // namespace

LZGifPalyer::LZGifPalyer(ns::Ref<LZImage> image) : image_(std::move(image)) {}

LZGifPalyer::~LZGifPalyer() {
    // The delegate hears that playing ended, as it would from any other stop.
    stopPlay();
}

ns::Ref<LZGifPalyer> LZGifPalyer::playerWithImage(const ns::Ref<LZImage>& image) {
    if (!image || !image->isGifImage()) return {};
    return ns::make<LZGifPalyer>(image);
}

void LZGifPalyer::startPlay() {
    playing_ = true;
    if (auto d = delegate_.lock()) d->gifPlayerStartPlay(*this);
    nextFrame();
}

void LZGifPalyer::nextFrame() {
    if (!playing_) return;
    const std::uint64_t loops = image_->loopCount();
    if (currentImageIndex_ + 1 < image_->imageCount()) {
        ++currentImageIndex_;
    } else {
        // Loop count 0 never stops; with 3, play stops when the pass with currentLoop_ 2 reaches
        // its last frame.
        if (loops != 0 && currentLoop_ + 1 >= loops) {
            stopPlay();
            return;
        }
        currentImageIndex_ = 0;
        ++currentLoop_;
    }
    float delay = 0;
    const ns::Ref<ui::Image> frame = image_->imageAtIndex(currentImageIndex_, &delay);
    if (auto d = delegate_.lock(); frame && d) {
        d->gifPlayerDidUpdateImage(*this, frame, static_cast<std::uint64_t>(currentImageIndex_));
    }
    // Any pending timer is cancelled so that a direct nextFrame call cannot leave two timers
    // running.
    if (timer_) timer_->cancel();
    // The timer holds the player weakly, so a timer that fires after the player is gone does
    // nothing.
    ns::Weak<LZGifPalyer> weak(this);
    timer_ = dispatch::TimerSource::oneShot(timerSeconds(delay), dispatch::mainQueue(), [weak] {
        if (auto self = weak.lock()) self->nextFrame();
    });
}

void LZGifPalyer::pause() {
    halt(false);
}

void LZGifPalyer::stopPlay() {
    halt(true);
}

void LZGifPalyer::halt(bool rewind) {
    playing_ = false;
    if (timer_) {
        timer_->cancel();
        timer_.reset();
    }
    if (rewind) {
        currentImageIndex_ = 0;
        currentLoop_ = 0;
    }
    // The delegate is told of every halt, so it hears about pauses as well as stops.
    if (auto d = delegate_.lock()) d->gifPlayerDidStopPlay(*this);
}
