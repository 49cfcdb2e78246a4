/*
 * Declares the spinner and progress bar views. Each keeps its style and optional colors as plain
 * fields, and each setter that changes appearance marks the view for redisplay. A nil color falls
 * back to a default when drawing.
 */
#pragma once

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// The spinning wheel: 37 points for the large style, 20 otherwise; hidden while stopped when
// `hidesWhenStopped`.
class ActivityIndicatorView : public View {
    NS_OBJECT_NAMED(ActivityIndicatorView, "UIActivityIndicatorView", View)
public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // Only redraws; the view keeps its size until sizeToFit is called again.
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    const ns::Ref<Color>& color() const { return color_; }
    // With nil, the wheel draws gray for the Gray style and white otherwise.
    void setColor(ns::Ref<Color> color) {
        color_ = std::move(color);
        setNeedsDisplay();
    }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

private:
    ActivityIndicatorViewStyle style_;
    ns::Ref<Color> color_;
    // True, so a new indicator stays hidden until startAnimating.
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

enum class ProgressViewStyle { Default = 0, Bar = 1 };

// A bar filled to a fraction from 0 to 1.
class ProgressView : public View {
    NS_OBJECT_NAMED(ProgressView, "UIProgressView", View)
public:
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);
    float progress() const { return progress_; }
    void setProgress(float progress, bool animated = false);
    const ns::Ref<Color>& progressTintColor() const { return progressTint_; }
    // With nil, the bar fills with the view's tint color.
    void setProgressTintColor(ns::Ref<Color> color) {
        progressTint_ = std::move(color);
        setNeedsDisplay();
    }
    const ns::Ref<Color>& trackTintColor() const { return trackTint_; }
    // With nil, a light gray track is drawn.
    void setTrackTintColor(ns::Ref<Color> color) {
        trackTint_ = std::move(color);
        setNeedsDisplay();
    }
    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

private:
    // Bar gives a height of 2.5 points, Default a height of 2.
    ProgressViewStyle style_;
    // Kept between 0 and 1 by setProgress.
    float progress_ = 0;
    ns::Ref<Color> progressTint_;
    ns::Ref<Color> trackTint_;
};

}  // namespace ui
