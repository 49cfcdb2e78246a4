/*
 * Builds a catalogue section cell whose subviews are made once in setupViews, then filled by
 * setData and positioned by layoutSubviews. setData keeps the row dictionary, writes the title and
 * the "answered/total" counter, and sets the progress bar's width and the lit rating icons from
 * the counts. layoutSubviews only moves views, so the bar's width comes from setData alone, using
 * the cell's width at that moment. The edit button hands the stored row to the handler the table
 * set.
 */
#include "exam/KVNHomeTableViewCell.h"

#include <fmt/format.h>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNExpandArrow.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

constexpr const char* kLitIcon = "ico_tebri_list_color.png";
constexpr const char* kUnlitIcon = "ico_tebri_list_gray.png";

ns::Ref<ui::ImageView> imageViewSizedToFit(const char* name) {
    auto view = ns::make<ui::ImageView>(skinImageNamed(name));
    view->sizeToFit();
    return view;
}

ns::Ref<ui::Label> homeCellLabel(const ns::Ref<ui::Color>& color, double fontSize) {
    auto label = ns::make<ui::Label>();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(color);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    return label;
}

}  // namespace

KVNHomeTableViewCell::KVNHomeTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : ui::ExpandableTableViewCell(style, std::move(reuseIdentifier)) {
    setupViews();
}

void KVNHomeTableViewCell::setupViews() {
    const ns::Ref<ui::View>& content = contentView();
    arrowImageView_ = imageViewSizedToFit("btn_expand_list_normal.png");
    content->addSubview(arrowImageView_);
    nameLabel_ = homeCellLabel(ui::Color::blackColor(), examSize(17));
    content->addSubview(nameLabel_);
    numberLabel_ = homeCellLabel(skinColorForKey("KVNHomeNumberTextColor"), examSize(10));
    content->addSubview(numberLabel_);
    editView_ = imageViewSizedToFit("btn_write_list_normal.png");
    content->addSubview(editView_);
    editButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button is a fixed 150-wide transparent hit area over the edit sign; layoutSubviews moves
    // both together.
    editButton_->setFrame(cg::makeRect(0, 0, 150, examSize(40)));
    editButton_->addTarget(ns::retained(this), &KVNHomeTableViewCell::doTest, ui::ControlEventTouchUpInside, "doTest:");
    content->addSubview(editButton_);
    auto bar = skinImageNamed("bg_progress_list.png");
    progressImageView_ = ns::make<ui::ImageView>(bar ? stretchableImageByCenter(*bar) : nullptr);
    progressImageView_->sizeToFit();
    content->addSubview(progressImageView_);
    for (auto& icon : iconImages_) {
        icon = imageViewSizedToFit(kUnlitIcon);
        content->addSubview(icon);
    }
}

int KVNHomeTableViewCell::litRatingIcons(std::int64_t correct, std::int64_t total) {
    // No questions, or a negative total, lights nothing.
    if (total <= 0) return 0;
    // The ratio is taken in single precision and compared in double, so 1/5 lands just above 0.2.
    const double ratio = static_cast<float>(correct) / static_cast<float>(total);
    if (ratio > 0 && ratio < 0.2) return 1;
    if (ratio > 0.2 && ratio < 0.4) return 2;
    if (ratio > 0.4 && ratio < 0.6) return 3;
    if (ratio > 0.6 && ratio < 0.8) return 4;
    // Worked: 3 of 5 gives 0.6f, slightly above 0.6 as a double, and lights 4; 4 of 5 lights 5; a
    // ratio of 0 or below falls through to 0.
    if (ratio > 0.8) return 5;
    return 0;
}

void KVNHomeTableViewCell::showRating(int lit) {
    for (int i = 0; i < static_cast<int>(iconImages_.size()); ++i) {
        // The first lit icons from the left take the coloured image and the rest the grey one; lit
        // 0 greys them all.
        iconImages_[i]->setImage(skinImageNamed(i < lit ? kLitIcon : kUnlitIcon));
    }
}

void KVNHomeTableViewCell::setData(const ns::Ref<ns::Dictionary>& data) {
    data_ = data;
    const ns::Id title = lz_objectForKey(data, KVNCatalogRowTitleKey);
    // Any title object is shown through its description; a missing one clears the label.
    nameLabel_->setText(title ? std::optional<std::string>(title->description()) : std::nullopt);
    nameLabel_->sizeToFit();

    const std::int64_t correct = lz_integerForKey(data, KVNCorrectNumberKey);
    const std::int64_t answered = lz_integerForKey(data, KVNAnsweredNumberKey);
    const std::int64_t total = lz_integerForKey(data, KVNTotalNumberKey);
    numberLabel_->setText(fmt::format("{}/{}", answered, total));
    numberLabel_->sizeToFit();

    // Returns before setNeedsLayout, so a row without questions keeps the positions of the last
    // layout.
    if (total <= 0) {
        setWidth(*progressImageView_, 0);
        showRating(0);
        return;
    }
    const double track = width(*this) - 2 * examSize(20) - width(*numberLabel_) - examSize(10);
    // If examSize returned its argument, a 320-wide cell with a 30-wide counter gives a track of
    // 320 - 40 - 30 - 10 = 240, and 10 of 40 answered makes the bar 60 wide.
    setWidth(*progressImageView_, static_cast<double>(answered) * track / static_cast<double>(total));
    showRating(litRatingIcons(correct, total));
    setNeedsLayout();
}

void KVNHomeTableViewCell::doTest(const ns::Id&) {
    // Sends the stored row, which is null until setData runs; without a handler the tap does
    // nothing.
    if (clickEditBlock_) clickEditBlock_(data_);
}

void KVNHomeTableViewCell::accessoryViewAnimation() {
    turnExpandArrow(*this, arrowImageView_);
}

void KVNHomeTableViewCell::layoutSubviews() {
    ui::ExpandableTableViewCell::layoutSubviews();
    setLeft(*arrowImageView_, 2);
    setTop(*arrowImageView_, 4);
    setTop(*nameLabel_, 19);
    setLeft(*nameLabel_, right(*arrowImageView_) + 2);
    for (ui::View* view : {static_cast<ui::View*>(editView_.get()), static_cast<ui::View*>(editButton_.get())}) {
        setLeft(*view, right(*nameLabel_) + 4);
        setTop(*view, top(*arrowImageView_) + 2);
    }
    // The bar hangs examSize(16) above the cell's bottom, and the counter follows it on the same
    // bottom line.
    setLeft(*progressImageView_, examSize(20));
    setBottom(*progressImageView_, height(*this) - examSize(16));
    setLeft(*numberLabel_, right(*progressImageView_) + examSize(10));
    setBottom(*numberLabel_, bottom(*progressImageView_));
    // Icons go right to left from examSize(10) inside the right edge, each ending one point left
    // of the previous icon's left edge; the +1 here cancels the -1 for the first icon.
    double nextLeft = width(*this) - examSize(10) + 1;
    for (auto icon = iconImages_.rbegin(); icon != iconImages_.rend(); ++icon) {
        setRight(**icon, nextLeft - 1);
        // All icons share the edit button's vertical centre, whose top sits 2 points below the
        // arrow's.
        setCenterY(**icon, centerY(*editButton_));
        nextLeft = left(**icon);
    }
}
