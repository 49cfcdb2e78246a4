/*
 * Declares a control with per-state titles, colours, images and background images keyed by a state
 * bitmask, the geometry hooks that place them, and inset and highlight flags. The current-value
 * getters all resolve through the control's present state. Setters of anything shown mark layout
 * or display as needed, while the four highlight flags are only stored.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/cg/UIImage.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonType {
    Custom = 0,
    System = 1,
    // RoundedRect shares System's value, so buttonType cannot tell the two apart.
    RoundedRect = 1,
    DetailDisclosure = 2,
    InfoLight = 3,
    InfoDark = 4,
    ContactAdd = 5
};

// A control with a title, an image and a background image per state. The title label and the
// image view are laid out through the content rectangles, which subclasses may override.
class Button : public Control {
    // Registers the class with the object system under a name of its own, with Control as its
    // parent.
    NS_OBJECT_NAMED(Button, "UIButton", Control)
public:
    Button();
    explicit Button(const cg::Rect& frame);
    static ns::Ref<Button> buttonWithType(ButtonType type);
    ButtonType buttonType() const { return type_; }

    // The state is a ControlState mask; a combined mask is looked up with fallback to its single
    // states and then to normal.
    void setTitle(const std::optional<std::string>& title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(const ns::Ref<Color>& color, unsigned state);
    // Never null: white when nothing is set.
    ns::Ref<Color> titleColorForState(unsigned state) const;
    void setTitleShadowColor(const ns::Ref<Color>& color, unsigned state);
    ns::Ref<Color> titleShadowColorForState(unsigned state) const;
    void setImage(const ns::Ref<Image>& image, unsigned state);
    ns::Ref<Image> imageForState(unsigned state) const;
    void setBackgroundImage(const ns::Ref<Image>& image, unsigned state);
    ns::Ref<Image> backgroundImageForState(unsigned state) const;

    // These resolve against state() on each call, so they follow highlight, selection and
    // enablement.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    ns::Ref<Color> currentTitleColor() const { return titleColorForState(state()); }
    ns::Ref<Image> currentImage() const { return imageForState(state()); }
    ns::Ref<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Both are created on first call, and layout adds them as subviews only when there is
    // something to show.
    ns::Ref<Label> titleLabel();
    ns::Ref<ImageView> imageView();

    cg::EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    // Content insets shrink the area both pieces are laid out in, and they add to the fitted size.
    void setContentEdgeInsets(cg::EdgeInsets insets) {
        contentEdgeInsets_ = insets;
        setNeedsLayout();
    }
    cg::EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    // Title and image insets only narrow the area each piece is aligned in; they don't change the
    // fitted size.
    void setTitleEdgeInsets(cg::EdgeInsets insets) {
        titleEdgeInsets_ = insets;
        setNeedsLayout();
    }
    cg::EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(cg::EdgeInsets insets) {
        imageEdgeInsets_ = insets;
        setNeedsLayout();
    }
    bool showsTouchWhenHighlighted() const { return showsTouchWhenHighlighted_; }
    // Button's own methods never read these four flags.
    void setShowsTouchWhenHighlighted(bool value) { showsTouchWhenHighlighted_ = value; }
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool value) { adjustsImageWhenHighlighted_ = value; }
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool value) { adjustsImageWhenDisabled_ = value; }
    bool reversesTitleShadowWhenHighlighted() const { return reversesTitleShadowWhenHighlighted_; }
    void setReversesTitleShadowWhenHighlighted(bool value) { reversesTitleShadowWhenHighlighted_ = value; }

    // Overriding these moves what layoutSubviews and drawRect place. The defaults are the bounds,
    // the bounds less the content insets, and the side-by-side placement.
    virtual cg::Rect backgroundRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect contentRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect titleRectForContentRect(const cg::Rect& contentRect) const;
    virtual cg::Rect imageRectForContentRect(const cg::Rect& contentRect) const;

    void layoutSubviews() override;
    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

protected:
    void stateDidChange() override;

private:
    // The fallback lookup shared by all five tables.
    template <class V>
    static V lookup(const std::map<unsigned, V>& table, unsigned state);
    cg::Size titleSize() const;
    cg::Size imageSize() const;

    ButtonType type_ = ButtonType::Custom;
    // Keys are state masks. An entry may exist yet be empty, which lookup treats as missing,
    // except for Normal.
    std::map<unsigned, std::optional<std::string>> titles_;
    std::map<unsigned, ns::Ref<Color>> titleColors_;
    std::map<unsigned, ns::Ref<Color>> shadowColors_;
    std::map<unsigned, ns::Ref<Image>> images_;
    std::map<unsigned, ns::Ref<Image>> backgrounds_;
    ns::Ref<Label> titleLabel_;
    ns::Ref<ImageView> imageView_;
    cg::EdgeInsets contentEdgeInsets_;
    cg::EdgeInsets titleEdgeInsets_;
    cg::EdgeInsets imageEdgeInsets_;
    bool showsTouchWhenHighlighted_ = false;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
    bool reversesTitleShadowWhenHighlighted_ = false;
};

}  // namespace ui
