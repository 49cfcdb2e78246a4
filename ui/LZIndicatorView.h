#pragma once

// A loading indicator that turns its image endlessly, smoothly or in discrete steps. It is always
// square, and it keeps turning after it leaves a window and comes back.

#include <cstdint>

#include "platform/ns/KeyValueCoding.h"
#include "platform/ui/ImageView.h"

class LZIndicatorView final : public ui::View {
    NS_OBJECT(LZIndicatorView, ui::View)
public:
    static constexpr const char* kRotationAnimationKey = "rotationAnimation";

    explicit LZIndicatorView(const cg::Rect& frame = cg::rectZero);
    // "image", "animationDuration", "animationStyle" and "stepCount", observable.
    static void declareProperties(ns::Properties<LZIndicatorView>& properties);

    const ns::Ref<ui::Image>& image() const { return image_; }
    void setImage(const ns::Ref<ui::Image>& image);
    // Seconds of one full turn.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);
    // 0 turns smoothly, any other value in steps.
    std::uint64_t animationStyle() const { return animationStyle_; }
    void setAnimationStyle(std::uint64_t style);
    // Steps per turn; 0 is taken as 1.
    std::uint64_t stepCount() const { return stepCount_; }
    void setStepCount(std::uint64_t count);
    bool animating() const { return animating_; }
    const ns::Ref<ui::ImageView>& imageView() const { return imageView_; }

    void startAnimating();
    void stopAnimating();
    // Turns the image to the angle, in radians.
    void setDegree(double radians);

    // Keeps the origin; both sides become the smaller one.
    void setFrame(const cg::Rect& frame) override;
    void didMoveToWindow() override;

private:
    void restartIfAnimating();

    ns::Ref<ui::ImageView> imageView_;
    ns::Ref<ui::Image> image_;
    double animationDuration_ = 0.75;
    std::uint64_t animationStyle_ = 0;
    std::uint64_t stepCount_ = 12;
    bool animating_ = false;
};
