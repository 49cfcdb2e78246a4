/*
 * Shows one section row of the data report. The constructor makes the expand arrow and two labels,
 * `setData` fills the labels from a catalogue header row merged with its section's counts, and
 * `layoutSubviews` places them left to right. The arrow's turn on expand and collapse goes through
 * the shared `turnExpandArrow` helper.
 */
#include "exam/KVNAnalyzeTableViewCell.h"

#include <fmt/format.h>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamLabel.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNExpandArrow.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

KVNAnalyzeTableViewCell::KVNAnalyzeTableViewCell(ui::TableViewCellStyle style,
                                                 std::optional<std::string> reuseIdentifier)
    : ui::ExpandableTableViewCell(style, std::move(reuseIdentifier)) {
    // The arrow keeps the size of its skin image, and the name's left edge in `layoutSubviews` is
    // derived from it.
    arrowImageView_ = ns::make<ui::ImageView>(skinImageNamed("btn_expand_list_normal.png"));
    arrowImageView_->sizeToFit();
    contentView()->addSubview(arrowImageView_);
    nameLabel_ = makeExamLabel(ui::Color::blackColor(), examSize(17));
    contentView()->addSubview(nameLabel_);
    numberLabel_ = makeExamLabel(skinColorForKey("KVNHomeNumberTextColor"), examSize(14));
    contentView()->addSubview(numberLabel_);
}

void KVNAnalyzeTableViewCell::setData(const ns::Ref<ns::Dictionary>& data) {
    data_ = data;
    nameLabel_->setText(lz_stringForKey(data, KVNCatalogRowTitleKey));
    nameLabel_->sizeToFit();
    // The counts are read as text and printed as given: a total of 30 and 12 right answers print
    // 共30道/答对12道.
    numberLabel_->setText(fmt::format("共{}道/答对{}道", lz_stringForKey(data, KVNTotalNumberKey).value_or("0"),
                                      lz_stringForKey(data, KVNCorrectNumberKey).value_or("0")));
    numberLabel_->sizeToFit();
    setNeedsLayout();
}

void KVNAnalyzeTableViewCell::accessoryViewAnimation() {
    turnExpandArrow(*this, arrowImageView_);
}

void KVNAnalyzeTableViewCell::layoutSubviews() {
    ui::ExpandableTableViewCell::layoutSubviews();
    const double cellHeight = height(*this);
    setLeft(*arrowImageView_, examSize(2));
    setCenterY(*arrowImageView_, cellHeight / 2);
    // The name follows the arrow's right edge, so the arrow has to be placed before it.
    setLeft(*nameLabel_, right(*arrowImageView_) + examSize(2));
    setCenterY(*nameLabel_, cellHeight / 2);
    // The counts are right-aligned 10 units in from the cell's edge and share the name's bottom,
    // so the 17-point and 14-point texts end on one line.
    setRight(*numberLabel_, width(*this) - examSize(10));
    setBottom(*numberLabel_, bottom(*nameLabel_));
}
