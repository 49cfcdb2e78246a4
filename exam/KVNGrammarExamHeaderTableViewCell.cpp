/*
 * Header row of a question: white title and index labels, each sized to its text when set. Both
 * are placed in `layoutSubviews`, so positions follow the cell's current size rather than its size
 * at construction.
 */
#include "exam/KVNGrammarExamHeaderTableViewCell.h"

#include "exam/KVNExamLabel.h"
#include "exam/KVNExamSizes.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KVNGrammarExamHeaderTableViewCell::KVNGrammarExamHeaderTableViewCell(ui::TableViewCellStyle style,
                                                                     std::optional<std::string> reuseIdentifier,
                                                                     const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    contentLabel_ = makeExamLabel(ui::Color::whiteColor(), examSize(14));
    contentView()->addSubview(contentLabel_);
    indexLabel_ = makeExamLabel(ui::Color::whiteColor(), examSize(14));
    contentView()->addSubview(indexLabel_);
}

void KVNGrammarExamHeaderTableViewCell::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    contentLabel_->setText(title_);
    contentLabel_->sizeToFit();
    // Placement is deferred to layout, which runs with the cell's final bounds.
    setNeedsLayout();
}

void KVNGrammarExamHeaderTableViewCell::setIndexTitle(std::optional<std::string> indexTitle) {
    indexTitle_ = std::move(indexTitle);
    indexLabel_->setText(indexTitle_);
    indexLabel_->sizeToFit();
    setNeedsLayout();
}

void KVNGrammarExamHeaderTableViewCell::layoutSubviews() {
    LZTableViewCell::layoutSubviews();
    // Insets are 23 on the left and 22 on the right; on the larger phones they become floor(26.45)
    // = 26 and floor(25.3) = 25.
    setLeft(*contentLabel_, examSize(23));
    setCenterY(*contentLabel_, height(*this) / 2);
    setRight(*indexLabel_, width(*this) - examSize(22));
    // The index is centred on the title rather than the cell, which relies on the title having
    // been placed just above.
    setCenterY(*indexLabel_, centerY(*contentLabel_));
}
