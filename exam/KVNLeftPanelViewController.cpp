/*
 * Builds the drawer's buttons when its view loads and turns each tap into a notification on the
 * default centre, with this controller as sender. Three exam buttons stack downward from
 * examSize(64), each starting at the previous one's bottom, and two icon buttons stack upward from
 * 40 points above the view's bottom. The exam buttons send the exercise type as a number under
 * KVNExerciseTypeKey; the guide and profile buttons send their own notifications without user
 * info. Every button spans the view's width as it is at load time.
 */
#include "exam/KVNLeftPanelViewController.h"

#include "exam/KVNExamNotifications.h"
#include "exam/KVNExamSizes.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kExamTitleRightInset = 200;
// The icons sit 50 points further right than the exam titles on every phone.
constexpr double kIconShiftFromTitles = 50;
constexpr double kIconButtonsBottomMargin = 40;

}  // namespace

double KVNLeftPanelViewController::drawerWidth() {
    // The drawer is 276 wide where exam sizes are large and 240 otherwise.
    return examUsesLargeSizes() ? 276 : 240;
}

ns::Ref<ui::Button> KVNLeftPanelViewController::examButton(const char* title, double top, Action action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitleColor(skinColorForKey("KVNLeftPanelButtonTextColor"), ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey("KVNLeftPanelButtonTextHighLightedColor"), ui::ControlStateHighlighted);
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(examSize(22)));
    button->setTitle(std::string(title), ui::ControlStateNormal);
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    button->sizeToFit();
    // The large right inset pushes the left-aligned title toward the left edge of the full-width
    // button.
    button->setTitleEdgeInsets({0, 0, 0, examSize(kExamTitleRightInset)});
    button->setBackgroundImage(skinImageNamed("btn_drawer_active.png"), ui::ControlStateHighlighted);
    button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
    view()->addSubview(button);
    // The frame is set after sizeToFit, so the button always ends up full width and examSize(55)
    // high whatever the title measured.
    button->setFrame(cg::makeRect(0, top, width(*view()), examSize(55)));
    return button;
}

ns::Ref<ui::Button> KVNLeftPanelViewController::iconButton(const char* image, Action action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(skinImageNamed(image), ui::ControlStateNormal);
    button->sizeToFit();
    button->setImageEdgeInsets({0, 0, 0, examSize(kExamTitleRightInset) - kIconShiftFromTitles});
    button->setBackgroundImage(skinImageNamed("btn_drawer_active.png"), ui::ControlStateHighlighted);
    button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
    view()->addSubview(button);
    // Only the size is set here; the caller places the button.
    setHeight(*button, examSize(55));
    setWidth(*button, width(*view()));
    return button;
}

void KVNLeftPanelViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));

    tcfButton_ = examButton("TCF", examSize(64), &KVNLeftPanelViewController::tcfButtonDidPressed);
    tefButton_ = examButton("TEF", bottom(*tcfButton_), &KVNLeftPanelViewController::tefButtonDidPressed);
    s4Button_ = examButton("专四", bottom(*tefButton_), &KVNLeftPanelViewController::s4ButtonDidPressed);

    testButton_ = iconButton("ico_guide.png", &KVNLeftPanelViewController::guideButtonDidPressed);
    setLeft(*testButton_, 0);
    // The guide button's bottom sits 40 points above the view's bottom, and the profile button
    // sits directly on top of it.
    setBottom(*testButton_, height(*view()) - kIconButtonsBottomMargin);
    profileButton_ = iconButton("ico_personal.png", &KVNLeftPanelViewController::profileButtonDidPressed);
    setLeft(*profileButton_, 0);
    setBottom(*profileButton_, top(*testButton_));
}

void KVNLeftPanelViewController::postExamType(std::int64_t type) {
    // Listeners read the chosen exam from the number under KVNExerciseTypeKey.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNExerciseTypeDidChangeNotification, ns::retained(this),
        ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(type)}}));
}

// The three exam buttons map to types 0, 1 and 2 in their order from the top.
void KVNLeftPanelViewController::tcfButtonDidPressed(const ns::Id&) {
    postExamType(0);
}
void KVNLeftPanelViewController::tefButtonDidPressed(const ns::Id&) {
    postExamType(1);
}
void KVNLeftPanelViewController::s4ButtonDidPressed(const ns::Id&) {
    postExamType(2);
}

void KVNLeftPanelViewController::profileButtonDidPressed(const ns::Id&) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(KVNProfileButtonDidPressedNotification,
                                                                  ns::retained(this));
}

void KVNLeftPanelViewController::guideButtonDidPressed(const ns::Id&) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(KVNGuideButtonDidPressedNotification,
                                                                  ns::retained(this));
}
