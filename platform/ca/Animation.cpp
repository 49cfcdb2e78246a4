/*
 * Computes an animation's value at a media time. The base class turns the time into progress
 * within a pass, handling the begin delay, repeats, reversals, fills, the timing curve, and the
 * cumulative and additive modes. Each subclass maps that progress to a value from its own
 * from/to/by or keyframe data. A copy duplicates the timing fields, including the shared delegate
 * reference, and then the subclass's values.
 */
#include "platform/ca/Animation.h"

#include <chrono>
#include <cmath>

#include "platform/ns/Clock.h"

namespace ca {

double currentMediaTime() {
    return std::chrono::duration<double>(ns::Clock::current().monotonic()).count();
}

void Animation::copyTimingFrom(const Animation& other) {
    keyPath_ = other.keyPath_;
    duration_ = other.duration_;
    beginTime_ = other.beginTime_;
    repeatCount_ = other.repeatCount_;
    autoreverses_ = other.autoreverses_;
    removedOnCompletion_ = other.removedOnCompletion_;
    fillsForwards_ = other.fillsForwards_;
    fillsBackwards_ = other.fillsBackwards_;
    additive_ = other.additive_;
    cumulative_ = other.cumulative_;
    timing_ = other.timing_;
    delegate_ = other.delegate_;
}

double Animation::activeDuration() const {
    // A repeat count of 0 means one pass: a duration of 2 with 3 repeats that autoreverse lasts 2
    // × 3 × 2 = 12 seconds, and kRepeatForever gives infinity.
    const double repeats = repeatCount_ > 0 ? repeatCount_ : 1;
    return duration_ * repeats * (autoreverses_ ? 2 : 1);
}

AnimationValue Animation::valueAt(double now, const AnimationValue& model) const {
    const double elapsed = now - beginTime_;
    if (elapsed < 0 && !fillsBackwards_) return {};
    const double total = activeDuration();
    const double pass = duration_ * (autoreverses_ ? 2 : 1);
    double cycle = 0;
    double local = 0;
    // The repetition the time falls in, counted from 0.
    double repetition = 0;
    if (elapsed < 0) {
        local = 0;
    } else if (duration_ <= 0 || elapsed >= total) {
        // Once begun, a zero or negative duration shows the end value whether or not it fills
        // forwards.
        if (!fillsForwards_ && duration_ > 0) return {};
        // The end value: the last pass ends forwards unless it reverses.
        local = autoreverses_ ? 0 : 1;
        if (!autoreverses_ && repeatCount_ > 0 && repeatCount_ != std::floor(repeatCount_))
            local = repeatCount_ - std::floor(repeatCount_);
        if (repeatCount_ > 0) repetition = std::ceil(repeatCount_) - 1;
    } else {
        repetition = std::floor(elapsed / pass);
        cycle = std::fmod(elapsed, pass);
        local = cycle / duration_;
        // With autoreverse, the second half of a pass runs backwards: duration 1 at elapsed 3.25
        // gives pass 2, repetition 1, cycle 1.25 and local 0.75.
        if (local > 1) local = 2 - local;
    }
    const double p = timing_ ? timing_->evaluate(local) : local;
    AnimationValue value = valueAtProgress(p, model);
    if (cumulative_ && repetition > 0) {
        // Each repetition adds the value the one before ended on.
        const AnimationValue last = valueAtProgress(1, model);
        if (std::holds_alternative<double>(value) && std::holds_alternative<double>(last)) {
            // For example, 0 to 360 at progress 0.5 in repetition 2 gives 180 + 2 × 360 = 900.
            value = std::get<double>(value) + repetition * std::get<double>(last);
        }
    }
    return additive_ ? add(model, value) : value;
}

ns::Ref<BasicAnimation> BasicAnimation::withKeyPath(std::string keyPath) {
    auto a = ns::make<BasicAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

ns::Ref<Animation> BasicAnimation::copy() const {
    auto a = ns::make<BasicAnimation>();
    a->copyTimingFrom(*this);
    a->fromValue = fromValue;
    a->toValue = toValue;
    a->byValue = byValue;
    return a;
}

AnimationValue BasicAnimation::valueAtProgress(double p, const AnimationValue& model) const {
    auto given = [](const AnimationValue& v) { return !std::holds_alternative<std::monostate>(v); };
    AnimationValue from = fromValue, to = toValue;
    if (given(from) && given(to)) {
    } else if (given(from) && given(byValue)) {
        to = add(from, byValue);
    } else if (given(byValue) && given(to)) {
        // When the difference cannot be formed it comes back empty, and the model becomes the
        // start.
        from = subtract(to, byValue);
        if (!given(from)) from = model;
    } else if (given(from)) {
        to = model;
    } else if (given(to)) {
        from = model;
    } else if (given(byValue)) {
        from = model;
        to = add(model, byValue);
    } else {
        // With none of the three values, the model shows through unchanged.
        return model;
    }
    return interpolate(from, to, p);
}

ns::Ref<KeyframeAnimation> KeyframeAnimation::withKeyPath(std::string keyPath) {
    auto a = ns::make<KeyframeAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

ns::Ref<Animation> KeyframeAnimation::copy() const {
    auto a = ns::make<KeyframeAnimation>();
    a->copyTimingFrom(*this);
    a->values = values;
    a->keyTimes = keyTimes;
    a->calculationMode = calculationMode;
    return a;
}

AnimationValue KeyframeAnimation::valueAtProgress(double p, const AnimationValue& model) const {
    if (values.empty()) return model;
    const std::size_t n = values.size();
    auto timeOf = [&](std::size_t i) {
        if (keyTimes.size() == n) return keyTimes[i];
        // Discrete keyframes each hold an equal share that ends before 1, as 0, 0.25, 0.5, 0.75
        // for four, while linear ones end exactly on 1, as 0, 0.5, 1 for three.
        return calculationMode == CalculationMode::Discrete ? static_cast<double>(i) / n
                                                            : (n == 1 ? 0.0 : static_cast<double>(i) / (n - 1));
    };
    std::size_t i = 0;
    while (i + 1 < n && p >= timeOf(i + 1)) ++i;
    if (calculationMode == CalculationMode::Discrete || i + 1 >= n) return values[i];
    const double span = timeOf(i + 1) - timeOf(i);
    // Three linear values at p 0.75 pick segment 1, from 0.5 to 1, at fraction 0.5; a zero-length
    // segment jumps to its second value.
    return interpolate(values[i], values[i + 1], span > 0 ? (p - timeOf(i)) / span : 1);
}

}  // namespace ca
