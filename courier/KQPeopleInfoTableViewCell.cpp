/*
 * Shows one stored address as a table row. setUser fills the three labels and picks the sender or
 * receiver mark, then asks for layout. layoutSubviews places everything from the title outward,
 * measuring the address again through addressHeight, which heightForUser also uses, so height and
 * frame come from one measurement. The list subclasses run this layout first and then call
 * layoutAsListRow, which moves the views into the lists' arrangement and swaps the side mark for
 * the address icon.
 */
#include "courier/KQPeopleInfoTableViewCell.h"

#include "courier/KQCourierRow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "ui/ImageSkin.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kPeopleLeft = 15;
constexpr double kPeopleTop = 10;
constexpr double kPeopleGap = 5;
constexpr double kIdIconGap = 10;
constexpr double kAddressRightGap = 10;
constexpr double kListIconLeft = 10;
constexpr double kListIconTop = 12;
constexpr const char* kPeopleTextColor = "CommonMainTitleTextColor";

double screenWidth() {
    return ui::Application::sharedApplication()->screenSize().width;
}

// The width the row's address is measured in: the screen less the row's margins.
double baseAddressWidth() {
    // Example: a 320-point-wide screen gives 267 points.
    return screenWidth() - 15 - 38;
}

}  // namespace

KQPeopleInfoTableViewCell::KQPeopleInfoTableViewCell(ui::TableViewCellStyle style,
                                                     std::optional<std::string> reuseIdentifier, const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::whiteColor());
    // The name is set larger (15) than the phone and address (13).
    titleLabel_ = courierRowLabel(15, kPeopleTextColor);
    phoneLabel_ = courierRowLabel(kAddressFontSize, kPeopleTextColor);
    addressLabel_ = courierRowLabel(kAddressFontSize, kPeopleTextColor);
    addressLabel_->setNumberOfLines(3);
    icon_ = ns::make<ui::ImageView>(skinImageNamed("address_icon.png"));
    icon_->sizeToFit();
    // Hidden until layoutAsListRow shows it; only the list rows use it.
    icon_->setHidden(true);
    idIcon_ = ns::make<ui::ImageView>();
    arrowImageView_ = courierRowArrow();
    seperatorLine_ = courierRowLine();
    // All seven views go into the content view, never into the cell itself.
    for (const ns::Ref<ui::View>& view :
         {ns::Ref<ui::View>(titleLabel_), ns::Ref<ui::View>(idIcon_), ns::Ref<ui::View>(phoneLabel_),
          ns::Ref<ui::View>(addressLabel_), ns::Ref<ui::View>(icon_), ns::Ref<ui::View>(arrowImageView_),
          ns::Ref<ui::View>(seperatorLine_)}) {
        contentView()->addSubview(view);
    }
}

double KQPeopleInfoTableViewCell::addressHeight(const ns::Ref<KQUser>& user, double width) {
    // A null user or absent address is measured as an empty string.
    const std::string address = user ? shownText(user->address().value_or("")) : "";
    return ui::sizeWithFont(address, *ui::Font::systemFontOfSize(kAddressFontSize), {width, 1000},
                            ui::LineBreakMode::WordWrap)
        .height;
}

double KQPeopleInfoTableViewCell::heightForUser(const ns::Ref<KQUser>& user) {
    // Example: a 32-point address gives a 82-point row.
    return addressHeight(user, baseAddressWidth()) + 35 + 15;
}

void KQPeopleInfoTableViewCell::setUser(ns::Ref<KQUser> user) {
    user_ = std::move(user);
    titleLabel_->setText(user_ ? shownOptionalText(user_->name()) : std::nullopt);
    titleLabel_->sizeToFit();
    phoneLabel_->setText(user_ ? shownOptionalText(user_->phoneNumber()) : std::nullopt);
    phoneLabel_->sizeToFit();
    addressLabel_->setText(user_ ? shownOptionalText(user_->address()) : std::nullopt);
    addressLabel_->sizeToFit();
    // A null user, or one that is not a sender, gets the receiver mark.
    idIcon_->setImage(skinImageNamed(user_ && user_->isSender() ? "send_info.png" : "receive_info.png"));
    idIcon_->sizeToFit();
    setNeedsLayout();
}

void KQPeopleInfoTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    const cg::Size row = bounds().size;
    setLeft(*titleLabel_, kPeopleLeft);
    setTop(*titleLabel_, kPeopleTop);
    setLeft(*idIcon_, right(*titleLabel_) + kIdIconGap);
    setCenterY(*idIcon_, centerY(*titleLabel_));
    // The arrow is placed first because the address's width ends 10 points before the arrow's left
    // edge.
    placeCourierRowArrow(*arrowImageView_, row);
    addressLabel_->setFrame(cg::makeRect(left(*titleLabel_), bottom(*titleLabel_) + kPeopleGap,
                                         left(*arrowImageView_) - kAddressRightGap - left(*titleLabel_),
                                         addressHeight(user_, baseAddressWidth())));
    setRight(*phoneLabel_, right(*addressLabel_));
    setCenterY(*phoneLabel_, centerY(*titleLabel_));
    placeCourierRowLine(*seperatorLine_, row);
}

// Runs only after the base layoutSubviews: it moves views the base already placed and keeps the
// address height set there.
void KQPeopleInfoTableViewCell::layoutAsListRow(double addressRight) {
    icon_->setHidden(false);
    setLeft(*icon_, kListIconLeft);
    setTop(*icon_, kListIconTop);
    idIcon_->setHidden(true);
    setTop(*titleLabel_, kPeopleTop);
    // The title follows the address icon in place of the side mark: 10 + icon width + 10.
    setLeft(*titleLabel_, right(*icon_) + kIdIconGap);
    setLeft(*addressLabel_, left(*titleLabel_));
    setTop(*addressLabel_, bottom(*titleLabel_) + kPeopleGap);
    setWidth(*addressLabel_, addressRight - left(*titleLabel_));
    setRight(*phoneLabel_, right(*addressLabel_));
    setCenterY(*phoneLabel_, centerY(*titleLabel_));
    placeCourierRowLine(*seperatorLine_, bounds().size);
}

double KQPeopleInfoTableViewCell::listRowAddressWidth() {
    // Example: a 320-point-wide screen measures addresses in 240 points.
    return screenWidth() - 55 - 25;
}
