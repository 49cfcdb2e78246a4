/*
 * Lays out the data report's header. The constructor makes the labels with sample texts, plus two
 * vertical rules, and `placeViews` positions everything from the view's own width and height.
 * `setInfo` replaces the texts with the status's members, resizes each label to its text and calls
 * `placeViews` again. This is needed because the score's centre depends on whether a level is
 * shown, and each column depends on its labels' sizes. The three small columns centre on the
 * first, middle and last sixth of the width, with the rules at the thirds between them.
 */
#include "exam/KVNAnalyzeHeaderView.h"

#include <cmath>

#include "exam/KVNExamLabel.h"
#include "exam/KVNExamSizes.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// How far the score moves left of centre when a level is shown, leaving room for the level at its
// right.
constexpr double kAnalyzeScoreShiftForLevel = 30;

// A vertical rule taken from the skin image, at the image's own width but always `examSize(38)`
// tall.
ns::Ref<ui::ImageView> columnRule() {
    auto rule = ns::make<ui::ImageView>(skinImageNamed("pic_line_home.png"));
    rule->sizeToFit();
    setHeight(*rule, examSize(38));
    return rule;
}

// A figure above its caption, both centred on the column.
void placeColumn(ui::Label& figure, ui::Label& caption, double centreX, double bottomEdge) {
    // The caption is placed first because the figure's bottom is taken from the caption's top, 5
    // points above it.
    setCenterX(caption, centreX);
    setBottom(caption, bottomEdge);
    setCenterX(figure, centreX);
    setBottom(figure, top(caption) - 5);
}

// Resizing after each new text keeps the centring in `placeViews` right for the text actually
// shown.
void showText(ui::Label& label, std::optional<std::string> text) {
    label.setText(std::move(text));
    label.sizeToFit();
}

}  // namespace

KVNAnalyzeHeaderView::KVNAnalyzeHeaderView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    // Sample texts, shown until `setInfo` replaces them with the status's figures.
    tipsLabel_ = makeExamLabel(examDimWhite(), examSize(14), "预测分/等级");
    totalTipsLabel_ = makeExamLabel(examDimWhite(), examSize(14), "总分：699");
    scoreLabel_ = makeExamLabel(ui::Color::whiteColor(), examSize(57), "530");
    rankLabel_ = makeExamLabel(examDimWhite(), examSize(34), "C1");
    lineView_ = columnRule();
    lineView1_ = columnRule();
    averageTipsLabel_ = makeExamLabel(examDimWhite(), examSize(12), "练习天数");
    averageLabel_ = makeExamLabel(examDimWhite(), examSize(12), "90");
    beatTipsLabel_ = makeExamLabel(examDimWhite(), examSize(12), "答题量");
    beatLabel_ = makeExamLabel(examDimWhite(), examSize(12), "3230");
    correctTipsLabel_ = makeExamLabel(examDimWhite(), examSize(12), "正确率");
    correctLabel_ = makeExamLabel(examDimWhite(), examSize(12), "60%");
    for (const auto& view : std::initializer_list<ns::Ref<ui::View>>{
             tipsLabel_, totalTipsLabel_, scoreLabel_, rankLabel_, lineView_, lineView1_, averageTipsLabel_,
             averageLabel_, beatTipsLabel_, beatLabel_, correctTipsLabel_, correctLabel_}) {
        addSubview(view);
    }
    placeViews();
}

void KVNAnalyzeHeaderView::placeViews() {
    const double headerWidth = width(*this);
    const double headerHeight = height(*this);
    setLeft(*tipsLabel_, examSize(23));
    setTop(*tipsLabel_, examSize(26));
    setRight(*totalTipsLabel_, headerWidth - examSize(23));
    setTop(*totalTipsLabel_, examSize(26));

    // A rank text that is nil or empty counts as no level, so the score stays at the exact centre.
    const bool showsLevel = !rankLabel_->text().value_or("").empty();
    setCenterX(*scoreLabel_, headerWidth / 2 - (showsLevel ? kAnalyzeScoreShiftForLevel : 0));
    setTop(*scoreLabel_, bottom(*tipsLabel_) + 32);
    // The level starts 34 points right of the score, and its bottom is raised 7 points above the
    // score's bottom.
    setLeft(*rankLabel_, right(*scoreLabel_) + 34);
    setBottom(*rankLabel_, bottom(*scoreLabel_) - 7);

    // Example: a width of 375 gives a third of 125, so the rules' left edges are at 125 and 250,
    // both with bottoms 23 points above the header's bottom.
    const double third = std::floor(headerWidth / 3);
    setLeft(*lineView_, third);
    setBottom(*lineView_, headerHeight - 23);
    setLeft(*lineView1_, headerWidth - third);
    setBottom(*lineView1_, headerHeight - 23);

    // All three columns end at the rules' bottom, so each caption lines up with the rules' lower
    // end.
    const double columnsBottom = bottom(*lineView_);
    // The columns centre on the sixths: for a width of 375 they sit at 62.5, 187 and 375 − 62 =
    // 313.
    placeColumn(*averageLabel_, *averageTipsLabel_, headerWidth / 6, columnsBottom);
    placeColumn(*beatLabel_, *beatTipsLabel_, std::floor(headerWidth / 2), columnsBottom);
    placeColumn(*correctLabel_, *correctTipsLabel_, headerWidth - std::floor(headerWidth / 6), columnsBottom);
}

void KVNAnalyzeHeaderView::setInfo(const ns::Ref<ns::Dictionary>& info) {
    const std::optional<std::string> accuracy = lz_stringForKey(info, "accuracy");
    const std::optional<std::string> totalScore = lz_stringForKey(info, "total_score");
    // The percent sign is added only when accuracy is present, so a missing accuracy leaves the
    // label empty rather than showing a lone %.
    showText(*correctLabel_, accuracy ? std::optional<std::string>(*accuracy + "%") : std::nullopt);
    showText(*averageLabel_, lz_stringForKey(info, "exercise_days"));
    showText(*beatLabel_, lz_stringForKey(info, "exercise_question_number"));
    showText(*scoreLabel_, lz_stringForKey(info, "forcast_score"));
    showText(*rankLabel_, lz_stringForKey(info, "level"));
    // The total line keeps its prefix even without a total score, showing just 总分：.
    showText(*totalTipsLabel_, "总分：" + totalScore.value_or(""));
    // Placement runs again because the new texts change each label's size and, through the level
    // text, the score's centre.
    placeViews();
}
