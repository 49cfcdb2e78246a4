/*
 * Checks the skinned toolbar buttons, the camera bars, the per-kind tap blocks, the text field's
 * placeholder and copy menu, and finding a view's controller. Frames are compared as numbers on a
 * 320 by 480 key window, using the fixture's fixed-width text engine. The bars and placeholder are
 * also rendered to PNG files, where a successful write is the check. The tap tests drive the
 * headless host's taps and let it run, so that recognizers waiting on one another can settle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/ui/UiTestFixtures.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZCameraToolbar.h"
#include "ui/LZCustomCameraToolbar.h"
#include "ui/LZSharedToolbarButtonItem.h"
#include "ui/LZTextField.h"
#include "ui/LZToolbar.h"
#include "ui/LZToolbarButtonItem.h"
#include "ui/LZViewController.h"
#include "ui/ViewOwningController.h"
#include "ui/ViewTappedBlock.h"

namespace {

using ns::make;
using ns::Ref;

// Uses the default 320 by 480 window, with bundle resources and the fixed-width text engine
// installed by the base class.
class ToolbarsAndTapBlocksTest : public SkinnedWindowTest<> {
protected:
    // The renderings go to a folder of the test's own: another copy of the suite may be drawing.
    TemporaryFolder renderings_;
};

TEST_F(ToolbarsAndTapBlocksTest, ToolbarButtonsPutTheImageAboveTheTitleStrip) {
    int pressed = 0;
    const Ref<ns::Object> target = ns::str("screen");
    const Ref<LZToolbarButtonItem> titled = make<LZToolbarButtonItem>(
        target, [&](const ns::Id&, ui::Event*) { ++pressed; }, std::string("收藏"),
        skinImageNamed("toolbar_leftarrow.png"), skinImageNamed("toolbar_leftarrow_highlighted.png"));
    const Ref<LZToolbarButton> button = titled->button();
    ASSERT_TRUE(button);
    // A titled item's button is 50 by 44.
    EXPECT_EQ(button->frame(), (cg::Rect{{0, 0}, {50, 44}}));
    const cg::Rect content{{0, 0}, {50, 44}};
    // The 24-point image is centred across the width, (50 - 24) / 2 = 13, and sits 4 from the top.
    // The 12-point title strip fills the bottom, starting at 44 - 12 = 32.
    EXPECT_EQ(button->imageRectForContentRect(content), (cg::Rect{{13, 4}, {24, 24}}));
    EXPECT_EQ(button->titleRectForContentRect(content), (cg::Rect{{0, 32}, {50, 12}}));
    EXPECT_TRUE(button->titleColorForState(ui::ControlStateNormal)->isEqual(*skinColorForKey("ToolbarTitleColor")));
    EXPECT_TRUE(button->imageForState(ui::ControlStateHighlighted));
    // Sending touch-up-inside runs the item's block once through the target.
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(pressed, 1);

    const Ref<LZToolbarButtonItem> plain = LZToolbarButtonItem::toolbarButtonItem(
        {}, {}, std::nullopt, "toolbar_leftarrow.png", "toolbar_leftarrow_highlighted.png");
    // Without a title, the image is centred vertically as well, (44 - 24) / 2 = 10.
    EXPECT_EQ(plain->button()->imageRectForContentRect(content), (cg::Rect{{13, 10}, {24, 24}}))
        << "centred in the whole button";
    EXPECT_TRUE(plain->button()->allTargets().empty()) << "no target, no action";
    const Ref<LZToolbarButtonItem> bare =
        make<LZToolbarButtonItem>(target, ui::Control::Action{}, std::nullopt, nullptr, nullptr);
    // With no image, the title takes the whole content rect.
    EXPECT_EQ(bare->button()->titleRectForContentRect(content), content);

    // Placed at y 436, that is 480 - 44, along the window's bottom edge.
    const Ref<LZToolbar> toolbar = make<LZToolbar>(cg::Rect{{0, 436}, {320, 44}});
    toolbar->setItems({plain, titled});
    window_->addSubview(toolbar);
    const std::string path = renderings_ / "toolbar.png";
    // A false result fails the test here, before any comparison.
    ASSERT_TRUE(host_.writePNG(*window_, path)) << "the skin background draws";
}

TEST_F(ToolbarsAndTapBlocksTest, SharedButtonsCentreTheAvatarAndTheTitleTogether) {
    int pressed = 0;
    const Ref<ns::Object> target = ns::str("screen");
    const ns::Ref<ui::Image> avatar = skinImageNamed("toolbar_leftarrow.png");
    // "Ann" is 21 points wide at 14: with the 24-point avatar and the 7-point gap, 52 in all.
    const Ref<LZSharedToolbarButtonItem> item = make<LZSharedToolbarButtonItem>(
        target, [&](const ns::Id&, ui::Event*) { ++pressed; }, std::string("Ann"), avatar, cg::Rect{{0, 0}, {120, 44}});
    const Ref<LZSharedToolbarButton> button = item->sharedButton();
    ASSERT_TRUE(button);
    // The content width is the title's 21 plus the 7-point gap plus the 24-point avatar.
    EXPECT_EQ(button->getContentWidth(), 52);
    // The 52-point group is centred in 120, (120 - 52) / 2 = 34. The avatar is centred vertically,
    // (44 - 24) / 2 = 10.
    EXPECT_EQ(button->avatarView()->frame(), (cg::Rect{{34, 10}, {24, 24}}));
    EXPECT_EQ(button->avatarView()->image(), avatar);
    EXPECT_FALSE(button->imageForState(ui::ControlStateNormal)) << "the image goes to the avatar only";
    // The title starts after the avatar and the gap, 34 + 24 + 7 = 65, and runs to the end, 120 -
    // 65 = 55 wide.
    EXPECT_EQ(button->titleRectForContentRect({{0, 0}, {120, 44}}), (cg::Rect{{65, 0}, {55, 44}}));
    EXPECT_TRUE(button->titleColorForState(ui::ControlStateNormal)->isEqual(*skinColorForKey("ToolbarTitleColor")));
    EXPECT_TRUE(button->backgroundImageForState(ui::ControlStateHighlighted));

    window_->addSubview(button);
    // 40,20 falls inside the avatar's frame, 34…58 by 10…34.
    host_.tapAt(window_, {40, 20});
    EXPECT_EQ(pressed, 1) << "a tap on the avatar presses the button";

    const Ref<LZSharedToolbarButtonItem> untitled = make<LZSharedToolbarButtonItem>(
        target, ui::Control::Action{}, std::nullopt, avatar, cg::Rect{{0, 0}, {120, 44}});
    // Alone, the avatar is centred, (120 - 24) / 2 = 48.
    EXPECT_EQ(untitled->sharedButton()->avatarView()->frame().origin.x, 48);
    const Ref<LZSharedToolbarButtonItem> faceless = make<LZSharedToolbarButtonItem>(
        target, ui::Control::Action{}, std::string("Ann"), nullptr, cg::Rect{{0, 0}, {120, 44}});
    // With no avatar, the title takes the whole rect.
    EXPECT_EQ(faceless->sharedButton()->titleRectForContentRect({{0, 0}, {120, 44}}), (cg::Rect{{0, 0}, {120, 44}}));
}

TEST_F(ToolbarsAndTapBlocksTest, CameraBarsDrawTheCameraBackgroundAndKeepTheirItemsFrames) {
    const Ref<LZCustomCameraToolbar> bar = make<LZCustomCameraToolbar>(cg::Rect{{0, 426}, {320, 54}});
    const Ref<ui::View> shutter = make<ui::View>(cg::Rect{{130, 2}, {60, 50}});
    const Ref<ui::View> flash = make<ui::View>(cg::Rect{{10, 12}, {30, 30}});
    // Items become subviews of the bar with their frames unchanged.
    bar->setItems({shutter, flash});
    EXPECT_EQ(shutter->superview().get(), bar.get());
    EXPECT_EQ(shutter->frame(), (cg::Rect{{130, 2}, {60, 50}}));
    // Setting a new list removes the items that are no longer in it.
    bar->setItems({flash});
    EXPECT_FALSE(shutter->superview());
    EXPECT_EQ(flash->superview().get(), bar.get());
    EXPECT_EQ(bar->items().size(), 1u);

    const Ref<LZCameraToolbar> toolbar = make<LZCameraToolbar>(cg::Rect{{0, 0}, {320, 54}});
    window_->addSubview(toolbar);
    window_->addSubview(bar);
    // Both camera bars are drawn into one rendering.
    ASSERT_TRUE(host_.writePNG(*window_, renderings_ / "camera_bars.png"));
}

TEST_F(ToolbarsAndTapBlocksTest, EachKindOfTapRunsItsNewestBlockOnce) {
    const Ref<ui::View> card = make<ui::View>(cg::Rect{{60, 60}, {200, 200}});
    // Interaction starts off, so the assertion below shows that registering a tap block turns it
    // on.
    card->setUserInteractionEnabled(false);
    window_->addSubview(card);
    std::vector<std::string> runs;
    whenTapped(*card, [&] { runs.push_back("old tap"); });
    // The second block replaces the first on the same single-tap recognizer, so only "tap" runs
    // below.
    whenTapped(*card, [&] { runs.push_back("tap"); });
    EXPECT_TRUE(card->isUserInteractionEnabled());
    EXPECT_EQ(card->gestureRecognizers().size(), 1u) << "the kind's recognizer is reused";

    host_.tap(*card);
    host_.runFor(0.5);
    EXPECT_EQ(runs, (std::vector<std::string>{"tap"}));

    runs.clear();
    whenDoubleTapped(*card, [&] { runs.push_back("double"); });
    host_.tap(*card, 2);
    host_.runFor(0.5);
    // A double tap runs only the double block. A later single tap still runs once the double-tap
    // recognizer has failed, within the half-second run.
    EXPECT_EQ(runs, (std::vector<std::string>{"double"})) << "the single tap waits for the double to fail";
    runs.clear();
    host_.tap(*card);
    host_.runFor(0.5);
    EXPECT_EQ(runs, (std::vector<std::string>{"tap"}));

    const Ref<ui::View> photo = make<ui::View>(cg::Rect{{60, 280}, {200, 150}});
    window_->addSubview(photo);
    runs.clear();
    whenTwoFingerTapped(*photo, [&] { runs.push_back("two fingers"); });
    whenTapped(*photo, [&] { runs.push_back("photo tap"); });
    // The two-finger tap runs only its own block, not the single-tap one registered after it.
    host_.tapWithFingers(*photo, 2);
    host_.runFor(0.5);
    EXPECT_EQ(runs, (std::vector<std::string>{"two fingers"}));
    runs.clear();
    host_.tap(*photo);
    host_.runFor(0.5);
    EXPECT_EQ(runs, (std::vector<std::string>{"photo tap"}));
}

TEST_F(ToolbarsAndTapBlocksTest, TextFieldColoursAndCentresItsPlaceholderAndCanForbidTheMenu) {
    const Ref<LZTextField> field = make<LZTextField>(cg::Rect{{20, 20}, {280, 44}});
    field->setPlaceholder(std::string("请输入手机号"));
    field->setFont(ui::Font::systemFontOfSize(15));
    const cg::Rect rect{{10, 0}, {260, 44}};
    // The placeholder rect keeps the given x and size and only moves down.
    const cg::Rect text = field->placeholderTextRect(rect);
    const double lineHeight =
        ui::sizeWithFont("请输入手机号", *field->font(), rect.size, ui::LineBreakMode::WordWrap).height;
    EXPECT_EQ(text.origin.x, 10);
    // The vertical offset centres one line of text in 44 points, rounded up, so a fractional gap
    // becomes a whole point.
    EXPECT_EQ(text.origin.y, std::ceil((44 - lineHeight) / 2));
    EXPECT_EQ(text.size, rect.size);
    field->setPlaceholderColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"));
    window_->addSubview(field);
    ASSERT_TRUE(host_.writePNG(*window_, renderings_ / "placeholder.png"));

    // Captures the platform's own answer for paste, so that it can be compared after the
    // forbidding is undone.
    const bool platformPaste = field->canPerformAction("paste:", {});
    field->setForbiddenCopy(true);
    ui::MenuController::setMenuVisible(true);
    for (const char* action : {"copy:", "paste:", "select:", "selectAll:", "cut:"})
        EXPECT_FALSE(field->canPerformAction(action, {})) << action;
    // Forbidding copy refuses all five edit actions and hides a menu that was visible.
    EXPECT_FALSE(ui::MenuController::isMenuVisible());
    field->setForbiddenCopy(false);
    EXPECT_EQ(field->canPerformAction("paste:", {}), platformPaste);
}

TEST_F(ToolbarsAndTapBlocksTest, AViewFindsTheScreenItBelongsTo) {
    const Ref<LZViewController> screen = make<LZViewController>();
    window_->setRootViewController(screen);
    const Ref<ui::View> inner = make<ui::View>();
    const Ref<ui::View> outer = make<ui::View>();
    outer->addSubview(inner);
    screen->view()->addSubview(outer);
    // The search walks up from inner through outer and the screen's view to the screen's
    // controller.
    EXPECT_EQ(firstAvailableUIViewController(*inner).get(), screen.get());
    EXPECT_EQ(firstAvailableLZViewController(*inner).get(), screen.get());
    const Ref<ui::View> loose = make<ui::View>();
    // A view outside any controller's hierarchy yields null from both lookups.
    EXPECT_FALSE(firstAvailableUIViewController(*loose));
    EXPECT_FALSE(firstAvailableLZViewController(*loose));
}

}  // namespace
