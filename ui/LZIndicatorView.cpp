/*
 * Turns an image view endlessly by adding a repeating rotation animation to its layer under one
 * key: either a smooth sweep from 0 to a full turn, or a discrete keyframe sequence. The animating
 * flag records what the caller asked for, apart from whether the layer holds the animation right
 * now. The duration, style and step-count setters rebuild the animation only while that flag is
 * set, and moving into a window adds it again. Each property setter wraps its store in a change
 * scope, so observers of the declared keys see the change.
 */
#include "ui/LZIndicatorView.h"

#include <algorithm>
#include <numbers>

#include "platform/ca/Animation.h"
#include "platform/ca/Transform3D.h"
#include "platform/ns/KeyValueObserving.h"
#include "platform/ui/Window.h"

NS_REGISTER_CLASS(LZIndicatorView);

void LZIndicatorView::declareProperties(ns::Properties<LZIndicatorView>& properties) {
    properties.add("image", &LZIndicatorView::image, &LZIndicatorView::setImage);
    properties.add("animationDuration", &LZIndicatorView::animationDuration, &LZIndicatorView::setAnimationDuration);
    properties.add("animationStyle", &LZIndicatorView::animationStyle, &LZIndicatorView::setAnimationStyle);
    properties.add("stepCount", &LZIndicatorView::stepCount, &LZIndicatorView::setStepCount);
}

LZIndicatorView::LZIndicatorView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    // The image view fills the bounds and resizes with them, so squaring the frame squares the
    // image as well.
    imageView_ = ns::make<ui::ImageView>(bounds());
    imageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(imageView_);
    // Squares the frame given to the base constructor, e.g. 40×30 becomes 30×30 at the same
    // origin.
    setFrame(frame);
}

void LZIndicatorView::setImage(const ns::Ref<ui::Image>& image) {
    {
        // There is no equality check here, so observers hear of every call, even one with the same
        // image.
        ns::ChangeScope change(*this, "image");
        image_ = image;
    }
    imageView_->setImage(image);
}

void LZIndicatorView::setAnimationDuration(double seconds) {
    if (seconds == animationDuration_) return;
    {
        ns::ChangeScope change(*this, "animationDuration");
        animationDuration_ = seconds;
    }
    restartIfAnimating();
}

void LZIndicatorView::setAnimationStyle(std::uint64_t style) {
    if (style == animationStyle_) return;
    {
        ns::ChangeScope change(*this, "animationStyle");
        animationStyle_ = style;
    }
    restartIfAnimating();
}

void LZIndicatorView::setStepCount(std::uint64_t count) {
    // 0 is raised to 1 before the equality check, so setting 0 while the count is 1 changes
    // nothing.
    count = std::max<std::uint64_t>(count, 1);
    if (count == stepCount_) return;
    {
        ns::ChangeScope change(*this, "stepCount");
        stepCount_ = count;
    }
    restartIfAnimating();
}

void LZIndicatorView::restartIfAnimating() {
    if (!animating_) return;
    // The removal must come first, because startAnimating returns early while the flag is set and
    // the layer still holds an animation under the key.
    imageView_->layer()->removeAnimationForKey(kRotationAnimationKey);
    startAnimating();
}

void LZIndicatorView::startAnimating() {
    // The turn is already running; adding the animation again would replace it and start the turn
    // over from 0.
    if (animating_ && imageView_->layer()->animationForKey(kRotationAnimationKey)) return;
    animating_ = true;
    constexpr double kTurn = 2 * std::numbers::pi;
    ns::Ref<ca::Animation> animation;
    if (animationStyle_ == 0) {
        const ns::Ref<ca::BasicAnimation> smooth = ca::BasicAnimation::withKeyPath("transform.rotation.z");
        smooth->fromValue = 0.0;
        smooth->toValue = kTurn;
        animation = smooth;
    } else {
        const ns::Ref<ca::KeyframeAnimation> stepped = ca::KeyframeAnimation::withKeyPath("transform.rotation.z");
        for (std::uint64_t i = 0; i < stepCount_; ++i) {
            // The angles are i·2π/n for each i below n; with 12 steps they are 0, π/6, … 11π/6, so
            // the 0 frame shows only once in a cycle.
            stepped->values.emplace_back(static_cast<double>(i) * kTurn / static_cast<double>(stepCount_));
        }
        stepped->calculationMode = ca::KeyframeAnimation::CalculationMode::Discrete;
        animation = stepped;
    }
    // The whole sequence, smooth or stepped, takes one duration, which makes the duration the time
    // of one turn.
    animation->setDuration(animationDuration_);
    animation->setCumulative(true);
    animation->setRepeatCount(ca::Animation::kRepeatForever);
    imageView_->layer()->addAnimation(animation, kRotationAnimationKey);
}

void LZIndicatorView::stopAnimating() {
    imageView_->layer()->removeAnimationForKey(kRotationAnimationKey);
    animating_ = false;
}

void LZIndicatorView::setDegree(double radians) {
    imageView_->setTransform(cg::makeRotation(radians));
}

void LZIndicatorView::setFrame(const cg::Rect& frame) {
    const double side = std::min(frame.size.width, frame.size.height);
    ui::View::setFrame({frame.origin, {side, side}});
}

void LZIndicatorView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    // Leaving a window drops the layer animation but keeps the flag, so coming back into a window
    // starts the turn again.
    if (window() && animating_) {
        startAnimating();
    } else {
        imageView_->layer()->removeAnimationForKey(kRotationAnimationKey);
    }
}
