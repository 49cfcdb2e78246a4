#pragma once

// A count or a short text on a stretchable badge image. The badge takes the size of its text
// between a minimum and a maximum, sits where its alignments put it inside the view, hides itself
// while there is nothing to show, and can show the bare image as a small dot instead of the text.
// Every change of the label's text, font or colour lays the badge out again.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class LZBadgeView : public ui::View {
    NS_OBJECT(LZBadgeView, ui::View)
public:
    // Alignments: 0 centres the badge, 1 puts it at the left or top, 2 at the right or bottom; any
    // other value leaves it where the text is.
    static constexpr std::int64_t kAlignCenter = 0;
    static constexpr std::int64_t kAlignLeading = 1;
    static constexpr std::int64_t kAlignTrailing = 2;
    static constexpr double kImageOnlySide = 10;

    explicit LZBadgeView(const cg::Rect& frame = cg::rectZero);

    // A ready "NEW" badge sized to its text.
    static ns::Ref<LZBadgeView> badgeView();

    const ns::Ref<ui::ImageView>& badgeImageView() const { return badgeImageView_; }
    const ns::Ref<ui::Label>& badgeLabel() const { return badgeLabel_; }

    cg::Size minimumBadgeSize() const { return minimumBadgeSize_; }
    void setMinimumBadgeSize(cg::Size size);
    cg::Size maximumBadgeSize() const { return maximumBadgeSize_; }
    void setMaximumBadgeSize(cg::Size size);
    cg::EdgeInsets badgeLabelEdgeInsets() const { return badgeLabelEdgeInsets_; }
    void setBadgeLabelEdgeInsets(cg::EdgeInsets insets);
    std::int64_t horizontalAlignment() const { return horizontalAlignment_; }
    void setHorizontalAlignment(std::int64_t alignment);
    std::int64_t verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(std::int64_t alignment);
    bool hidesWhenNoBadge() const { return hidesWhenNoBadge_; }
    void setHidesWhenNoBadge(bool hides);
    bool isDisplayImageOnlyWhenHasBadge() const { return displayImageOnlyWhenHasBadge_; }
    void setDisplayImageOnlyWhenHasBadge(bool imageOnly);

    std::optional<std::string> badgeValue() const { return badgeLabel_->text(); }
    void setBadgeValue(std::optional<std::string> value);
    // The text's leading integer, 0 without one.
    std::int64_t badgeNumber() const;
    // 0 clears the text.
    void setBadgeNumber(std::int64_t number);

    void layoutSubviews() override;
    // The label's size grown by the insets, held between the minimum and maximum sizes.
    cg::Size sizeThatFits(const cg::Size& size) const override;

private:
    // Called by the label whenever it redraws; lays out again when its text, font or colour moved.
    void labelDidChange();
    cg::Size boundedSize(cg::Size size) const;

    ns::Ref<ui::ImageView> badgeImageView_;
    ns::Ref<ui::Label> badgeLabel_;
    cg::Size minimumBadgeSize_;
    cg::Size maximumBadgeSize_;
    cg::EdgeInsets badgeLabelEdgeInsets_;
    std::int64_t horizontalAlignment_ = kAlignCenter;
    std::int64_t verticalAlignment_ = kAlignCenter;
    bool hidesWhenNoBadge_ = true;
    bool displayImageOnlyWhenHasBadge_ = false;
    // What the label showed at the last layout, to tell a change of it from a plain redraw.
    std::optional<std::string> seenText_;
    ns::Ref<ui::Font> seenFont_;
    ns::Ref<ui::Color> seenTextColor_;
};
