/*
 * Lays out the report's score panel. setupViews builds every label and both rules using sample
 * texts; setInfo later swaps in the reply's values and places the labels again. Labels are sized
 * to their text, so each position is recomputed after the text changes. The two rules split the
 * width into thirds, and the three value columns are centred at one sixth, one half and five
 * sixths of it.
 */
#include "exam/KVNAllTestResultHeaderView.h"

#include <cmath>
#include <optional>
#include <string>

#include "exam/KVNExamSizes.h"
#include "exam/KVNReportLayout.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// Horizontal gap from the score's right edge to the level label.
constexpr double kRankGap = 34;
// How far the level label's bottom sits above the score's bottom.
constexpr double kRankRise = 7;
// Distance from the panel's bottom up to each rule's bottom.
constexpr double kRuleInset = 23;
// Space between a value and the caption below it.
constexpr double kValueGap = 5;

// White text at the given alpha (0.62 unless told otherwise), with the font size scaled through
// examSize; the label is sized to fit and added to the parent.
ns::Ref<ui::Label> addWhiteLabel(ui::View& parent, double fontSize, const std::string& text, double alpha = 0.62) {
    auto label = ns::make<ui::Label>();
    label->setTextColor(ui::Color::colorWithWhite(1, alpha));
    label->setFont(ui::Font::systemFontOfSize(examSize(fontSize)));
    label->setText(text);
    label->sizeToFit();
    parent.addSubview(label);
    return label;
}

// The rule is stretched to 38 scaled points tall and its bottom is placed kRuleInset above the
// parent's bottom, so the parent's height must already be final.
ns::Ref<ui::ImageView> makeRule(ui::View& parent, double left) {
    auto rule = ns::make<ui::ImageView>(skinImageNamed("pic_line_home.png"));
    rule->sizeToFit();
    setHeight(*rule, examSize(38));
    setLeft(*rule, left);
    setBottom(*rule, height(parent) - kRuleInset);
    parent.addSubview(rule);
    return rule;
}

// A value label takes its new text and width; its top and one-line height stay where they were set.
void setValue(ui::Label& label, std::optional<std::string> text) {
    // Both values are saved before sizeToFit, because sizeToFit resets the frame.
    const double labelTop = top(label);
    const double labelHeight = height(label);
    label.setText(std::move(text));
    label.sizeToFit();
    setTop(label, labelTop);
    setHeight(label, labelHeight);
}

// The member in a format; like every other member, a missing one leaves its label empty rather
// than showing the format around nothing.
std::optional<std::string> formatted(const ns::Ref<ns::Dictionary>& info, const char* key, const std::string& before,
                                     const std::string& after) {
    // For example, a total_score of 699 with the localized "总分：" before it gives "总分：699", the
    // same form as the sample text.
    const std::optional<std::string> value = lz_stringForKey(info, key);
    if (!value) return std::nullopt;
    return before + *value + after;
}

}  // namespace

KVNAllTestResultHeaderView::KVNAllTestResultHeaderView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    setupViews();
}

void KVNAllTestResultHeaderView::setupViews() {
    const double w = width(*this);
    tipsLabel_ = addWhiteLabel(*this, 14, localizedString("分数/等级", ""));
    setTop(*tipsLabel_, examSize(26));
    setLeft(*tipsLabel_, examSize(23));
    totalTipsLabel_ = addWhiteLabel(*this, 14, localizedString("总分：699", ""));
    setTop(*totalTipsLabel_, examSize(26));
    scoreLabel_ = addWhiteLabel(*this, 57, "530", 1);
    setTop(*scoreLabel_, bottom(*tipsLabel_) + kReportScoreGap);
    rankLabel_ = addWhiteLabel(*this, 34, "C1");
    setBottom(*rankLabel_, bottom(*scoreLabel_) - kRankRise);
    // The rules sit at one third and two thirds of the width; for a width of 375 they sit at 125
    // and 250.
    lineView_ = makeRule(*this, std::floor(w / 3));
    lineView1_ = makeRule(*this, w - std::floor(w / 3));

    const auto placeColumn = [&](ns::Ref<ui::Label>& tips, ns::Ref<ui::Label>& value, const char* caption,
                                 const char* sample, double centre) {
        tips = addWhiteLabel(*this, 12, localizedString(caption, ""));
        // Every caption's bottom is level with the first rule's bottom, so the three captions
        // share one line, with their values just above them.
        setBottom(*tips, bottom(*lineView_));
        setCenterX(*tips, centre);
        value = addWhiteLabel(*this, 12, sample);
        setBottom(*value, top(*tips) - kValueGap);
    };
    placeColumn(averageTipsLabel_, averageLabel_, "全站平均得分", "90", w / 6);
    placeColumn(beatTipsLabel_, beatLabel_, "已击败考生", "60%", std::floor(w / 2));
    placeColumn(correctTipsLabel_, correctLabel_, "正确率", "60%", w - std::floor(w / 6));
}

void KVNAllTestResultHeaderView::setInfo(const ns::Ref<ns::Dictionary>& info) {
    const double w = width(*this);
    setValue(*scoreLabel_, lz_stringForKey(info, "score"));
    setValue(*rankLabel_, lz_stringForKey(info, "level"));
    setValue(*totalTipsLabel_, formatted(info, "total_score", localizedString("总分：", ""), ""));
    setValue(*averageLabel_, lz_stringForKey(info, "average_score"));
    setValue(*beatLabel_, lz_stringForKey(info, "defeat_examinee"));
    setValue(*correctLabel_, formatted(info, "accuracy", "", "%"));

    // The widths changed with the texts, so the centres are set again to the same columns that
    // setupViews used.
    setCenterX(*correctLabel_, w - std::floor(w / 6));
    setCenterX(*averageLabel_, w / 6);
    setCenterX(*beatLabel_, std::floor(w / 2));
    // The score sits 30 points left of centre to leave room for the level label on its right.
    setCenterX(*scoreLabel_, w / 2 - 30);
    setLeft(*rankLabel_, right(*scoreLabel_) + kRankGap);
    setBottom(*rankLabel_, bottom(*scoreLabel_) - kRankRise);
    // The total's right edge mirrors the left inset of the tips label.
    setRight(*totalTipsLabel_, w - examSize(23));
    // With no level text, the score is centred instead.
    if (rankLabel_->text().value_or("").empty()) setCenterX(*scoreLabel_, w / 2);
}
