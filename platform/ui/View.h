#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ca/Layer.h"
#include "platform/geometry/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Responder.h"

namespace ui {

class Window;
class ViewController;
class GestureRecognizer;

// Which of a view's margins and sizes follow its superview when the superview changes size.
enum AutoresizingMask : unsigned {
    ViewAutoresizingNone = 0,
    ViewAutoresizingFlexibleLeftMargin = 1,
    ViewAutoresizingFlexibleWidth = 2,
    ViewAutoresizingFlexibleRightMargin = 4,
    ViewAutoresizingFlexibleTopMargin = 8,
    ViewAutoresizingFlexibleHeight = 16,
    ViewAutoresizingFlexibleBottomMargin = 32,
};

enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// Accessibility trait bits, as the platform numbers them.
enum AccessibilityTraits : std::uint64_t {
    AccessibilityTraitNone = 0,
    AccessibilityTraitButton = 1,
    AccessibilityTraitLink = 2,
    AccessibilityTraitImage = 4,
    AccessibilityTraitSelected = 8,
    AccessibilityTraitPlaysSound = 16,
    AccessibilityTraitKeyboardKey = 32,
    AccessibilityTraitStaticText = 64,
    AccessibilityTraitSummaryElement = 128,
    AccessibilityTraitNotEnabled = 256,
    AccessibilityTraitUpdatesFrequently = 512,
    AccessibilityTraitHeader = 65536,
};

// A rectangle of the screen that draws itself and its subviews and takes touches. A view keeps
// its geometry as bounds, centre and transform; the frame is derived from them. Every view is
// backed by a layer that mirrors its geometry, alpha, visibility, background and place in the
// tree, and carries what only layers have (corner radius, border, shadow, extra sublayers).
class View : public Responder, public ca::LayerDelegate {
    NS_OBJECT_NAMED(View, "UIView", Responder)
public:
    View();
    explicit View(const cg::Rect& frame);
    ~View() override;

    // The class of the layer behind views of this class. A subclass backed by another kind of
    // layer declares its own and passes it to the protected constructor.
    static const ns::ClassInfo& layerClass() { return ca::Layer::staticClass(); }

    // Geometry.
    cg::Rect frame() const;
    virtual void setFrame(const cg::Rect& frame);
    const cg::Rect& bounds() const { return bounds_; }
    virtual void setBounds(const cg::Rect& bounds);
    const cg::Point& center() const { return center_; }
    virtual void setCenter(const cg::Point& center);
    const cg::AffineTransform& transform() const { return transform_; }
    virtual void setTransform(const cg::AffineTransform& transform);
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool value) { autoresizesSubviews_ = value; }

    // Hierarchy.
    ns::Ref<View> superview() const { return superview_.lock(); }
    const std::vector<ns::Ref<View>>& subviews() const { return subviews_; }
    // The window the view is in, or nil.
    ns::Ref<Window> window() const;
    void addSubview(const ns::Ref<View>& view);
    void insertSubviewAtIndex(const ns::Ref<View>& view, std::size_t index);
    void insertSubviewAboveSubview(const ns::Ref<View>& view, const View* sibling);
    void insertSubviewBelowSubview(const ns::Ref<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAtIndex(std::size_t first, std::size_t second);
    virtual void removeFromSuperview();
    // YES for the view itself and for every view below it.
    bool isDescendantOfView(const View* view) const;
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    // The view itself or the first view below it, depth first, with that tag.
    ns::Ref<View> viewWithTag(std::int64_t tag) const;

    // Hierarchy hooks, called around every move.
    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // Appearance.
    const ns::Ref<Color>& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(const ns::Ref<Color>& color);
    double alpha() const { return alpha_; }
    virtual void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    const ns::Ref<Color>& tintColor() const;
    void setTintColor(const ns::Ref<Color>& color) { tintColor_ = color; }

    // Interaction.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    virtual void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    // Layout.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view when it needs it, then every view below it that needs it.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual cg::Size sizeThatFits(const cg::Size& size) const;
    void sizeToFit();

    // Drawing. Marking a view whose layer makes its own contents schedules the display pass.
    virtual void setNeedsDisplay();
    virtual void setNeedsDisplayInRect(const cg::Rect& rect);
    bool needsDisplay() const { return needsDisplay_; }
    // Taken by the display pass as it asks for the contents.
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Whether a drawing into a bitmap of the view starts from cleared pixels.
    bool clearsContextBeforeDrawing() const { return clearsContextBeforeDrawing_; }
    void setClearsContextBeforeDrawing(bool clears) { clearsContextBeforeDrawing_ = clears; }
    // Draws the view's own content into the current graphics context, in bounds coordinates.
    virtual void drawRect(const cg::Rect& rect);
    // The renderer's entry: draws the content and clears the redisplay mark.
    void displayContent();
    // Whether frames draw the content again each time instead of composing a bitmap of it kept
    // from the first: for drawing that costs no more than that copy, which then needs no memory
    // of its own (a first frame pays for every new page it touches).
    virtual bool drawsEachFrame(double /*deviceScale*/) const { return false; }
    // The layer asks for its content: drawRect of the context's clip, with the context current.
    void drawLayer(ca::Layer& layer, cg::Context& context) override;
    // Pixels per point of the layer's content.
    double contentScaleFactor() const { return layer_->contentsScale(); }
    virtual void setContentScaleFactor(double factor) { layer_->setContentsScale(factor); }

    // Coordinates. A nil view stands for the view's window (or, outside a window, the topmost
    // view above it).
    cg::Point convertPointToView(const cg::Point& point, const View* view) const;
    cg::Point convertPointFromView(const cg::Point& point, const View* view) const;
    cg::Rect convertRectToView(const cg::Rect& rect, const View* view) const;
    cg::Rect convertRectFromView(const cg::Rect& rect, const View* view) const;

    // Touches.
    virtual ns::Ref<View> hitTest(const cg::Point& point, Event* event);
    virtual bool pointInside(const cg::Point& point, Event* event) const;
    // View -> its view controller (when it is a controller's root view) -> superview.
    ns::Ref<Responder> nextResponder() const override;
    // Makes the first responder at or below this view resign; `force` makes it resign even
    // when it would refuse.
    bool endEditing(bool force);

    // Gesture recognizers attached to this view.
    void addGestureRecognizer(const ns::Ref<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<ns::Ref<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Accessibility.
    virtual bool isAccessibilityElement() const { return accessibilityElement_; }
    void setIsAccessibilityElement(bool value) { accessibilityElement_ = value; }
    const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
    const std::optional<std::string>& accessibilityHint() const { return accessibilityHint_; }
    void setAccessibilityHint(std::optional<std::string> hint) { accessibilityHint_ = std::move(hint); }
    const std::optional<std::string>& accessibilityValue() const { return accessibilityValue_; }
    void setAccessibilityValue(std::optional<std::string> value) { accessibilityValue_ = std::move(value); }
    std::uint64_t accessibilityTraits() const { return accessibilityTraits_; }
    void setAccessibilityTraits(std::uint64_t traits) { accessibilityTraits_ = traits; }
    bool accessibilityElementsHidden() const { return accessibilityElementsHidden_; }
    void setAccessibilityElementsHidden(bool hidden) { accessibilityElementsHidden_ = hidden; }
    bool accessibilityViewIsModal() const { return accessibilityViewIsModal_; }
    void setAccessibilityViewIsModal(bool modal) { accessibilityViewIsModal_ = modal; }
    // The element's frame in screen coordinates.
    cg::Rect accessibilityFrame() const;

    const ns::Ref<ca::Layer>& layer() const { return layer_; }
    // The view's own changes never animate their layer implicitly; inside an animation block a
    // change of alpha, geometry or background colour animates the layer with the block's timing.
    std::optional<ns::Ref<ca::Animation>> actionForLayer(ca::Layer& layer, const std::string& key) override;

    // The controller whose root view this is; set by the controller.
    ns::Ref<ViewController> viewController() const;
    void setViewController(ViewController* controller);

protected:
    // Backs the view with a new layer of the class, which must be a ca::Layer that can be made
    // without arguments (a plain layer otherwise).
    View(const cg::Rect& frame, const ns::ClassInfo& layerClass);

    bool mayBecomeFirstResponderNow() const override;
    // Called when the bounds size changed, before layout is marked.
    virtual void boundsSizeDidChange(const cg::Size& oldSize);

private:
    void insertSubviewAt(const ns::Ref<View>& view, std::size_t index);
    // Puts the subview's layer among this layer's sublayers in the subviews' order.
    void placeSublayerOf(View& subview);
    void syncLayerGeometry();
    void detachSubview(View& view);
    void resizeSubviews(const cg::Size& oldSize);
    void applyAutoresizing(const cg::Size& oldSuperSize, const cg::Size& newSuperSize);
    void notifyWindowChange(Window* oldWindow, Window* newWindow, bool before);
    // From this view's bounds space to its superview's space, and back.
    cg::Point toSuperview(const cg::Point& point) const;
    cg::Point fromSuperview(const cg::Point& point) const;
    const View* topmost() const;

    cg::Rect bounds_;
    cg::Point center_;
    cg::AffineTransform transform_;
    unsigned autoresizingMask_ = ViewAutoresizingNone;
    bool autoresizesSubviews_ = true;

    ns::Weak<View> superview_;
    std::vector<ns::Ref<View>> subviews_;
    std::int64_t tag_ = 0;

    ns::Ref<Color> backgroundColor_;
    ns::Ref<Color> tintColor_;
    double alpha_ = 1;
    bool hidden_ = false;
    bool opaque_ = true;
    bool clipsToBounds_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;

    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool clearsContextBeforeDrawing_ = true;

    std::vector<ns::Ref<GestureRecognizer>> recognizers_;

    bool accessibilityElement_ = false;
    std::optional<std::string> accessibilityLabel_;
    std::optional<std::string> accessibilityHint_;
    std::optional<std::string> accessibilityValue_;
    std::uint64_t accessibilityTraits_ = AccessibilityTraitNone;
    bool accessibilityElementsHidden_ = false;
    bool accessibilityViewIsModal_ = false;

    ns::Weak<ViewController> viewController_;
    ns::Ref<ca::Layer> layer_;
};

}  // namespace ui
