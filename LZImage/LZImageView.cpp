/*
 * Shows an image and, when it is an animated LZImage and animation is on, drives a LZGifPalyer
 * whose frames come back through setImage(image, false). That form changes the picture without
 * touching gifImage_ or the player; any other setImage counts as new.
 */
#include "LZImage/LZImageView.h"

#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/KeyValueObserving.h"
#include "platform/ui/Window.h"

NS_REGISTER_CLASS(LZImageView);

void LZImageView::declareProperties(ns::Properties<LZImageView>& properties) {
    properties.add("animationEnable", &LZImageView::isAnimationEnable, &LZImageView::setAnimationEnable);
}

LZImageView::LZImageView() = default;

LZImageView::LZImageView(const cg::Rect& frame) : ui::ImageView(frame) {}

LZImageView::~LZImageView() {
    // Clears the delegate so the player, which gifPlayer() can hand out, calls no destroyed view.
    if (gifPlayer_) gifPlayer_->setDelegate({});
}

void LZImageView::setImage(ns::Ref<ui::Image> image) {
    setImage(std::move(image), true);
}

void LZImageView::setImage(ns::Ref<ui::Image> image, bool isNew) {
    ui::ImageView::setImage(std::move(image));
    if (!isNew) return;
    // Reset before stopping, so stopGifAnimating does not put the old GIF back over the new image.
    gifImage_.reset();
    stopGifAnimating();
    if (animationEnable_) tryGifAnimating();
}

void LZImageView::setAnimationEnable(bool enable) {
    if (enable != animationEnable_) {
        ns::ChangeScope change(*this, "animationEnable");
        animationEnable_ = enable;
    }
    if (enable) {
        tryGifAnimating();
    } else {
        stopGifAnimating();
    }
}

void LZImageView::tryGifAnimating() {
    // A shown image that is not an LZImage leaves the earlier gifImage_ in place, so a resume
    // still finds the GIF.
    if (auto shown = ns::cast<LZImage>(image())) gifImage_ = shown;
    if (!gifImage_ || !gifImage_->isGifImage() || !animationEnable_) return;
    if (!gifPlayer_) {
        gifPlayer_ = LZGifPalyer::playerWithImage(gifImage_);
        gifPlayer_->setDelegate(ns::retained(this));
    }
    gifPlayer_->startPlay();
}

void LZImageView::stopGifAnimating() {
    if (gifPlayer_) {
        gifPlayer_->setDelegate({});
        gifPlayer_->stopPlay();
        gifPlayer_.reset();
    }
    // Passed as not new, so restoring the GIF does not restart playing.
    if (gifImage_) setImage(gifImage_, false);
}

void LZImageView::pauseAnimation() {
    if (gifPlayer_) gifPlayer_->pause();
}

void LZImageView::startAnimation() {
    if (gifPlayer_) gifPlayer_->startPlay();
}

void LZImageView::gifPlayerDidUpdateImage(LZGifPalyer&, const ns::Ref<ui::Image>& image, std::uint64_t) {
    setImage(image, false);
}

void LZImageView::didMoveToWindow() {
    ui::ImageView::didMoveToWindow();
    if (window()) {
        tryGifAnimating();
    } else {
        pauseAnimation();
    }
}
