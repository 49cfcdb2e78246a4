#pragma once

// A person's row of an order's time line (the receiver at the top, the sender at the bottom):
// avatar, name, phone and address, with its piece of the line that runs through the rows' icons.
// A text longer than the bound shows, and is measured by, its start only (shownText), from the
// service or the table alike.

#include <optional>
#include <string>

#include "courier/model/KQUser.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZContentImageView.h"
#include "ui/LZTableViewCell.h"

class KQPeopleDetailTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQPeopleDetailTableViewCell, LZTableViewCell)
public:
    KQPeopleDetailTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                const ns::Id& userInfo = {});

    const ns::Ref<KQUser>& user() const { return user_; }
    void setUser(ns::Ref<KQUser> user);
    // The line reaches up to the row above (down to the icon only), or down to the row below.
    bool isNeedTopLine() const { return isNeedTopLine_; }
    void setIsNeedTopLine(bool need);
    bool isNeedBottomLine() const { return isNeedBottomLine_; }
    void setIsNeedBottomLine(bool need);

    // The address's measured height + 50.
    static double heightForUser(const ns::Ref<KQUser>& user);

    void layoutSubviews() override;

    const ns::Ref<LZContentImageView>& icon() const { return icon_; }
    const ns::Ref<ui::Label>& titleLabel() const { return titleLabel_; }
    const ns::Ref<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const ns::Ref<ui::Label>& addressLabel() const { return addressLabel_; }
    const ns::Ref<ui::ImageView>& verticalImageView() const { return verticalImageView_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

private:
    ns::Ref<KQUser> user_;
    bool isNeedTopLine_ = false;
    bool isNeedBottomLine_ = false;
    ns::Ref<LZContentImageView> icon_;
    ns::Ref<ui::Label> titleLabel_;
    ns::Ref<ui::Label> phoneLabel_;
    ns::Ref<ui::Label> addressLabel_;
    ns::Ref<ui::ImageView> verticalImageView_;
    ns::Ref<ui::ImageView> seperatorLine_;
};
