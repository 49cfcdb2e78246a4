/*
 * Lays out a progress bar as two clear-backed component views, a container filling the bounds and
 * a fill whose width is the progress share of the inset bounds, and moves the fill through view
 * animations. Every progress change goes through storeProgress, which clamps the value and
 * reframes the fill; animateBar gives each animation a generation number, so its completion can
 * tell whether a later animation or a reset overtook it.
 */
#include "navigation/LZAnimatedProgressView.h"

#include <algorithm>

#include "platform/ca/Transaction.h"
#include "platform/ui/ViewAnimation.h"

LZAnimatedProgressView::LZAnimatedProgressView(const cg::Rect& frame) : ui::View(frame) {
    // The bar only displays progress and takes no touches itself.
    setUserInteractionEnabled(false);
    container_ = ns::make<LZProgressComponentView1>(frame);
    fillView_ = ns::make<LZProgressComponentView1>(frame);
    container_->setBackgroundColor(ui::Color::clearColor());
    fillView_->setBackgroundColor(ui::Color::clearColor());
    // The fill redraws its content when its frame changes rather than stretching it.
    fillView_->setContentMode(ui::ContentMode::Redraw);
    addSubview(container_);
    // The fill is added after the container, so it draws on top of it.
    addSubview(fillView_);
}

cg::Rect LZAnimatedProgressView::fillViewFrame() const {
    auto area = bounds();
    const auto& insets = progressEdgeInsets_;
    // Example: bounds 200 by 10, insets of 2 on every side and progress 0.5 give a fill at (2, 2)
    // that is 98 wide and 6 high.
    return cg::makeRect(area.origin.x + insets.left, area.origin.y + insets.top,
                        progress_ * (area.size.width - insets.left - insets.right),
                        area.size.height - insets.top - insets.bottom);
}

double LZAnimatedProgressView::validCornerRadiusForView(const ui::View& view) const {
    // Example: a radius of 8 on a fill 6 high gives 3; a negative radius gives 0.
    return std::max(0.0, std::min(cornerRadius_, view.bounds().size.height / 2));
}

void LZAnimatedProgressView::layoutSubviews() {
    ui::View::layoutSubviews();
    // In auto mode the radius follows the current height at each layout, replacing any value set
    // with setCornerRadius.
    if (autoSetCornerRadiusToHalfHeight_) cornerRadius_ = bounds().size.height / 2;
    container_->setFrame(bounds());
    fillView_->setFrame(fillViewFrame());
    container_->layer()->setCornerRadius(validCornerRadiusForView(*container_));
    fillView_->layer()->setCornerRadius(validCornerRadiusForView(*fillView_));
}

void LZAnimatedProgressView::setFrame(const cg::Rect& frame) {
    ui::View::setFrame(frame);
    if (fillView_) fillView_->setFrame(fillViewFrame());
}

void LZAnimatedProgressView::setProgressEdgeInsets(const cg::EdgeInsets& insets) {
    progressEdgeInsets_ = insets;
    fillView_->setFrame(fillViewFrame());
}

void LZAnimatedProgressView::setBorderWidth(double width) {
    container_->layer()->setBorderWidth(width);
}

void LZAnimatedProgressView::storeProgress(double progress) {
    // Example: 1.3 is stored as 1 and -0.2 as 0.
    progress_ = std::clamp(progress, 0.0, 1.0);
    fillView_->setFrame(fillViewFrame());
}

void LZAnimatedProgressView::setProgress(double progress, bool animated, Completion completion) {
    // An unanimated change still goes through animateBar with duration 0, so the generation still
    // advances and the completion still runs.
    setProgressWithAnimationDuration(progress, animated ? kDefaultAnimationDuration : 0, std::move(completion));
}

void LZAnimatedProgressView::setProgressWithAnimationDuration(double progress, double duration, Completion completion) {
    animateBar(
        duration,
        [this, progress] {
            storeProgress(progress);
            // Set inside the block, after the options of this animation are chosen, so the first
            // animation after a reset starts from the model and only later ones start from the
            // screen.
            animateFromCurrentState_ = true;
        },
        std::move(completion));
}

void LZAnimatedProgressView::animateBar(double duration, const std::function<void()>& animations,
                                        Completion completion) {
    unsigned options = ui::ViewAnimationOptionAllowUserInteraction;
    if (animateFromCurrentState_) options |= ui::ViewAnimationOptionBeginFromCurrentState;
    // Any later animateBar or resetProgress bumps the counter, so this completion then reports not
    // finished.
    auto generation = ++animationGeneration_;
    // Held weakly so a pending completion does not keep the bar alive; a bar already gone counts
    // as interrupted.
    ns::Weak<LZAnimatedProgressView> weak(this);
    ui::ViewAnimation::animate(duration, 0, options, animations,
                               [weak, generation, completion = std::move(completion)](bool finished) {
                                   auto bar = weak.lock();
                                   bool uninterrupted = bar && bar->animationGeneration_ == generation;
                                   if (completion) completion(finished && uninterrupted);
                               });
}

void LZAnimatedProgressView::resetProgress() {
    animateFromCurrentState_ = false;
    // Bumping the generation makes every pending completion report not finished.
    ++animationGeneration_;
    layer()->removeAllAnimations();
    ca::Transaction::begin();
    // With implicit layer actions off, the fill jumps to 0 instead of animating there.
    ca::Transaction::setDisableActions(true);
    storeProgress(0);
    ca::Transaction::commit();
}
