/*
 * Builds the bar's two white labels once and places each when its text is set. The title's frame
 * is computed from the index label's left edge, so `setTitle` uses wherever `setIndexTitle` last
 * put that label.
 */
#include "exam/KVNExamTitleView.h"

#include "exam/KVNExamSizes.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KVNExamTitleView::KVNExamTitleView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    contentLabel_ = ns::make<ui::Label>();
    contentLabel_->setTextColor(ui::Color::whiteColor());
    contentLabel_->setFont(ui::Font::systemFontOfSize(examSize(14)));
    contentLabel_->setNumberOfLines(2);
    addSubview(contentLabel_);
    indexLabel_ = ns::make<ui::Label>();
    indexLabel_->setTextColor(ui::Color::whiteColor());
    indexLabel_->setFont(ui::Font::systemFontOfSize(examSize(14)));
    addSubview(indexLabel_);
}

void KVNExamTitleView::setIndexTitle(std::optional<std::string> indexTitle) {
    indexTitle_ = std::move(indexTitle);
    indexLabel_->setText(indexTitle_);
    indexLabel_->sizeToFit();
    // Placement reads the view's current height and width, so the frame must already be final when
    // the index is set.
    setCenterY(*indexLabel_, height(*this) / 2);
    setRight(*indexLabel_, width(*this) - examSize(22));
}

void KVNExamTitleView::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    const double margin = examSize(23);
    // The title is inset by the margin on both sides of the room left of the index. With margin 23
    // and the index label's left edge at 300, the width is 300 − 46 = 254, so the title spans 23
    // to 277. On the larger phones the margin is floor(23 × 1.15) = 26.
    contentLabel_->setFrame({{margin, 0}, {left(*indexLabel_) - 2 * margin, height(*this)}});
    contentLabel_->setText(title_);
}
