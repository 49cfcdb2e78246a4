#pragma once

// One address as a row: the name with the sender or receiver mark beside it, the phone number at
// the right, the address below on up to three lines, an arrow and a rule. A text longer than a
// row's bound shows, and is measured by, its start only (shownText): an address may come from the
// service in any size. The address lists' rows derive from it and lay it out their own way.

#include <optional>
#include <string>

#include "courier/model/KQUser.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZTableViewCell.h"

class KQPeopleInfoTableViewCell : public LZTableViewCell {
    NS_OBJECT(KQPeopleInfoTableViewCell, LZTableViewCell)
public:
    KQPeopleInfoTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                              const ns::Id& userInfo = {});

    // The address's height (within the screen width less 53) plus 50.
    static double heightForUser(const ns::Ref<KQUser>& user);

    const ns::Ref<KQUser>& user() const { return user_; }
    // Fills the name, phone and address, each sized to its text, and the side mark.
    void setUser(ns::Ref<KQUser> user);

    const ns::Ref<ui::Label>& titleLabel() const { return titleLabel_; }
    const ns::Ref<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const ns::Ref<ui::Label>& addressLabel() const { return addressLabel_; }
    const ns::Ref<ui::ImageView>& icon() const { return icon_; }
    const ns::Ref<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    const ns::Ref<ui::ImageView>& idIcon() const { return idIcon_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

    void layoutSubviews() override;

protected:
    static constexpr double kAddressFontSize = 13;
    // The height of the address laid out on several lines within the width.
    static double addressHeight(const ns::Ref<KQUser>& user, double width);
    // The address lists' look, after this row's layout: the address icon in front of the name in
    // place of the side mark, the address below the name up to `addressRight` (keeping its
    // height), the phone number aligned with the address's right edge.
    void layoutAsListRow(double addressRight);
    // The width the address lists measure an address in: the screen less 80.
    static double listRowAddressWidth();

private:
    ns::Ref<KQUser> user_;
    ns::Ref<ui::Label> titleLabel_;
    ns::Ref<ui::Label> phoneLabel_;
    ns::Ref<ui::Label> addressLabel_;
    ns::Ref<ui::ImageView> icon_;
    ns::Ref<ui::ImageView> arrowImageView_;
    ns::Ref<ui::ImageView> idIcon_;
    ns::Ref<ui::ImageView> seperatorLine_;
};
