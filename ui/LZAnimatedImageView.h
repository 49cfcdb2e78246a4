#pragma once

// An image view that plays its animation images as a key-frame animation of its layer's contents,
// each frame at its own key time, instead of a frame every equal share of the duration.

#include <vector>

#include "platform/ui/ImageView.h"

class LZAnimatedImageView final : public ui::ImageView {
    NS_OBJECT(LZAnimatedImageView, ui::ImageView)
public:
    static constexpr const char* kAnimationKey = "LZAnimation";

    using ui::ImageView::ImageView;

    // One per frame, from 0 to 1; frames are spread evenly without them.
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> keyTimes) { keyTimes_ = std::move(keyTimes); }

    // Plays the frames over the animation duration, the repeat count times (0: for ever); a
    // finite run ends on the last frame.
    void startAnimating() override;
    void stopAnimating() override;
    bool isAnimating() const override { return animating_; }

private:
    std::vector<double> keyTimes_;
    bool animating_ = false;
};
