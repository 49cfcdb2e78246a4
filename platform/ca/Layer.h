#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ca/Animation.h"
#include "platform/ca/Transaction.h"
#include "platform/ca/Transform3D.h"
#include "platform/cg/Color.h"
#include "platform/cg/Context.h"
#include "platform/geometry/Geometry.h"
#include "platform/cg/Image.h"
#include "platform/ns/Object.h"
#include "platform/ns/WeakProtocol.h"

namespace ca {

class ContentsRaster;
class Layer;

// What a layer asks of its delegate (a view, usually). The layer holds its delegate weakly.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    // Whether displayLayer() replaces drawing into a context.
    virtual bool respondsToDisplayLayer() const { return false; }
    virtual void displayLayer(Layer&) {}
    virtual void drawLayer(Layer&, cg::Context&) {}
    virtual void layoutSublayersOfLayer(Layer&) {}
    // The action for a change of `key`: nothing leaves it to the layer, an empty reference means none.
    virtual std::optional<ns::Ref<Animation>> actionForLayer(Layer&, const std::string& /*key*/) {
        return std::nullopt;
    }
};

// Where contents sit in the bounds, by the platform's names ("resize", "resizeAspect", "center", ...).
enum class ContentsGravity {
    Resize,
    ResizeAspect,
    ResizeAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// A rectangle in a tree of layers, in top-left-origin coordinates. Setting an animatable property
// outside a transaction that disables actions adds an implicit animation, unless the delegate
// answers that there is none; every animation completes on the clock after its duration.
class Layer : public ns::Object {
    NS_OBJECT_NAMED(Layer, "CALayer", ns::Object)
public:
    Layer();
    ~Layer() override;

    // Geometry.
    const cg::Rect& bounds() const { return bounds_; }
    void setBounds(const cg::Rect& bounds);
    const cg::Point& position() const { return position_; }
    void setPosition(const cg::Point& position);
    const cg::Point& anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const cg::Point& anchor) { anchorPoint_ = anchor; }
    // The bounds as placed in the superlayer, transform applied.
    cg::Rect frame() const;
    void setFrame(const cg::Rect& frame);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    const Transform3D& transform() const { return transform_; }
    void setTransform(const Transform3D& t);
    cg::AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const cg::AffineTransform& t) { setTransform(Transform3D::fromAffine(t)); }

    // Appearance.
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::optional<cg::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<cg::Color> color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const cg::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const cg::Color& color);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    const cg::Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const cg::Color& color) { shadowColor_ = color; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    const cg::Size& shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const cg::Size& offset) { shadowOffset_ = offset; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { shadowRadius_ = radius; }
    const std::optional<cg::Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<cg::Path> path) { shadowPath_ = std::move(path); }

    // Contents.
    const ns::Ref<cg::Image>& contents() const { return contents_; }
    void setContents(ns::Ref<cg::Image> contents);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity gravity) { contentsGravity_ = gravity; }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale > 0 ? scale : 1; }
    // What the renderer keeps of the contents as last drawn (made on first use).
    ContentsRaster& contentsRaster();

    // The tree.
    Layer* superlayer() const { return superlayer_; }
    const std::vector<ns::Ref<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(const ns::Ref<Layer>& layer);
    void insertSublayer(const ns::Ref<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();

    // Drawing and layout.
    void setDelegate(const ns::Ref<ns::Object>& delegate) { delegate_.setObject(delegate); }
    ns::Ref<ns::Object> delegateObject() const { return delegate_.object(); }
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay() { needsDisplay_ = true; }
    void displayIfNeeded();
    // Asks the delegate to display, or draws into a new bitmap of the bounds at the contents
    // scale and makes that the contents.
    virtual void display();
    // Draws the layer's own content; the delegate's drawLayer by default.
    virtual void drawInContext(cg::Context& context);
    bool needsLayout() const { return needsLayout_; }
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutIfNeeded();
    virtual void layoutSublayers();

    // Animations, by key.
    void addAnimation(const ns::Ref<Animation>& animation, const std::string& key);
    ns::Ref<Animation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();

    // The model value of an animatable key, or empty for a key the layer does not have.
    virtual AnimationValue valueForKey(const std::string& key) const;
    virtual void setValueForKey(const std::string& key, const AnimationValue& value);
    // What is on screen now: the model value with the running animations applied.
    AnimationValue presentationValueForKey(const std::string& key) const;

protected:
    // Called by setters before a model value changes: adds the implicit animation, if any.
    void willChange(const std::string& key, const AnimationValue& oldValue);

private:
    struct Running {
        std::string key;
        ns::Ref<Animation> animation;
        std::shared_ptr<Transaction::Participation> participation;
    };
    void finish(const ns::Ref<Animation>& animation);
    bool animationForKeyObject(const ns::Ref<Animation>& animation) const;
    void stop(Running running, bool finished);
    void detach(Layer& child);

    cg::Rect bounds_;
    cg::Point position_;
    cg::Point anchorPoint_{0.5, 0.5};
    double zPosition_ = 0;
    Transform3D transform_;
    double opacity_ = 1;
    bool hidden_ = false;
    std::optional<cg::Color> backgroundColor_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    cg::Color borderColor_ = cg::Color::black();
    bool masksToBounds_ = false;
    cg::Color shadowColor_ = cg::Color::black();
    double shadowOpacity_ = 0;
    cg::Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::optional<cg::Path> shadowPath_;
    ns::Ref<cg::Image> contents_;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;
    double contentsScale_ = 1;
    std::unique_ptr<ContentsRaster> contentsRaster_;
    Layer* superlayer_ = nullptr;
    std::vector<ns::Ref<Layer>> sublayers_;
    ns::WeakProtocol<LayerDelegate> delegate_;
    bool needsDisplay_ = false;
    bool needsLayout_ = false;
    std::vector<Running> animations_;
};

}  // namespace ca
