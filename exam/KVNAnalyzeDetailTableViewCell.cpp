/*
 * Shows one sub-row of the data report. The constructor makes two labels, `setData` fills them
 * from a catalogue sub-row merged with its counts, and `layoutSubviews` places them: the title at
 * the left, centred vertically, and the accuracy at the right edge, sharing the title's bottom.
 * `setData` marks the cell for layout, so a reused cell has its labels placed again for the new
 * texts.
 */
#include "exam/KVNAnalyzeDetailTableViewCell.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamLabel.h"
#include "exam/KVNExamSizes.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KVNAnalyzeDetailTableViewCell::KVNAnalyzeDetailTableViewCell(ui::TableViewCellStyle style,
                                                             std::optional<std::string> reuseIdentifier)
    : ui::ExpandableTableViewCell(style, std::move(reuseIdentifier)) {
    nameLabel_ = makeExamLabel(ui::Color::blackColor(), examSize(17));
    contentView()->addSubview(nameLabel_);
    numberLabel_ = makeExamLabel(skinColorForKey("KVNHomeNumberTextColor"), examSize(14));
    contentView()->addSubview(numberLabel_);
}

std::int64_t KVNAnalyzeDetailTableViewCell::accuracyPercent(std::int64_t correct, std::int64_t total) {
    // A zero or negative total returns 0 before any division, so a kind with no questions shows
    // 正确率0%.
    if (total <= 0) return 0;
    // In whole numbers, so that 29 of 100 show 29 where a floating-point quotient lands a hair
    // below; wide enough that no count overflows.
    __extension__ typedef __int128 WideInteger;
    // Integer division truncates: 3 right of 4 gives 300 / 4 = 75, and 2 of 3 gives 200 / 3 = 66,
    // never 67.
    const WideInteger percent = static_cast<WideInteger>(correct) * 100 / total;
    // The clamp brings the quotient back into int64. For example, a correct count near the int64
    // maximum with a total of 1 gives a quotient 100 times too large, so the maximum is returned.
    return static_cast<std::int64_t>(std::clamp<WideInteger>(percent, std::numeric_limits<std::int64_t>::min(),
                                                             std::numeric_limits<std::int64_t>::max()));
}

void KVNAnalyzeDetailTableViewCell::setData(const ns::Ref<ns::Dictionary>& data) {
    data_ = data;
    nameLabel_->setText(lz_stringForKey(data, KVNCatalogRowTitleKey));
    nameLabel_->sizeToFit();
    // Both counts come from the same merged dictionary that gave the title, so they belong to the
    // same kind or level.
    const std::int64_t percent =
        accuracyPercent(lz_integerForKey(data, KVNCorrectNumberKey), lz_integerForKey(data, KVNTotalNumberKey));
    numberLabel_->setText(fmt::format("正确率{}%", percent));
    numberLabel_->sizeToFit();
    setNeedsLayout();
}

void KVNAnalyzeDetailTableViewCell::layoutSubviews() {
    ui::ExpandableTableViewCell::layoutSubviews();
    setLeft(*nameLabel_, examSize(19));
    setCenterY(*nameLabel_, height(*this) / 2);
    setRight(*numberLabel_, width(*this) - examSize(10));
    setBottom(*numberLabel_, bottom(*nameLabel_));
}
