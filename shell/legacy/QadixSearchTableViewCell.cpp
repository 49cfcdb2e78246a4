/*
 * Shows a pair of fixed pictures chosen by a number in the row's dictionary, as two buttons of 160
 * by 90 side by side that take no touches. setItem builds both image names from that number and
 * leaves the images as they were when it is out of range.
 */
#include "shell/legacy/QadixSearchTableViewCell.h"

#include "foundation/DictionaryTypeCast.h"
#include "ui/ImageSkin.h"

namespace {

constexpr double kSearchPictureWidth = 160;
constexpr double kSearchPictureHeight = 90;

ns::Ref<ui::Button> pictureButton(double left) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(cg::makeRect(left, 0, kSearchPictureWidth, kSearchPictureHeight));
    button->setUserInteractionEnabled(false);
    return button;
}

}  // namespace

QadixSearchTableViewCell::QadixSearchTableViewCell(ui::TableViewCellStyle style,
                                                   std::optional<std::string> reuseIdentifier, const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    leftButton_ = pictureButton(0);
    rightButton_ = pictureButton(kSearchPictureWidth);
    contentView()->addSubview(leftButton_);
    contentView()->addSubview(rightButton_);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void QadixSearchTableViewCell::setItem(const ns::Ref<ns::Dictionary>& item) {
    const std::int64_t number = lz_integerForKey(item, "num");
    if (number < 0 || number >= kImagePairCount) return;
    // For a "num" of 2 the images are left_2.png and right_2.png.
    const std::string suffix = "_" + std::to_string(number) + ".png";
    leftButton_->setImage(skinImageNamed("left" + suffix), ui::ControlStateNormal);
    rightButton_->setImage(skinImageNamed("right" + suffix), ui::ControlStateNormal);
}
