#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/ca/AnimationValue.h"
#include "platform/ca/MediaTimingFunction.h"
#include "platform/ns/Object.h"

namespace ca {

class Animation;

class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(Animation&) {}
    // finished is false when the animation was removed before its end.
    virtual void animationDidStop(Animation&, bool /*finished*/) {}
};

// The process's animation time in seconds: the installed clock's monotonic time.
double currentMediaTime();

// An animation of one layer property. Layers keep their own copy of an animation they are given.
class Animation : public ns::Object {
    NS_OBJECT_NAMED(Animation, "CAAnimation", ns::Object)
public:
    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

    virtual ns::Ref<Animation> copy() const = 0;

    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }
    // 0 takes the transaction's duration when the layer adopts the animation.
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    // Media time at which it starts; 0 means when it is added.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t) { beginTime_ = t; }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
    // Whether the layer keeps showing the end value once the animation is over (and kept).
    bool fillsForwards() const { return fillsForwards_; }
    void setFillsForwards(bool on) { fillsForwards_ = on; }
    // Whether the layer shows the start value while the animation waits for its begin time.
    bool fillsBackwards() const { return fillsBackwards_; }
    void setFillsBackwards(bool on) { fillsBackwards_ = on; }
    bool additive() const { return additive_; }
    void setAdditive(bool on) { additive_ = on; }
    // Whether each repetition adds the value the one before ended on (numbers only), as a turn
    // that keeps turning does.
    bool isCumulative() const { return cumulative_; }
    void setCumulative(bool on) { cumulative_ = on; }
    const std::optional<MediaTimingFunction>& timingFunction() const { return timing_; }
    void setTimingFunction(std::optional<MediaTimingFunction> f) { timing_ = f; }
    // Retained, as on the platform.
    const ns::Id& delegate() const { return delegate_; }
    void setDelegate(ns::Id delegate) { delegate_ = std::move(delegate); }
    AnimationDelegate* animationDelegate() const { return dynamic_cast<AnimationDelegate*>(delegate_.get()); }

    // Seconds from its begin to its end, repeats and reversals included.
    double activeDuration() const;
    // The value at media time `now` over the model value, or empty before it begins (unless it
    // fills backwards) and after its end (unless it fills forwards).
    AnimationValue valueAt(double now, const AnimationValue& model) const;

protected:
    Animation() = default;
    void copyTimingFrom(const Animation& other);
    // The value at progress p in 0...1, over the model value.
    virtual AnimationValue valueAtProgress(double p, const AnimationValue& model) const = 0;

private:
    std::string keyPath_;
    double duration_ = 0;
    double beginTime_ = 0;
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    bool removedOnCompletion_ = true;
    bool fillsForwards_ = false;
    bool fillsBackwards_ = false;
    bool additive_ = false;
    bool cumulative_ = false;
    std::optional<MediaTimingFunction> timing_;
    ns::Id delegate_;
};

// From, to and by values, as the platform combines them; what is missing comes from the model.
class BasicAnimation : public Animation {
    NS_OBJECT_NAMED(BasicAnimation, "CABasicAnimation", Animation)
public:
    BasicAnimation() = default;
    static ns::Ref<BasicAnimation> withKeyPath(std::string keyPath);
    ns::Ref<Animation> copy() const override;

    AnimationValue fromValue, toValue, byValue;

protected:
    AnimationValue valueAtProgress(double p, const AnimationValue& model) const override;
};

class KeyframeAnimation : public Animation {
    NS_OBJECT_NAMED(KeyframeAnimation, "CAKeyframeAnimation", Animation)
public:
    enum class CalculationMode { Linear, Discrete };

    KeyframeAnimation() = default;
    static ns::Ref<KeyframeAnimation> withKeyPath(std::string keyPath);
    ns::Ref<Animation> copy() const override;

    std::vector<AnimationValue> values;
    // One per value from 0 to 1; evenly spread when empty or of the wrong length.
    std::vector<double> keyTimes;
    CalculationMode calculationMode = CalculationMode::Linear;

protected:
    AnimationValue valueAtProgress(double p, const AnimationValue& model) const override;
};

}  // namespace ca
