/*
 * Lays out the report's score panel: the "答对" tip at the top left, the right count in large type
 * under it, and the question count at the bottom right. Each setter rewrites its label and places
 * it again against this view's current size.
 */
#include "exam/KVNExamResultHeaderView.h"

#include "exam/KVNExamSizes.h"
#include "exam/KVNReportLayout.h"
#include "foundation/Localization.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

namespace {

// Font size goes through examSize, so it grows with the larger layouts.
ns::Ref<ui::Label> whiteLabel(double fontSize, double alpha) {
    auto label = ns::make<ui::Label>();
    label->setTextColor(ui::Color::colorWithWhite(1, alpha));
    label->setFont(ui::Font::systemFontOfSize(examSize(fontSize)));
    return label;
}

}  // namespace

KVNExamResultHeaderView::KVNExamResultHeaderView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    tipsLabel_ = whiteLabel(14, 0.62);
    tipsLabel_->setText(localizedString("答对", ""));
    tipsLabel_->sizeToFit();
    setLeft(*tipsLabel_, examSize(23));
    setTop(*tipsLabel_, examSize(26));
    addSubview(tipsLabel_);
    scoreLabel_ = whiteLabel(57, 1);
    // rightNum_ is still 0 here, so the panel reads "0" until setRightNum.
    scoreLabel_->setText(std::to_string(rightNum_));
    scoreLabel_->sizeToFit();
    setCenterX(*scoreLabel_, width(*this) / 2 - 30);
    setTop(*scoreLabel_, bottom(*tipsLabel_) + kReportScoreGap);
    addSubview(scoreLabel_);
    questionTipsLabel_ = whiteLabel(14, 0.62);
    addSubview(questionTipsLabel_);
    placeQuestionTips();
}

void KVNExamResultHeaderView::setRightNum(std::uint64_t rightNum) {
    rightNum_ = rightNum;
    scoreLabel_->setText(std::to_string(rightNum_));
    scoreLabel_->sizeToFit();
    setCenterX(*scoreLabel_, width(*this) / 2);
    setTop(*scoreLabel_, bottom(*tipsLabel_) + kReportScoreGap);
}

void KVNExamResultHeaderView::setTotalNum(std::uint64_t totalNum) {
    totalNum_ = totalNum;
    placeQuestionTips();
}

void KVNExamResultHeaderView::placeQuestionTips() {
    // With 20 questions the text reads "道 / 20道"; before setTotalNum it shows 0.
    questionTipsLabel_->setText(localizedString("道 / ", "") + std::to_string(totalNum_) + localizedString("道", ""));
    questionTipsLabel_->sizeToFit();
    // Anchored by its right and bottom edges, so a wider text grows leftwards, 23 scaled points in
    // from the corner.
    setRight(*questionTipsLabel_, width(*this) - examSize(23));
    setBottom(*questionTipsLabel_, height(*this) - examSize(26));
}
