/*
 * Implements a button that keeps per-state tables of titles, title colours, shadow colours, images
 * and background images, and resolves the current state through one lookup with fallback. Setters
 * store the value and ask for layout. layoutSubviews then creates the title label and image view
 * on demand, fills them from the current state and frames them through the overridable content
 * rectangles, adding or removing each subview as its content appears or vanishes. Image and title
 * sit side by side and are aligned as one block, and sizeThatFits measures that same block plus
 * the content insets. A state change lays out at once.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

Button::Button() : Button(cg::rectZero) {}

Button::Button(const cg::Rect& frame) : Control(frame) {
    // Not opaque, so whatever is behind shows through where no background image is drawn.
    setOpaque(false);
}

ns::Ref<Button> Button::buttonWithType(ButtonType type) {
    auto button = ns::make<Button>();
    button->type_ = type;
    // Custom buttons keep empty colour tables, so their titles fall back to the white default.
    if (type != ButtonType::Custom) {
        button->titleLabel()->setFont(Font::systemFontOfSize(15));
        button->setTitleColor(Color::colorWithRed(0, 122 / 255.0, 1, 1), ControlStateNormal);
        button->setTitleColor(Color::colorWithRed(0, 122 / 255.0, 1, 0.2), ControlStateHighlighted);
        button->setTitleColor(Color::colorWithWhite(0.5, 0.5), ControlStateDisabled);
    }
    return button;
}

template <class V>
V Button::lookup(const std::map<unsigned, V>& table, unsigned state) {
    // An exact entry counts only if it holds a value; a null colour or an empty optional falls
    // through to the fallbacks.
    if (auto it = table.find(state); it != table.end() && it->second) return it->second;
    // A combined state falls back to its single states, highlighted first, then to normal.
    for (unsigned single : {ControlStateHighlighted, ControlStateSelected, ControlStateDisabled}) {
        // Skips single states outside the mask, and the state itself, which was already tried. For
        // example, Highlighted|Selected tries that pair, then Highlighted, then Selected, then
        // Normal.
        if (!(state & single) || state == single) continue;
        if (auto it = table.find(single); it != table.end() && it->second) return it->second;
    }
    // The normal entry is returned even if it is empty; with no normal entry the default value is
    // returned.
    if (auto it = table.find(ControlStateNormal); it != table.end()) return it->second;
    return V{};
}

void Button::setTitle(const std::optional<std::string>& title, unsigned state) {
    titles_[state] = title;
    setNeedsLayout();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return lookup(titles_, state);
}

void Button::setTitleColor(const ns::Ref<Color>& color, unsigned state) {
    titleColors_[state] = color;
    setNeedsLayout();
}

ns::Ref<Color> Button::titleColorForState(unsigned state) const {
    auto color = lookup(titleColors_, state);
    // A state with no colour anywhere gets white, so this never returns null.
    return color ? color : Color::whiteColor();
}

void Button::setTitleShadowColor(const ns::Ref<Color>& color, unsigned state) {
    shadowColors_[state] = color;
    setNeedsLayout();
}

ns::Ref<Color> Button::titleShadowColorForState(unsigned state) const {
    return lookup(shadowColors_, state);
}

void Button::setImage(const ns::Ref<Image>& image, unsigned state) {
    images_[state] = image;
    setNeedsLayout();
}

ns::Ref<Image> Button::imageForState(unsigned state) const {
    return lookup(images_, state);
}

void Button::setBackgroundImage(const ns::Ref<Image>& image, unsigned state) {
    backgrounds_[state] = image;
    // The background is drawn in drawRect and also counts toward the fitted size, so both a redraw
    // and a layout are needed.
    setNeedsDisplay();
    setNeedsLayout();
}

ns::Ref<Image> Button::backgroundImageForState(unsigned state) const {
    return lookup(backgrounds_, state);
}

ns::Ref<Label> Button::titleLabel() {
    // Made on first access. Asking for it marks layout as needed but does not add it as a subview;
    // layoutSubviews does that only when there is a title.
    if (!titleLabel_) {
        titleLabel_ = ns::make<Label>();
        titleLabel_->setFont(Font::systemFontOfSize(15));
        titleLabel_->setLineBreakMode(LineBreakMode::MiddleTruncation);
        setNeedsLayout();
    }
    return titleLabel_;
}

ns::Ref<ImageView> Button::imageView() {
    if (!imageView_) {
        imageView_ = ns::make<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        setNeedsLayout();
    }
    return imageView_;
}

void Button::stateDidChange() {
    // Lays out at once rather than only marking layout, so title, colour and image change in the
    // same pass as the state.
    Control::stateDidChange();
    layoutSubviews();
}

cg::Size Button::titleSize() const {
    auto title = currentTitle();
    if (!title || title->empty()) return {0, 0};
    // Measures with the label's font if the label exists, else with the same 15-point system font
    // the label would get, so measuring never creates the label.
    auto font = titleLabel_ ? titleLabel_->font() : Font::systemFontOfSize(15);
    return sizeWithFont(*title, *font);
}

cg::Size Button::imageSize() const {
    auto image = currentImage();
    return image ? image->size() : cg::Size{0, 0};
}

cg::Rect Button::backgroundRectForBounds(const cg::Rect& bounds) const {
    return bounds;
}

cg::Rect Button::contentRectForBounds(const cg::Rect& bounds) const {
    return cg::inset(bounds, contentEdgeInsets_);
}

namespace {
// Places a box of `size` in `area` by the control's alignment.
cg::Rect align(const cg::Rect& area, cg::Size size, ControlContentHorizontalAlignment h,
               ControlContentVerticalAlignment v) {
    // Centring is the default; each case below overrides one axis, and Fill stretches the box to
    // the area on that axis.
    double x = area.origin.x + (area.size.width - size.width) / 2;
    double y = area.origin.y + (area.size.height - size.height) / 2;
    switch (h) {
        case ControlContentHorizontalAlignment::Left: x = area.origin.x; break;
        case ControlContentHorizontalAlignment::Right: x = area.origin.x + area.size.width - size.width; break;
        case ControlContentHorizontalAlignment::Fill:
            x = area.origin.x;
            size.width = area.size.width;
            break;
        case ControlContentHorizontalAlignment::Center: break;
    }
    switch (v) {
        case ControlContentVerticalAlignment::Top: y = area.origin.y; break;
        case ControlContentVerticalAlignment::Bottom: y = area.origin.y + area.size.height - size.height; break;
        case ControlContentVerticalAlignment::Fill:
            y = area.origin.y;
            size.height = area.size.height;
            break;
        case ControlContentVerticalAlignment::Center: break;
    }
    return {{x, y}, size};
}
}  // namespace

cg::Rect Button::imageRectForContentRect(const cg::Rect& contentRect) const {
    auto image = imageSize();
    auto title = titleSize();
    // Image and title sit side by side, the pair aligned as a whole. As for the title, the insets
    // narrow the area the pair is aligned in, so a centred image moves by half a one-sided inset.
    auto area = cg::inset(contentRect, imageEdgeInsets_);
    auto pair = align(area, {image.width + title.width, std::max(image.height, title.height)},
                      contentHorizontalAlignment(), contentVerticalAlignment());
    // A strip as wide as the image, at the pair's left edge and as tall as the inset area, in
    // which the image alone is then aligned vertically.
    cg::Rect rect{{pair.origin.x, area.origin.y}, {image.width, area.size.height}};
    return align(rect, image, ControlContentHorizontalAlignment::Left, contentVerticalAlignment());
}

cg::Rect Button::titleRectForContentRect(const cg::Rect& contentRect) const {
    auto image = imageSize();
    auto title = titleSize();
    auto area = cg::inset(contentRect, titleEdgeInsets_);
    auto pair = align(area, {image.width + title.width, std::max(image.height, title.height)},
                      contentHorizontalAlignment(), contentVerticalAlignment());
    // The title starts right after the image and is cut to the room left before the area's right
    // edge, never below 0. For example, with an area from 0 to 100, the pair at 60, a 20-wide
    // image and a 40-wide title: x = 80 and width = min(40, 20) = 20.
    double x = pair.origin.x + image.width;
    double width = std::min(title.width, std::max(0.0, area.origin.x + area.size.width - x));
    cg::Rect rect{{x, area.origin.y}, {width, area.size.height}};
    // The height is capped at the area's as well, so a tall title never spills past the inset
    // area.
    return align(rect, {width, std::min(title.height, area.size.height)}, ControlContentHorizontalAlignment::Left,
                 contentVerticalAlignment());
}

void Button::layoutSubviews() {
    auto content = contentRectForBounds(bounds());
    auto title = currentTitle();
    if (title && !title->empty()) {
        auto label = titleLabel();
        label->setText(title);
        label->setTextColor(currentTitleColor());
        label->setShadowColor(titleShadowColorForState(state()));
        label->setFrame(titleRectForContentRect(content));
        // Added only once; a label already in place is just reframed.
        if (label->superview().get() != this) addSubview(label);
    } else if (titleLabel_ && titleLabel_->superview().get() == this) {
        titleLabel_->removeFromSuperview();
    }
    auto image = currentImage();
    if (image) {
        auto view = imageView();
        view->setImage(image);
        view->setFrame(imageRectForContentRect(content));
        // Inserted at index 0 so that it lies beneath the title label.
        if (view->superview().get() != this) insertSubviewAtIndex(view, 0);
    } else if (imageView_ && imageView_->superview().get() == this) {
        imageView_->removeFromSuperview();
    }
}

cg::Size Button::sizeThatFits(const cg::Size&) const {
    auto image = imageSize();
    auto title = titleSize();
    // The content block plus the content insets; title and image insets don't count, and the size
    // argument is ignored.
    cg::Size size{image.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
                  std::max(image.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
    if (auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    // Non-custom buttons are at least 30 points tall.
    if (type_ != ButtonType::Custom) size.height = std::max(size.height, 30.0);
    return size;
}

void Button::drawRect(const cg::Rect&) {
    // Only the background image is drawn here; the title and the image are subviews.
    if (auto background = currentBackgroundImage()) background->drawInRect(backgroundRectForBounds(bounds()));
}

}  // namespace ui
