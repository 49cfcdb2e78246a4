#pragma once

// A row of the notification centre: the direction sign and the company over the message; a read
// notification in the quieter colour with its sign at half strength.

#include <optional>
#include <string>

#include "courier/model/KQNotification.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZTableViewCell.h"

class KQNotificationListTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQNotificationListTableViewCell, LZTableViewCell)
public:
    KQNotificationListTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                    const ns::Id& userInfo = {});

    // The notification shown.
    const ns::Ref<KQNotification>& routeInfo() const { return routeInfo_; }
    void setRouteInfo(ns::Ref<KQNotification> notification);
    // The read or unread look of the notification shown.
    void configUI();
    // A flag of the row's own, apart from the notification's: the look follows the notification.
    bool hasRead() const { return hasRead_; }
    void setHasRead(bool hasRead) { hasRead_ = hasRead; }

    // The message's measured height + 58.
    static double heightForRouteInfo(const ns::Ref<KQNotification>& notification);

    void layoutSubviews() override;

    const ns::Ref<ui::ImageView>& icon() const { return icon_; }
    const ns::Ref<ui::Label>& titleLabel() const { return titleLabel_; }
    const ns::Ref<ui::Label>& timeLabel() const { return timeLabel_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

private:
    ns::Ref<KQNotification> routeInfo_;
    ns::Ref<ui::ImageView> icon_;
    ns::Ref<ui::Label> titleLabel_;
    ns::Ref<ui::Label> timeLabel_;
    ns::Ref<ui::ImageView> seperatorLine_;
    bool hasRead_ = false;
};
