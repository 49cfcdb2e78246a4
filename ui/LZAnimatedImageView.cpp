/*
 * Replaces the image view's own frame animation with one discrete key-frame animation on the
 * layer's contents. Each start rebuilds it from the current images, key times, duration and repeat
 * count, and stopping drops all layer animations.
 */
#include "ui/LZAnimatedImageView.h"

#include "platform/ca/Animation.h"

NS_REGISTER_CLASS(LZAnimatedImageView);

void LZAnimatedImageView::startAnimating() {
    const auto& layer = this->layer();
    // Clearing first keeps an earlier run from continuing under the new one.
    layer->removeAllAnimations();
    const auto animation = ca::KeyframeAnimation::withKeyPath("contents");
    for (const auto& image : animationImages()) {
        animation->values.emplace_back(image ? image->cgImage() : ns::Ref<cg::Image>());
    }
    // A repeat count of 0 maps to the platform's repeat-forever value.
    animation->setRepeatCount(animationRepeatCount() == 0 ? ca::Animation::kRepeatForever
                                                          : static_cast<double>(animationRepeatCount()));
    animation->setFillsForwards(true);
    // In discrete mode each frame shows unchanged until the next key time, with no blending
    // between images.
    animation->calculationMode = ca::KeyframeAnimation::CalculationMode::Discrete;
    animation->keyTimes = keyTimes_;
    animation->setDuration(animationDuration());
    layer->addAnimation(animation, kAnimationKey);
    // The last frame stays once a finite run is over.
    if (!animationImages().empty() && animationImages().back()) layer->setContents(animationImages().back()->cgImage());
    animating_ = true;
}

void LZAnimatedImageView::stopAnimating() {
    animating_ = false;
    layer()->removeAllAnimations();
}
