/*
 * Builds a fixed two-row grid of six menu buttons once, at construction, from the frame's width.
 * setupViews creates each button through menuButton at the right edge of the one before, so the
 * creation order sets the layout. A one-point image separates the rows, and rule draws an upright
 * line after the first two buttons of each row.
 */
#include "exam/KVNHomeMenuButtonView.h"

#include <cmath>

#include "exam/KVNExamSizes.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kRuleHeight = 37;

ns::Ref<ui::Image> centerStretched(const char* name) {
    const ns::Ref<ui::Image> image = skinImageNamed(name);
    // A missing skin image gives no background rather than a stretched one.
    return image ? stretchableImageByCenter(*image) : nullptr;
}

}  // namespace

KVNHomeMenuButtonView::KVNHomeMenuButtonView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    setupViews();
}

ns::Ref<ui::Button> KVNHomeMenuButtonView::menuButton(const char* icon, double left, double top) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    const ns::Ref<ui::Image> image = skinImageNamed(icon);
    button->setImage(image, ui::ControlStateNormal);
    button->setImage(image, ui::ControlStateHighlighted);
    button->setBackgroundImage(centerStretched("btn_drawer_normal.png"), ui::ControlStateNormal);
    button->setBackgroundImage(centerStretched("btn_drawer_active.png"), ui::ControlStateHighlighted);
    // sizeToFit only settles the button; its width and height are overwritten below, each being a
    // floored third of the view, so a 320-wide view gives 106 per button and leaves 2 points at
    // the right.
    button->sizeToFit();
    // The third is taken in single precision, as the menu always was.
    setWidth(*button, std::floor(static_cast<float>(width(*this)) / 3.0f));
    setHeight(*button, examSize(73));
    setLeft(*button, left);
    setTop(*button, top);
    addSubview(button);
    return button;
}

ns::Ref<ui::ImageView> KVNHomeMenuButtonView::rule(const ui::View& leftNeighbour) {
    auto rule = ns::make<ui::ImageView>(skinImageNamed("pic_line_home.png"));
    rule->sizeToFit();
    setHeight(*rule, kRuleHeight);
    // The rule sits on the neighbour's right edge, where the next button begins, and is centred on
    // the neighbour's row.
    setLeft(*rule, right(leftNeighbour));
    setCenterY(*rule, centerY(leftNeighbour));
    addSubview(rule);
    return rule;
}

void KVNHomeMenuButtonView::setupViews() {
    wrongButton_ = menuButton("ico_wrong_drawer.png", 0, 0);
    zhentiButton_ = menuButton("ico_test_drawer.png", right(*wrongButton_), 0);
    yatiButton_ = menuButton("icon_canon_drawer.png", right(*zhentiButton_), 0);

    hLineView_ = ns::make<ui::ImageView>(skinImageNamed("pic_line_home.png"));
    hLineView_->sizeToFit();
    hLineView_->setFrame(cg::makeRect(0, bottom(*wrongButton_), width(*this), 1));
    addSubview(hLineView_);

    // The second row starts under the 1-point separator, which itself starts at the first row's
    // bottom.
    const double secondRow = bottom(*hLineView_);
    lianxiButton_ = menuButton("icon_history_drawer.png", 0, secondRow);
    // The disabled state reuses the normal background, so the disabled button keeps the grid's
    // look.
    lianxiButton_->setBackgroundImage(centerStretched("btn_drawer_normal.png"), ui::ControlStateDisabled);
    lianxiButton_->setEnabled(false);
    favButton_ = menuButton("icon_collection_drawer.png", right(*lianxiButton_), secondRow);
    levelButton_ = menuButton("ico_leveltest_drawer.png", right(*favButton_), secondRow);

    // No rule follows the last button of either row.
    lineViews_ = {rule(*wrongButton_), rule(*zhentiButton_), rule(*lianxiButton_), rule(*favButton_)};
}
