/*
 * Implements a layer's model properties, its place in the layer tree, the drawing of its contents
 * and its animations. A setter ignores an unchanged value; otherwise it calls willChange with the
 * old value before storing the new one, so an implicit or delegate-supplied animation starts from
 * what was shown. addAnimation copies the animation, fills in its timing from the current
 * Transaction and schedules start and end callbacks on the main queue. presentationValueForKey
 * evaluates the running animations over the model values that valueForKey and setValueForKey
 * expose by key path.
 */
#include "platform/ca/Layer.h"

#include <algorithm>
#include <cmath>

#include "platform/ca/ContentsRaster.h"
#include "platform/dispatch/Queue.h"

namespace ca {

namespace {

// An empty variant means no value was given.
bool given(const AnimationValue& v) {
    return !std::holds_alternative<std::monostate>(v);
}

}  // namespace

Layer::Layer() = default;

Layer::~Layer() {
    // Children are held by reference and may outlive this layer; clearing their back pointer keeps
    // them from reaching it afterwards.
    for (const ns::Ref<Layer>& child : sublayers_) child->superlayer_ = nullptr;
}

void Layer::setBounds(const cg::Rect& bounds) {
    if (bounds == bounds_) return;
    // willChange runs before the store, so the fallback start value of an animation is the old
    // bounds.
    willChange("bounds", bounds_);
    bounds_ = bounds;
    // Of the setters here, only a bounds change marks layout as needed.
    needsLayout_ = true;
}

void Layer::setPosition(const cg::Point& position) {
    if (position == position_) return;
    willChange("position", position_);
    position_ = position;
}

// Places the bounds so that the anchor point sits at the position, after the transform's affine
// part. For example, size 100×50, anchor (0.5, 0.5), position (200, 100) and an identity transform
// give origin (150, 75).
cg::Rect Layer::frame() const {
    const cg::Size size = bounds_.size;
    const cg::Rect local =
        cg::makeRect(-anchorPoint_.x * size.width, -anchorPoint_.y * size.height, size.width, size.height);
    const cg::Rect moved = transform_.isIdentity() ? local : cg::apply(local, transform_.affine());
    return cg::offset(moved, position_.x, position_.y);
}

void Layer::setFrame(const cg::Rect& frame) {
    // Standardizing first turns negative sizes positive. The position comes from the anchor within
    // the new frame: frame (10, 20, 100, 40) with anchor (0.5, 0.5) gives position (60, 40).
    const cg::Rect f = cg::standardize(frame);
    setPosition({f.origin.x + anchorPoint_.x * f.size.width, f.origin.y + anchorPoint_.y * f.size.height});
    setBounds({bounds_.origin, f.size});
}

void Layer::setZPosition(double z) {
    if (z == zPosition_) return;
    willChange("zPosition", zPosition_);
    zPosition_ = z;
}

void Layer::setTransform(const Transform3D& t) {
    if (t == transform_) return;
    willChange("transform", transform_);
    transform_ = t;
}

void Layer::setOpacity(double opacity) {
    // Clamping comes before the equality check, so setting 1.5 when the opacity is already 1
    // changes nothing and starts no animation.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    willChange("opacity", opacity_);
    opacity_ = opacity;
}

void Layer::setBackgroundColor(std::optional<cg::Color> color) {
    if (color == backgroundColor_) return;
    // An absent background is reported to willChange as the clear colour.
    willChange("backgroundColor", backgroundColor_.value_or(cg::Color::clear()));
    backgroundColor_ = color;
}

void Layer::setCornerRadius(double radius) {
    if (radius == cornerRadius_) return;
    willChange("cornerRadius", cornerRadius_);
    cornerRadius_ = radius;
}

void Layer::setBorderWidth(double width) {
    if (width == borderWidth_) return;
    willChange("borderWidth", borderWidth_);
    borderWidth_ = width;
}

void Layer::setBorderColor(const cg::Color& color) {
    if (color == borderColor_) return;
    willChange("borderColor", borderColor_);
    borderColor_ = color;
}

void Layer::setShadowOpacity(double opacity) {
    if (opacity == shadowOpacity_) return;
    willChange("shadowOpacity", shadowOpacity_);
    shadowOpacity_ = opacity;
}

void Layer::setContents(ns::Ref<cg::Image> contents) {
    if (contents == contents_) return;
    willChange("contents", contents_);
    contents_ = std::move(contents);
    // The kept raster was made for the old image, so it is dropped; contentsRaster() makes a fresh
    // one on demand.
    contentsRaster_.reset();
}

ContentsRaster& Layer::contentsRaster() {
    if (!contentsRaster_) contentsRaster_ = std::make_unique<ContentsRaster>();
    return *contentsRaster_;
}

void Layer::addSublayer(const ns::Ref<Layer>& layer) {
    insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayer(const ns::Ref<Layer>& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    // Holding a reference across removeFromSuperlayer keeps the layer alive if its old parent held
    // the only reference.
    const ns::Ref<Layer> keep = layer;
    keep->removeFromSuperlayer();
    // Indices past the end append. Because the layer was just removed from any parent, including
    // this one, the index counts the remaining sublayers.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = this;
    needsLayout_ = true;
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    // detach erases the parent's reference to this layer, which could otherwise destroy it in
    // mid-call.
    const ns::Ref<Layer> keep = ns::retained(this);
    superlayer_->detach(*this);
}

void Layer::detach(Layer& child) {
    std::erase_if(sublayers_, [&](const ns::Ref<Layer>& l) { return l.get() == &child; });
    child.superlayer_ = nullptr;
    needsLayout_ = true;
}

void Layer::displayIfNeeded() {
    if (needsDisplay_) display();
}

// The flag is cleared before drawing, so a redisplay requested during drawing stays pending.
void Layer::display() {
    needsDisplay_ = false;
    const auto delegate = delegate_.lock();
    // A delegate that displays the layer itself supplies contents its own way, and no bitmap is
    // made.
    if (delegate && delegate->respondsToDisplayLayer()) {
        delegate->displayLayer(*this);
        return;
    }
    // The bitmap is the bounds size at contentsScale, and translating by the bounds origin puts
    // that origin at the bitmap's corner. A failed context leaves the layer without contents.
    const ns::Ref<cg::Context> context = cg::Context::createImageContext(bounds_.size, false, contentsScale_);
    if (!context) {
        setContents({});
        return;
    }
    context->translateCTM(-bounds_.origin.x, -bounds_.origin.y);
    drawInContext(*context);
    setContents(context->makeImage());
}

void Layer::drawInContext(cg::Context& context) {
    if (auto delegate = delegate_.lock()) delegate->drawLayer(*this, context);
}

void Layer::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSublayers();
    }
    // Iterates a copy because a layout callback may add or remove sublayers.
    const std::vector<ns::Ref<Layer>> children = sublayers_;
    for (const ns::Ref<Layer>& child : children) child->layoutIfNeeded();
}

void Layer::layoutSublayers() {
    if (auto delegate = delegate_.lock()) delegate->layoutSublayersOfLayer(*this);
}

void Layer::willChange(const std::string& key, const AnimationValue& oldValue) {
    // A layer outside any tree has nothing on screen to animate from.
    if (!superlayer_ || Transaction::disableActions()) return;
    if (auto delegate = delegate_.lock()) {
        // An absent answer falls through to the implicit animation, while a present but empty
        // action means no animation at all.
        if (auto action = delegate->actionForLayer(*this, key)) {
            if (*action) addAnimation(*action, key);
            return;
        }
    }
    auto implicit = BasicAnimation::withKeyPath(key);
    // Starts from what is on screen, so a change made mid-animation continues from the shown
    // value; the old model value is used only when no presentation value exists.
    implicit->fromValue = presentationValueForKey(key);
    if (!given(implicit->fromValue)) implicit->fromValue = oldValue;
    addAnimation(implicit, key);
}

void Layer::addAnimation(const ns::Ref<Animation>& animation, const std::string& key) {
    if (!animation) return;
    // The layer stores, schedules and compares against this copy rather than the caller's object.
    ns::Ref<Animation> copy = animation->copy();
    const double now = currentMediaTime();
    // A zero or negative duration or begin time takes the transaction's default or the current
    // time.
    if (copy->duration() <= 0) copy->setDuration(Transaction::animationDuration());
    if (copy->beginTime() <= 0) copy->setBeginTime(now);
    if (!copy->timingFunction()) copy->setTimingFunction(Transaction::animationTimingFunction());
    // A keyed animation replaces any earlier one under the same key, which is stopped as not
    // finished; unkeyed animations accumulate.
    if (!key.empty()) removeAnimationForKey(key);
    animations_.push_back({key, copy, Transaction::join()});

    // The callbacks hold only a weak reference, so a scheduled start or end does not keep the
    // layer alive.
    const ns::Weak<Layer> weak(ns::retained(this));
    const double startDelay = std::max(0.0, copy->beginTime() - now);
    dispatch::after(startDelay, dispatch::mainQueue(), [weak, copy] {
        const ns::Ref<Layer> layer = weak.lock();
        // The start is reported only if this very copy is still on the layer, so removal before
        // the delay skips it.
        if (!layer || !layer->animationForKeyObject(copy)) return;
        if (AnimationDelegate* delegate = copy->animationDelegate()) delegate->animationDidStart(*copy);
    });
    const double end = copy->beginTime() + copy->activeDuration() - now;
    // An active duration that is not finite schedules no end.
    if (std::isfinite(end)) {
        dispatch::after(std::max(0.0, end), dispatch::mainQueue(), [weak, copy] {
            if (const ns::Ref<Layer> layer = weak.lock()) layer->finish(copy);
        });
    }
}

bool Layer::animationForKeyObject(const ns::Ref<Animation>& animation) const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [&](const Running& r) { return r.animation == animation; });
}

ns::Ref<Animation> Layer::animationForKey(const std::string& key) const {
    for (const Running& r : animations_)
        if (r.key == key) return r.animation;
    return {};
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const Running& r : animations_)
        if (!r.key.empty()) keys.push_back(r.key);
    return keys;
}

void Layer::removeAnimationForKey(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Running& r) { return r.key == key; });
    if (it == animations_.end()) return;
    // Moved out before erasing, so the delegate callback in stop sees the layer without it.
    Running running = std::move(*it);
    animations_.erase(it);
    stop(std::move(running), false);
}

void Layer::removeAllAnimations() {
    // Moving the list out first means callbacks that add animations add them to an empty list, not
    // to the one being stopped.
    std::vector<Running> all = std::move(animations_);
    animations_.clear();
    for (Running& r : all) stop(std::move(r), false);
}

void Layer::finish(const ns::Ref<Animation>& animation) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const Running& r) { return r.animation == animation; });
    // An animation already removed is ignored, and so is a kept one whose participation was
    // already released. As a result, each animation reports its finish at most once.
    if (it == animations_.end() || !it->participation) return;
    if (animation->isRemovedOnCompletion()) {
        Running running = std::move(*it);
        animations_.erase(it);
        stop(std::move(running), true);
        return;
    }
    // Kept on the layer: it reports its end, and holds back no transaction.
    std::shared_ptr<Transaction::Participation> participation = std::move(it->participation);
    if (AnimationDelegate* delegate = animation->animationDelegate()) delegate->animationDidStop(*animation, true);
}

void Layer::stop(Running running, bool finished) {
    // Only animations that still hold a participation report their stop; a kept animation that
    // already finished has reported it.
    if (running.participation) {
        if (AnimationDelegate* delegate = running.animation->animationDelegate())
            delegate->animationDidStop(*running.animation, finished);
    }
}

AnimationValue Layer::valueForKey(const std::string& key) const {
    if (key == "bounds") return bounds_;
    if (key == "bounds.size") return bounds_.size;
    if (key == "position") return position_;
    if (key == "opacity") return opacity_;
    if (key == "zPosition") return zPosition_;
    if (key == "transform") return transform_;
    // Rotation and scale come from the first row: for m11 = m12 = 0.7071 the angle is atan2 = π/4
    // and the scale is hypot ≈ 1.
    if (key == "transform.rotation" || key == "transform.rotation.z") return std::atan2(transform_.m12, transform_.m11);
    if (key == "transform.scale") return std::hypot(transform_.m11, transform_.m12);
    if (key == "backgroundColor") return backgroundColor_.value_or(cg::Color::clear());
    if (key == "cornerRadius") return cornerRadius_;
    if (key == "borderWidth") return borderWidth_;
    if (key == "borderColor") return borderColor_;
    if (key == "shadowOpacity") return shadowOpacity_;
    if (key == "contents") return contents_;
    // Unknown keys give the empty value.
    return {};
}

void Layer::setValueForKey(const std::string& key, const AnimationValue& value) {
    // Dispatches on the value's kind first, so a key paired with a value of the wrong kind, or an
    // unknown key, is ignored. Rotation and scale replace the whole transform rather than one
    // component.
    if (auto* d = std::get_if<double>(&value)) {
        if (key == "opacity")
            setOpacity(*d);
        else if (key == "zPosition")
            setZPosition(*d);
        else if (key == "cornerRadius")
            setCornerRadius(*d);
        else if (key == "borderWidth")
            setBorderWidth(*d);
        else if (key == "shadowOpacity")
            setShadowOpacity(*d);
        else if (key == "transform.rotation" || key == "transform.rotation.z")
            setTransform(Transform3D::makeRotation(*d, 0, 0, 1));
        else if (key == "transform.scale")
            setTransform(Transform3D::makeScale(*d, *d, 1));
    } else if (auto* r = std::get_if<cg::Rect>(&value)) {
        if (key == "bounds") setBounds(*r);
    } else if (auto* s = std::get_if<cg::Size>(&value)) {
        if (key == "bounds.size") setBounds({bounds_.origin, *s});
    } else if (auto* p = std::get_if<cg::Point>(&value)) {
        if (key == "position") setPosition(*p);
    } else if (auto* t = std::get_if<Transform3D>(&value)) {
        if (key == "transform") setTransform(*t);
    } else if (auto* c = std::get_if<cg::Color>(&value)) {
        if (key == "backgroundColor")
            setBackgroundColor(*c);
        else if (key == "borderColor")
            setBorderColor(*c);
    } else if (auto* i = std::get_if<ns::Ref<cg::Image>>(&value)) {
        if (key == "contents") setContents(*i);
    }
}

// Starts from the model value, and each running animation on this key overrides it in list order,
// so the latest added wins.
AnimationValue Layer::presentationValueForKey(const std::string& key) const {
    AnimationValue value = valueForKey(key);
    if (animations_.empty()) return value;
    const double now = currentMediaTime();
    for (const Running& r : animations_) {
        const std::string& path = r.animation->keyPath();
        if (path == key) {
            AnimationValue v = r.animation->valueAt(now, value);
            // An animation that yields nothing leaves the earlier value in place.
            if (given(v)) value = std::move(v);
        } else if (key == "transform" &&
                   (path == "transform.rotation" || path == "transform.rotation.z" || path == "transform.scale")) {
            // A component animation shows as the transform made of that component alone.
            AnimationValue v = r.animation->valueAt(now, valueForKey(path));
            // Replaces the whole transform value, dropping what any earlier animation in the list
            // produced.
            if (auto* d = std::get_if<double>(&v)) {
                value = path == "transform.scale" ? Transform3D::makeScale(*d, *d, 1)
                                                  : Transform3D::makeRotation(*d, 0, 0, 1);
            }
        } else if (key == "bounds" && path == "bounds.size") {
            // A bounds.size animation keeps the model origin.
            AnimationValue v = r.animation->valueAt(now, bounds_.size);
            if (auto* s = std::get_if<cg::Size>(&v)) value = cg::Rect{bounds_.origin, *s};
        }
    }
    return value;
}

}  // namespace ca
