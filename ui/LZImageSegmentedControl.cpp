/*
 * Lays out a row of equal-width buttons, each carrying a badge, with a thin bar image that slides
 * under the selected button. Buttons and badges are found again by tag (kButtonTagBase plus the
 * index for a button, kBadgeTag inside its button), so reloadUIElements can run many times: it
 * makes only the views that are missing and applies frames, skin images and colours to all of
 * them. A tap reaches onSegmentChanged, which recovers the index from the tag, moves the bar with
 * animation and tells the delegate. setSelectedIndex moves the bar without animation and tells no
 * one.
 */
#include "ui/LZImageSegmentedControl.h"

#include <charconv>

#include "platform/ns/Check.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ViewAnimation.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZBadgeView.h"

namespace {

// Buttons take y 5–35 and the bar y 37–40, just below them.
constexpr double kButtonY = 5;
constexpr double kButtonHeight = 30;
constexpr double kBarY = 37;
constexpr double kBarHeight = 3;
constexpr double kBarAnimationSeconds = 0.225;
// The badge sits in what is left of the button after this much of its left edge.
constexpr double kBadgeLeftCut = 34;
// A text badge is lifted 4 points above its area; the dot form at the end of the file is moved
// down instead.
constexpr double kBadgeRaise = 4;
constexpr double kMaximumBadgeWidth = 50;

// For an 80-wide button, the area starts at x = 34 and is 46 wide.
cg::Rect badgeArea(const ui::View& button) {
    cg::Rect area = button.bounds();
    area.origin.x += kBadgeLeftCut;
    area.size.width -= kBadgeLeftCut;
    return area;
}

cg::Rect raised(cg::Rect rect) {
    rect.origin.y -= kBadgeRaise;
    return rect;
}

// Returns nil when the button has no subview with the badge tag or that view is not an
// LZBadgeView.
ns::Ref<LZBadgeView> badgeOf(const ui::View& button) {
    return ns::cast<LZBadgeView>(button.viewWithTag(LZImageSegmentedControl::kBadgeTag));
}

}  // namespace

LZImageSegmentedControl::LZImageSegmentedControl(std::vector<std::string> items, std::uint64_t contentType)
    : itemImages_(std::move(items)), contentType_(contentType) {
    reloadUIElements();
}

void LZImageSegmentedControl::reloadUIElements() {
    // These views are created and changed here, so the method must run on the main thread.
    NS_ASSERT_MAIN_THREAD();
    const double width = buttonWidth();
    for (std::size_t i = 0; i < itemImages_.size(); ++i) {
        const std::int64_t tag = kButtonTagBase + static_cast<std::int64_t>(i);
        ns::Ref<ui::Button> button = ns::cast<ui::Button>(viewWithTag(tag));
        // A badge is looked up only on a button that already exists; a new button gets its badge
        // below.
        ns::Ref<LZBadgeView> badge = button ? badgeOf(*button) : nullptr;
        if (!button) {
            button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(14));
            button->setTag(tag);
            button->setBackgroundColor(ui::Color::clearColor());
            button->setShowsTouchWhenHighlighted(true);
            // The target is added only when the button is created, so repeated reloads do not add
            // the same tap handler twice.
            button->addTarget(ns::retained(this), &LZImageSegmentedControl::onSegmentChanged,
                              ui::ControlEventTouchUpInside);
            addSubview(button);
            button->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
        }
        // Frames are applied on every reload: with width 80, the third button (i = 2) sits at x =
        // 160.
        button->setFrame({{static_cast<double>(i) * width, kButtonY}, {width, kButtonHeight}});
        if (!badge) {
            badge = ns::make<LZBadgeView>(raised(badgeArea(*button)));
            badge->badgeLabel()->setFont(ui::Font::systemFontOfSize(12));
            badge->badgeLabel()->setMinimumFontSize(10);
            badge->setBadgeLabelEdgeInsets({0, 4, 0, 4});
            badge->setHorizontalAlignment(LZBadgeView::kAlignLeading);
            badge->setVerticalAlignment(LZBadgeView::kAlignLeading);
            badge->setTag(kBadgeTag);
            button->addSubview(badge);
        }
        // The badge image is fetched again on every reload so a skin change shows up. The badge's
        // smallest size is the image size, and its largest is 50 wide at the image's height; a
        // missing image gives a zero size.
        const ns::Ref<ui::Image> badgeImage = skinImageWithWidthCenterStretchNamed("text_new_badge.png");
        badge->badgeImageView()->setImage(badgeImage);
        const cg::Size imageSize = badgeImage ? badgeImage->size() : cg::Size{};
        badge->setMinimumBadgeSize(imageSize);
        badge->setMaximumBadgeSize({kMaximumBadgeWidth, imageSize.height});
        badge->badgeLabel()->setTextColor(skinColorForKey("TabBarBadgeTextColor"));

        // Other content types leave the button without a title or image.
        if (contentType_ == Titles) {
            button->setTitle(itemImages_[i], ui::ControlStateNormal);
            button->setTitleColor(skinColorForKey("NavigationBarTitleColor"), ui::ControlStateNormal);
        } else if (contentType_ == Images) {
            button->setImage(skinImageNamed(itemImages_[i]), ui::ControlStateNormal);
        }
    }
    if (!selectionBar_) {
        selectionBar_ = ns::make<ui::ImageView>(cg::rectZero);
        addSubview(selectionBar_);
    }
    // Runs after the bar exists, so the bar is placed at the current index without animation.
    setSelectedIndex(selectedIndex_);
    selectionBar_->setImage(skinImageWithWidthCenterStretchNamed("navigationbar_floating_bar.png"));
}

void LZImageSegmentedControl::setSelectedIndex(std::int32_t index) {
    // Negative indexes are ignored; there is no upper bound check here.
    if (index < 0) return;
    selectedIndex_ = index;
    updateViewWithCurrentIndexAnimated(false);
}

void LZImageSegmentedControl::setButtonWidth(double width) {
    // An unchanged width returns early; any other width rebuilds the layout and places the bar
    // again.
    if (width == buttonWidth_) return;
    buttonWidth_ = width;
    reloadUIElements();
    setSelectedIndex(selectedIndex_);
}

void LZImageSegmentedControl::setSliderWidth(double width) {
    if (width == sliderWidth_) return;
    sliderWidth_ = width;
    reloadUIElements();
    setSelectedIndex(selectedIndex_);
}

void LZImageSegmentedControl::selectItemAtIndex(std::int64_t index, bool animated) {
    // Out-of-range indexes are ignored; in-range ones notify the delegate, unlike
    // setSelectedIndex.
    if (index < 0 || index >= static_cast<std::int64_t>(itemImages_.size())) return;
    pressedButtonAtIndex(index, animated);
}

// Does no range check of its own; selectItemAtIndex checks before calling it.
void LZImageSegmentedControl::pressedButtonAtIndex(std::int64_t index, bool animatedChange) {
    NS_ASSERT_MAIN_THREAD();
    selectedIndex_ = static_cast<std::int32_t>(index);
    updateViewWithCurrentIndexAnimated(animatedChange);
    if (auto delegate = delegate_.lock()) delegate->onSegmentChanged(*this);
}

void LZImageSegmentedControl::onSegmentChanged(const ns::Id& sender) {
    // The index is the button's tag minus kButtonTagBase.
    if (auto* button = dynamic_cast<ui::View*>(sender.get())) {
        selectItemAtIndex(button->tag() - kButtonTagBase, true);
    }
}

void LZImageSegmentedControl::updateViewWithCurrentIndexAnimated(bool animated) {
    if (!selectionBar_) return;
    // Centres the bar under the selected button: with buttonWidth 80, sliderWidth 40 and index 2,
    // x = 20 + 160 = 180.
    const double x = (buttonWidth() - sliderWidth()) * 0.5 + selectedIndex_ * buttonWidth();
    const cg::Rect frame{{x, kBarY}, {sliderWidth(), kBarHeight}};
    if (!animated) {
        selectionBar_->setFrame(frame);
        return;
    }
    // The block captures its own reference, so the bar stays alive for the whole animation.
    const ns::Ref<ui::ImageView> bar = selectionBar_;
    ui::ViewAnimation::animate(kBarAnimationSeconds, 0, ui::ViewAnimationOptionCurveEaseOut,
                               [bar, frame] { bar->setFrame(frame); });
}

// The title is parsed as a leading integer. Text that does not start with a number leaves count at
// 0 and clears the badge. "150" shows "99+", and "5" is shown as given. For "12abc" only 12 is
// parsed, but the whole string is shown.
void LZImageSegmentedControl::setTitleForSegmentAtIndex(const std::string& title, std::int64_t index) {
    const ns::Ref<ui::Button> button = ns::cast<ui::Button>(viewWithTag(kButtonTagBase + index));
    if (!button) return;
    const ns::Ref<LZBadgeView> badge = badgeOf(*button);
    if (!badge) return;
    std::int64_t count = 0;
    std::from_chars(title.data(), title.data() + title.size(), count);
    if (count >= 100) {
        badge->setBadgeValue(std::string("99+"));
    } else if (count != 0) {
        badge->setBadgeValue(title);
    } else {
        badge->setBadgeValue(std::nullopt);
    }
}

// The index is recorded in imageOnlyIndexes_. The dot form uses "new_dot.png", moved 7 points
// right and 2 down within the badge area; otherwise the text badge image is restored and lifted as
// it was at creation.
void LZImageSegmentedControl::setBadgeDisplayImageOnlyWhenHasBadge(bool imageOnly, std::int64_t index) {
    imageOnlyIndexes_.insert(index);
    const ns::Ref<ui::Button> button = ns::cast<ui::Button>(viewWithTag(kButtonTagBase + index));
    const ns::Ref<LZBadgeView> badge = button ? badgeOf(*button) : nullptr;
    if (!badge) return;
    cg::Rect area = badgeArea(*button);
    if (imageOnly) {
        badge->badgeImageView()->setImage(skinImageWithWidthCenterStretchNamed("new_dot.png"));
        area.origin.x += 7;
        area.origin.y += 2;
        badge->setFrame(area);
    } else {
        badge->badgeImageView()->setImage(skinImageWithWidthCenterStretchNamed("text_new_badge.png"));
        badge->setFrame(raised(area));
    }
    badge->setDisplayImageOnlyWhenHasBadge(imageOnly);
}
