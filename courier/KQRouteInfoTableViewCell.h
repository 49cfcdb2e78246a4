#pragma once

// A route step's row of an order's time line: the step's message and time beside its node on the
// line. The current step's node and texts take the colour of the order's direction. A message or
// time longer than the bound shows, and is measured by, its start only (shownText).

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZTableViewCell.h"

class KQRouteInfoTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQRouteInfoTableViewCell, LZTableViewCell)
public:
    KQRouteInfoTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                             const ns::Id& userInfo = {});

    // The step {"message", "time"}.
    const ns::Ref<ns::Dictionary>& routeInfo() const { return routeInfo_; }
    void setRouteInfo(ns::Ref<ns::Dictionary> routeInfo);
    // Set before the current-node flag, which applies the direction's look.
    bool isSend() const { return isSend_; }
    void setIsSend(bool isSend) { isSend_ = isSend; }
    bool isCurrentNode() const { return isCurrentNode_; }
    void setIsCurrentNode(bool isCurrent);
    bool isNeedTopLine() const { return isNeedTopLine_; }
    void setIsNeedTopLine(bool need);
    bool isNeedBottomLine() const { return isNeedBottomLine_; }
    void setIsNeedBottomLine(bool need);
    // The separator runs the whole width instead of starting under the texts.
    bool isSeperatorLineLeft() const { return isSeperatorLineLeft_; }
    void setIsSeperatorLineLeft(bool left);

    // The step's measured message + 50.
    static double heightForRouteInfo(const ns::Ref<ns::Dictionary>& routeInfo);

    void layoutSubviews() override;

    const ns::Ref<ui::ImageView>& icon() const { return icon_; }
    const ns::Ref<ui::Label>& titleLabel() const { return titleLabel_; }
    const ns::Ref<ui::Label>& timeLabel() const { return timeLabel_; }
    const ns::Ref<ui::ImageView>& verticalImageView() const { return verticalImageView_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

private:
    ns::Ref<ns::Dictionary> routeInfo_;
    bool isNeedTopLine_ = false;
    bool isNeedBottomLine_ = false;
    bool isCurrentNode_ = false;
    bool isSend_ = false;
    bool isSeperatorLineLeft_ = false;
    ns::Ref<ui::ImageView> icon_;
    ns::Ref<ui::Label> titleLabel_;
    ns::Ref<ui::Label> timeLabel_;
    ns::Ref<ui::ImageView> verticalImageView_;
    ns::Ref<ui::ImageView> seperatorLine_;
};
