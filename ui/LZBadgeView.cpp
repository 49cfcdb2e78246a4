/*
 * Shows a stretchable image behind a text label and keeps the badge's size, position, visibility
 * and accessibility value in step with the label. A private label subclass calls back into the
 * view on every redraw. labelDidChange compares text, font and colour against the values it last
 * saw and, when any of them differ, updates the accessibility value and lays out at once.
 * layoutSubviews sizes the label to its text, grows it by the insets, clamps the result between
 * the minimum and maximum sizes, and places the image and the label by the two alignments.
 */
#include "ui/LZBadgeView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

namespace {

// The platform label announces no changes; it redraws on every one, so the redraw is the signal.
class LZBadgeLabel final : public ui::Label {
    NS_OBJECT(LZBadgeLabel, ui::Label)
public:
    LZBadgeLabel() = default;
    std::function<void()> onRedraw;

    // Fires on every redraw request, including those with no visible change; labelDidChange
    // filters those out.
    void setNeedsDisplay() override {
        ui::Label::setNeedsDisplay();
        if (onRedraw) onRedraw();
    }
};

bool sameObject(const ns::Ref<ns::Object>& a, const ns::Ref<ns::Object>& b) {
    // Compares identity, not value, so an equal but distinct font or colour object counts as a
    // change.
    return a.get() == b.get();
}

}  // namespace

LZBadgeView::LZBadgeView(const cg::Rect& frame)
    : ui::View(frame), minimumBadgeSize_(frame.size), maximumBadgeSize_(frame.size) {
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(false);

    badgeImageView_ = ns::make<ui::ImageView>(bounds());
    addSubview(badgeImageView_);

    const ns::Ref<LZBadgeLabel> label = ns::make<LZBadgeLabel>();
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setIsAccessibilityElement(false);
    badgeLabel_ = label;
    addSubview(badgeLabel_);
    // Seeds the last-seen font and colour, so a first redraw with the defaults is not taken as a
    // change.
    seenFont_ = badgeLabel_->font();
    seenTextColor_ = badgeLabel_->textColor();
    // The callback holds the view weakly, so the label does not keep its superview alive.
    ns::Weak<LZBadgeView> weak(ns::retained(this));
    label->onRedraw = [weak] {
        if (auto self = weak.lock()) self->labelDidChange();
    };
}

ns::Ref<LZBadgeView> LZBadgeView::badgeView() {
    const ns::Ref<LZBadgeView> badge = ns::make<LZBadgeView>();
    badge->badgeLabel()->setTextColor(skinColorForKey("SettingsBadgeTextColor"));
    badge->badgeLabel()->setFont(ui::Font::systemFontOfSize(12));
    const ns::Ref<ui::Image> image = skinImageWithCenterStretchNamed("text_new_badge.png");
    badge->badgeImageView()->setImage(image);
    // Without the skin image both bounds fall to zero height, which clamps the badge to a height
    // of 0.
    const cg::Size imageSize = image ? image->size() : cg::Size{};
    badge->setMinimumBadgeSize(imageSize);
    // The width can grow with the text up to 100 points, while the height stays at the image's
    // height.
    badge->setMaximumBadgeSize({100, imageSize.height});
    badge->setBadgeLabelEdgeInsets({0, 4, 0, 4});
    badge->setBadgeValue(std::string("NEW"));
    badge->sizeToFit();
    return badge;
}

void LZBadgeView::setMinimumBadgeSize(cg::Size size) {
    minimumBadgeSize_ = size;
    setNeedsLayout();
}

void LZBadgeView::setMaximumBadgeSize(cg::Size size) {
    maximumBadgeSize_ = size;
    setNeedsLayout();
}

void LZBadgeView::setBadgeLabelEdgeInsets(cg::EdgeInsets insets) {
    badgeLabelEdgeInsets_ = insets;
    setNeedsLayout();
}

void LZBadgeView::setHorizontalAlignment(std::int64_t alignment) {
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void LZBadgeView::setVerticalAlignment(std::int64_t alignment) {
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

void LZBadgeView::setHidesWhenNoBadge(bool hides) {
    hidesWhenNoBadge_ = hides;
    setNeedsLayout();
}

void LZBadgeView::setDisplayImageOnlyWhenHasBadge(bool imageOnly) {
    displayImageOnlyWhenHasBadge_ = imageOnly;
    setNeedsLayout();
}

void LZBadgeView::setBadgeValue(std::optional<std::string> value) {
    // No layout is requested here; it follows from the label's redraw callback.
    badgeLabel_->setText(std::move(value));
}

std::int64_t LZBadgeView::badgeNumber() const {
    const std::optional<std::string>& text = badgeLabel_->text();
    if (!text) return 0;
    const char* first = text->data();
    const char* last = first + text->size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    if (first != last && *first == '+') ++first;
    std::int64_t number = 0;
    std::from_chars(first, last, number);
    return number;
}

void LZBadgeView::setBadgeNumber(std::int64_t number) {
    // Zero becomes no text rather than "0", which a badge that hides when empty treats as nothing
    // to show.
    setBadgeValue(number == 0 ? std::optional<std::string>() : std::to_string(number));
}

void LZBadgeView::labelDidChange() {
    // std::optional comparison also catches a change between absent text and present text.
    const bool changed = badgeLabel_->text() != seenText_ || !sameObject(badgeLabel_->font(), seenFont_) ||
                         !sameObject(badgeLabel_->textColor(), seenTextColor_);
    if (!changed) return;
    seenText_ = badgeLabel_->text();
    seenFont_ = badgeLabel_->font();
    seenTextColor_ = badgeLabel_->textColor();
    const std::int64_t number = badgeNumber();
    // Positive counts get the number plus a fixed phrase. Any other non-empty text is used as is,
    // and empty or absent text clears the value.
    if (number > 0) {
        setAccessibilityValue(std::to_string(number) + " 个新项目");
    } else if (seenText_ && !seenText_->empty()) {
        setAccessibilityValue(seenText_);
    } else {
        setAccessibilityValue(std::nullopt);
    }
    setNeedsLayout();
    // Lays out now rather than at the next pass, so the frames match the new text at once.
    layoutIfNeeded();
}

cg::Size LZBadgeView::boundedSize(cg::Size size) const {
    // The maximum is applied last and wins over a larger minimum: with min width 40, max 30 and
    // text width 10, the result is 30.
    size.width = std::min(std::max(size.width, minimumBadgeSize_.width), maximumBadgeSize_.width);
    size.height = std::min(std::max(size.height, minimumBadgeSize_.height), maximumBadgeSize_.height);
    return size;
}

cg::Size LZBadgeView::sizeThatFits(const cg::Size&) const {
    // Measures the label at its current bounds; the proposed size is ignored.
    const cg::Size text = badgeLabel_->sizeThatFits(badgeLabel_->bounds().size);
    const cg::EdgeInsets& insets = badgeLabelEdgeInsets_;
    return boundedSize({text.width + insets.left + insets.right, text.height + insets.top + insets.bottom});
}

void LZBadgeView::layoutSubviews() {
    ui::View::layoutSubviews();
    badgeLabel_->setHidden(displayImageOnlyWhenHasBadge_);
    if (hidesWhenNoBadge_) {
        const std::optional<std::string>& text = badgeLabel_->text();
        // Both absent and empty text hide the whole view.
        setHidden(!text || text->empty());
    }

    badgeLabel_->sizeToFit();
    const cg::EdgeInsets& insets = badgeLabelEdgeInsets_;
    const cg::Rect label = badgeLabel_->frame();
    const cg::Rect grown{
        {label.origin.x - insets.left, label.origin.y - insets.top},
        {label.size.width + insets.left + insets.right, label.size.height + insets.top + insets.bottom}};
    const cg::Size size = boundedSize(grown.size);

    // With origin 0, extent 40 and side 20, centre gives 10, leading gives 0 and trailing gives
    // 20. Any other alignment keeps the grown text origin.
    const auto place = [](std::int64_t alignment, double origin, double extent, double side, double textOrigin) {
        switch (alignment) {
            case kAlignCenter: return origin + (extent - side) * 0.5;
            case kAlignLeading: return origin;
            case kAlignTrailing: return origin + extent - side;
            default: return textOrigin;
        }
    };
    const cg::Rect b = bounds();
    // Origin and size are floored to whole points, so a width of 20.6 becomes 20.
    cg::Rect badge{{std::floor(place(horizontalAlignment_, b.origin.x, b.size.width, size.width, grown.origin.x)),
                    std::floor(place(verticalAlignment_, b.origin.y, b.size.height, size.height, grown.origin.y))},
                   {std::floor(size.width), std::floor(size.height)}};
    // Image-only mode swaps in a fixed square but keeps the origin computed for the full-size
    // badge.
    if (displayImageOnlyWhenHasBadge_) badge.size = {kImageOnlySide, kImageOnlySide};

    badgeImageView_->setFrame(badge);
    // The label fills the badge minus the insets, and its centred text therefore sits in the
    // middle of the image.
    badgeLabel_->setFrame(
        {{badge.origin.x + insets.left, badge.origin.y + insets.top},
         {badge.size.width - insets.left - insets.right, badge.size.height - insets.top - insets.bottom}});
}
