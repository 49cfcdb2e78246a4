/*
 * Builds the home's head panel once from the frame given at construction, then lets setInfo fill
 * in the figures. setupViews places each piece relative to ones already placed: the score off the
 * middle, the level and detail button chained to its right, the quick-test bar along the bottom,
 * and a short centre line with the answered count on its left and the practice days on its right.
 * Placeholder texts fix each label's size through sizeToFit. setInfo changes the texts without
 * measuring again, so its only move is the score's horizontal centre.
 */
#include "exam/KVNHomeTopPanelView.h"

#include <cmath>

#include "exam/KVNExamSizes.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// How far the backdrop reaches above the panel, so that pulling the table down shows its colour.
constexpr double kBackdropReach = 200;
// How far left of the middle the score sits while a level is shown.
constexpr double kHomeScoreShiftForLevel = 30;
constexpr double kButtonBarHeight = 56;

ns::Ref<ui::Color> dimWhite() {
    // White at 62 percent opacity, used for the secondary texts.
    return ui::Color::colorWithWhite(1, 0.62);
}

ns::Ref<ui::Label> panelLabel(const ns::Ref<ui::Color>& color, double fontSize, const char* text) {
    auto label = ns::make<ui::Label>();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(color);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setText(std::string(text));
    // The label takes its size from this first text, and later texts reuse that size.
    label->sizeToFit();
    return label;
}

ns::Ref<ui::Button> imageButton(const char* normal, const char* highlighted) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(skinImageNamed(normal), ui::ControlStateNormal);
    button->setImage(skinImageNamed(highlighted), ui::ControlStateHighlighted);
    button->sizeToFit();
    return button;
}

}  // namespace

KVNHomeTopPanelView::KVNHomeTopPanelView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    setupViews();
}

void KVNHomeTopPanelView::setupViews() {
    const double panelWidth = width(*this);
    const double panelHeight = height(*this);

    auto backdrop = ns::make<ui::View>(cg::makeRect(0, -kBackdropReach, panelWidth, panelHeight + kBackdropReach));
    backdrop->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    addSubview(backdrop);

    tipsLabel_ = panelLabel(dimWhite(), examSize(14), "预测分/等级");
    setLeft(*tipsLabel_, examSize(23));
    setTop(*tipsLabel_, examSize(26));
    addSubview(tipsLabel_);

    scoreLabel_ = panelLabel(ui::Color::whiteColor(), examSize(57), "530");
    // Starts shifted as if a level were shown, since a placeholder level is set just below.
    setCenterX(*scoreLabel_, panelWidth / 2 - kHomeScoreShiftForLevel);
    setTop(*scoreLabel_, bottom(*tipsLabel_) + 32);
    addSubview(scoreLabel_);

    rankLabel_ = panelLabel(dimWhite(), examSize(34), "C1");
    setLeft(*rankLabel_, right(*scoreLabel_) + 34);
    // The level's bottom sits 7 points above the score's, and its left 34 points past the score's
    // right edge as measured now; setInfo never moves it.
    setBottom(*rankLabel_, bottom(*scoreLabel_) - 7);
    addSubview(rankLabel_);

    detailButton_ = imageButton("btn_detail_home_normal.png", "btn_detail_home_active.png");
    setCenterY(*detailButton_, centerY(*scoreLabel_));
    setLeft(*detailButton_, right(*rankLabel_) + 10);
    addSubview(detailButton_);

    buttonBgView_ = ns::make<ui::View>(cg::makeRect(0, 0, panelWidth, kButtonBarHeight));
    buttonBgView_->setBackgroundColor(skinColorForKey("KVNHomeTestButtonBackgroundColor"));
    // The bar's bottom meets the panel's bottom edge.
    setBottom(*buttonBgView_, panelHeight);
    addSubview(buttonBgView_);

    quickTestButton_ = imageButton("btn_test_home_normal.png", "btn_test_home_active.png");
    // The middle is floored, so a 375-wide panel centres the button on 187.
    setCenterX(*quickTestButton_, std::floor(panelWidth / 2));
    setTop(*quickTestButton_, 10);
    buttonBgView_->addSubview(quickTestButton_);

    lineView_ = ns::make<ui::ImageView>(skinImageNamed("pic_line_home.png"));
    lineView_->sizeToFit();
    setCenterX(*lineView_, std::floor(panelWidth / 2));
    // The line sits 23 points above the bar, and the figures on either side are centred on its
    // height.
    setBottom(*lineView_, top(*buttonBgView_) - 23);
    addSubview(lineView_);

    questionLabel_ = panelLabel(dimWhite(), examSize(12), "1234");
    setRight(*questionLabel_, left(*lineView_) - 17);
    setCenterY(*questionLabel_, centerY(*lineView_));
    addSubview(questionLabel_);

    questionTipsLabel_ = panelLabel(dimWhite(), examSize(12), "答题量");
    setRight(*questionTipsLabel_, left(*questionLabel_) - 15);
    setCenterY(*questionTipsLabel_, centerY(*questionLabel_));
    addSubview(questionTipsLabel_);

    daysTipsLabel_ = panelLabel(dimWhite(), examSize(12), "练习天数");
    setLeft(*daysTipsLabel_, right(*lineView_) + 17);
    setCenterY(*daysTipsLabel_, centerY(*lineView_));
    addSubview(daysTipsLabel_);

    daysLabel_ = panelLabel(dimWhite(), examSize(12), "101");
    setLeft(*daysLabel_, right(*daysTipsLabel_) + 15);
    setCenterY(*daysLabel_, centerY(*daysTipsLabel_));
    addSubview(daysLabel_);
}

void KVNHomeTopPanelView::setInfo(const ns::Ref<ns::Dictionary>& info) {
    info_ = info;
    daysLabel_->setText(lz_stringForKey(info, "exercise_days"));
    questionLabel_->setText(lz_stringForKey(info, "exercise_question_number"));
    scoreLabel_->setText(lz_stringForKey(info, "forcast_score"));
    rankLabel_->setText(lz_stringForKey(info, "level"));
    // A missing or empty level counts as none.
    const bool showsLevel = !rankLabel_->text().value_or("").empty();
    // On a 320-wide panel the score centres on 130 with a level and on 160 without.
    setCenterX(*scoreLabel_, width(*this) / 2 - (showsLevel ? kHomeScoreShiftForLevel : 0));
}
