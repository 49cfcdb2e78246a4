#pragma once

// A progress bar whose fill animates to each new value. The stored progress is the target of the
// animation under way. After a reset the first animation starts from the model; every later one
// starts from what is on screen, so a new value interrupts the animation running, whose
// completion is told that it did not finish.

#include <cstdint>
#include <functional>

#include "navigation/LZProgressComponentView1.h"
#include "platform/ui/View.h"

class LZAnimatedProgressView : public ui::View {
    NS_OBJECT(LZAnimatedProgressView, ui::View)
public:
    using Completion = std::function<void(bool finished)>;
    static constexpr double kDefaultAnimationDuration = 0.4;

    explicit LZAnimatedProgressView(const cg::Rect& frame = {});

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = true, Completion completion = {});
    void setProgressWithAnimationDuration(double progress, double duration, Completion completion);
    // Back to 0 at once, with every animation of the bar dropped.
    void resetProgress();

    cg::Rect fillViewFrame() const;
    double validCornerRadiusForView(const ui::View& view) const;

    bool autoSetCornerRadiusToHalfHeight() const { return autoSetCornerRadiusToHalfHeight_; }
    void setAutoSetCornerRadiusToHalfHeight(bool value) { autoSetCornerRadiusToHalfHeight_ = value; }
    double cornerRadius() const { return cornerRadius_; }
    // Applied at the next layout.
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    const cg::EdgeInsets& progressEdgeInsets() const { return progressEdgeInsets_; }
    void setProgressEdgeInsets(const cg::EdgeInsets& insets);
    void setBorderWidth(double width);
    void setContainerColor(const ns::Ref<ui::Color>& color) { container_->setBackgroundColor(color); }
    void setProgressColor(const ns::Ref<ui::Color>& color) { fillView_->setBackgroundColor(color); }
    ns::Ref<ui::Color> progressColor() const { return fillView_->backgroundColor(); }

    const ns::Ref<LZProgressComponentView1>& container() const { return container_; }
    const ns::Ref<LZProgressComponentView1>& fillView() const { return fillView_; }

    void layoutSubviews() override;
    void setFrame(const cg::Rect& frame) override;

protected:
    // Runs the animations as one animation of the bar: starting another one, or a reset,
    // interrupts it.
    void animateBar(double duration, const std::function<void()>& animations, Completion completion);

private:
    void storeProgress(double progress);

    bool autoSetCornerRadiusToHalfHeight_ = false;
    bool animateFromCurrentState_ = false;
    ns::Ref<LZProgressComponentView1> container_;
    ns::Ref<LZProgressComponentView1> fillView_;
    double cornerRadius_ = 0;
    double progress_ = 0;
    cg::EdgeInsets progressEdgeInsets_;
    std::uint64_t animationGeneration_ = 0;
};
