/*
 * Checks the navigation-bar, toolbar and tab-bar chrome helpers against the application's skin:
 * title labels, image and titled bar button items, in-place item replacement, bar backgrounds and
 * snapshot preparation, the pixels bars draw, orientation rules of the drawer navigation
 * controller, and tab-bar hiding. Many cases depend on the system version, which the fixture sets
 * through the device profile before building any view. Some tests then compare whole rendered
 * bitmaps. A bar's drawing is compared with drawing the expected skin image directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/cg/GraphicsContext.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "tests/ui/UiTestFixtures.h"
#include "ui/BarButtonItemHelper.h"
#include "ui/ColorSkin.h"
#include "ui/DrawerNavigationController.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/LZNavigationBarButton.h"
#include "ui/NavigationBarBackground.h"
#include "ui/NavigationItemTitleView.h"
#include "ui/TabBarControllerTabBarHidden.h"
#include "ui/ToolbarBackground.h"
#include "ui/ToolbarHelper.h"

namespace {

// The application's bundle and chrome on the given system version.
class BarChromeTest : public ApplicationChromeTest {
protected:
    // The device profile and the skin look are reset after the base teardown, so a version chosen
    // by one test does not carry into the next.
    void TearDown() override {
        ApplicationChromeTest::TearDown();
        ns::DeviceProfile::reset();
        resetSkinSystemLook();
    }
    // Replaces the whole profile with one holding only the version. The skin look is reset after
    // the profile changes, so the next lookup sees the new version.
    static void system(const char* version) {
        ns::DeviceProfile profile;
        profile.systemVersion = version;
        ns::DeviceProfile::setCurrent(profile);
        resetSkinSystemLook();
    }
    // False when either side is null, so two missing colours never count as equal.
    static bool sameColor(const ns::Ref<ui::Color>& a, const ns::Ref<ui::Color>& b) { return a && b && a->isEqual(*b); }
};

TEST_F(BarChromeTest, EveryTitleBecomesANewSkinnedLabel) {
    // The same checks run on a newer and an older system version. Only the label's shadow differs
    // between them.
    for (const char* version : {"8.0", "6.1"}) {
        SCOPED_TRACE(version);
        system(version);
        const ns::Ref<ui::NavigationItem> item = ns::make<ui::NavigationItem>();
        item->setTitle(std::string("练习报告"));
        const auto label = ns::cast<ui::Label>(item->titleView());
        ASSERT_TRUE(label);
        // Every title label is 200 by 22 points and bold at 20, whatever the text length.
        EXPECT_EQ(label->frame(), (cg::Rect{{0, 0}, {200, 22}}));
        EXPECT_EQ(label->text(), "练习报告");
        EXPECT_TRUE(label->font()->isEqual(*ui::Font::boldSystemFontOfSize(20)));
        EXPECT_TRUE(sameColor(label->textColor(), skinColorForKey("NavigationBarTitleColor")));
        EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
        // The text lives only in the label; the item's own title stays unset.
        EXPECT_FALSE(item->title());  // the item's own title is not set
        EXPECT_EQ(static_cast<bool>(label->shadowColor()), std::string(version) == "6.1");

        item->setTitle(std::string("练习报告"));
        // Setting a title always builds a fresh label, even for unchanged text, so callers must
        // not keep a reference to the old one.
        EXPECT_NE(item->titleView().get(), label.get());  // the same text again: a new label
        const ns::Ref<ui::View> current = item->titleView();
        // A null title leaves whatever title view is already in place.
        item->setTitle(std::nullopt);
        EXPECT_EQ(item->titleView().get(), current.get());
    }

    // A view controller's title goes through its navigation item in the same way.
    const ns::Ref<ui::ViewController> screen = ns::make<ui::ViewController>();
    screen->setTitle(std::string("答题卡"));
    ASSERT_TRUE(ns::cast<ui::Label>(screen->navigationItem()->titleView()));
    EXPECT_EQ(ns::cast<ui::Label>(screen->navigationItem()->titleView())->text(), "答题卡");

    const ns::Ref<ui::NavigationItem> coloured = ns::make<ui::NavigationItem>();
    // The coloured variant uses the regular system font at 20 rather than the bold one, and the
    // given colour instead of the skin's.
    setTitleWithColor(*coloured, std::string("A"), ui::Color::redColor());
    const auto plain = ns::cast<ui::Label>(coloured->titleView());
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->font()->isEqual(*ui::Font::systemFontOfSize(20)));
    EXPECT_TRUE(sameColor(plain->textColor(), ui::Color::redColor()));
    setTitleWithColor(*coloured, std::nullopt, ui::Color::redColor());
    EXPECT_EQ(coloured->titleView().get(), plain.get());
}

TEST_F(BarChromeTest, ImageButtonsSnapToTenPointMargins) {
    struct Case {
        double barWidth;  // 0: no superview
        double x, width, expected;
    };
    // The expected values show the snapping. With no superview, a button at x 260 and 44 wide
    // moves to 266, and 266 + 44 + 10 = 320. In a 375-wide bar, x 315 moves to 321, because 375 −
    // 10 − 44 = 321. On the left, 15 and 12 move to 10, while 5, 10, 20, 256, 260 and 270 stay
    // where they are.
    const Case cases[] = {
        {0, 15, 44, 10},   {0, 5, 44, 5},     {0, 10, 44, 10},     {0, 20, 44, 20},     {0, 260, 44, 266},
        {0, 256, 44, 256}, {0, 270, 44, 270}, {375, 315, 44, 321}, {375, 260, 44, 260}, {375, 12, 30, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.barWidth << " x " << c.x << " width " << c.width);
        const ns::Ref<LZNavigationBarButton> button = ns::make<LZNavigationBarButton>();
        ns::Ref<ui::View> bar;
        // A bar width of 0 leaves the button without a superview.
        if (c.barWidth > 0) {
            bar = ns::make<ui::View>(cg::Rect{{0, 0}, {c.barWidth, 44}});
            bar->addSubview(button);
        }
        button->setFrame({{c.x, 3}, {c.width, 44}});
        EXPECT_EQ(button->frame(), (cg::Rect{{c.expected, 3}, {c.width, 44}}));
    }
}

TEST_F(BarChromeTest, ImageItemSendsItsActionToItsTargetWhileItLives) {
    const ns::Ref<ui::Image> back = skinImageNamed("navigationbar_back.png");
    const ns::Ref<ui::Image> pressed = skinImageNamed("navigationbar_back_highlighted.png");
    ASSERT_TRUE(back && pressed);
    auto target = ns::make<ui::View>();
    int taps = 0;
    const ns::Ref<ui::BarButtonItem> item = buttonWithImage(back, pressed, target, [&](const ns::Id&) { ++taps; });
    const auto button = ns::cast<LZNavigationBarButton>(item->customView());
    ASSERT_TRUE(button);
    // The button is as wide as the normal image and 44 points high.
    EXPECT_EQ(button->frame(), (cg::Rect{{0, 0}, {back->size().width, 44}}));
    EXPECT_EQ(button->imageForState(ui::ControlStateNormal).get(), back.get());
    EXPECT_EQ(button->imageForState(ui::ControlStateHighlighted).get(), pressed.get());
    EXPECT_TRUE(button->showsTouchWhenHighlighted());
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);
    // Dropping the test's reference to the target stops delivery: the item does not keep its
    // target alive.
    target = {};
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST_F(BarChromeTest, TitledItemsByVersionAndStyle) {
    int taps = 0;
    // On this version a titled item is a plain system item with a white tint and no custom view.
    system("7.0");
    const ns::Ref<ui::BarButtonItem> flat = itemWithTitle("返回", {}, [&](const ns::Id&) { ++taps; });
    EXPECT_FALSE(flat->customView());
    EXPECT_EQ(flat->title(), "返回");
    EXPECT_EQ(flat->style(), ui::BarButtonItemStyle::Plain);
    EXPECT_TRUE(sameColor(flat->tintColor(), ui::Color::whiteColor()));
    flat->sendAction();
    EXPECT_EQ(taps, 1);

    // On this older version, each titled item is instead a custom button with stretchable skin
    // backgrounds.
    system("6.1");
    struct Case {
        std::int64_t style;
        const char* normal;
        const char* disabled;
    };
    // Style 3 falls back to the same colour keys as style 0.
    const Case cases[] = {
        {0, "NavigationBarButtonTextColor", "NavigationBarButtonDisabledTextColor"},
        {1, "MainHighlightTextColor", "MainHighlightDisabledTextColor"},
        {2, "MainLinkTextColor", "MainLinkDisabledTextColor"},
        {3, "NavigationBarButtonTextColor", "NavigationBarButtonDisabledTextColor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const ns::Ref<ui::BarButtonItem> item = itemWithTitle("OK", c.style, {}, [&](const ns::Id&) { ++taps; });
        const auto button = ns::cast<ui::Button>(item->customView());
        ASSERT_TRUE(button);
        EXPECT_TRUE(sameColor(button->titleColorForState(ui::ControlStateNormal), skinColorForKey(c.normal)));
        EXPECT_TRUE(sameColor(button->titleColorForState(ui::ControlStateDisabled), skinColorForKey(c.disabled)));
        EXPECT_GE(button->frame().size.width, 50);
        EXPECT_TRUE(button->backgroundImageForState(ui::ControlStateNormal));
        EXPECT_TRUE(button->backgroundImageForState(ui::ControlStateHighlighted));
    }
    const std::string longTitle = "一个很长很长很长的按钮标题";
    const auto wide = ns::cast<ui::Button>(itemWithTitle(longTitle, {}, {})->customView());
    // A long title widens the button to at least the title's width at 12 points plus 20.
    EXPECT_GE(wide->frame().size.width, ui::sizeWithFont(longTitle, *ui::Font::systemFontOfSize(12)).width + 20);
    const ns::Ref<ui::Image> own = skinImageNamed("main_badge.png");
    // Background images passed in replace the skin's defaults.
    const auto custom = ns::cast<ui::Button>(itemWithTitle("OK", own, own, {}, {})->customView());
    EXPECT_EQ(custom->backgroundImageForState(ui::ControlStateNormal).get(), own.get());
}

TEST_F(BarChromeTest, ActivityIndicatorItem) {
    const ns::Ref<ui::BarButtonItem> item = itemWithActivityIndicator();
    ASSERT_TRUE(item->customView());
    EXPECT_EQ(item->customView()->frame(), (cg::Rect{{0, 0}, {44, 44}}));
    ASSERT_EQ(item->customView()->subviews().size(), 1u);
    const auto indicator = ns::cast<ui::ActivityIndicatorView>(item->customView()->subviews().front());
    ASSERT_TRUE(indicator);
    // The 20-point indicator is centred in the 44-point container: (44 − 20) / 2 = 12.
    EXPECT_EQ(indicator->frame(), (cg::Rect{{12, 12}, {20, 20}}));
    EXPECT_EQ(indicator->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::Gray);
    EXPECT_TRUE(indicator->isAnimating());
}

TEST_F(BarChromeTest, ReplacingBarItemsInPlace) {
    const auto a = ns::make<ui::BarButtonItem>(), b = ns::make<ui::BarButtonItem>(), c = ns::make<ui::BarButtonItem>();
    const ns::Ref<ui::Toolbar> toolbar = ns::make<ui::Toolbar>();
    toolbar->setItems({a, b});
    // The arguments are the bar, the item to replace, then its replacement. A refused replacement
    // returns false and leaves the items untouched.
    EXPECT_FALSE(replaceButtonItem(*toolbar, c, a));  // the old item is absent
    EXPECT_FALSE(replaceButtonItem(*toolbar, a, b));  // the new item is there already
    EXPECT_EQ(toolbar->items(), (std::vector<ns::Ref<ui::BarButtonItem>>{a, b}));
    // The replacement takes the old item's index.
    EXPECT_TRUE(replaceButtonItem(*toolbar, b, c));
    EXPECT_EQ(toolbar->items(), (std::vector<ns::Ref<ui::BarButtonItem>>{a, c}));

    const ns::Ref<ui::ViewController> controller = ns::make<ui::ViewController>();
    controller->setToolbarItems({a, b});
    EXPECT_FALSE(replaceButtonItem(*controller, c, b));
    // The controller overload works on the controller's toolbar items in the same way and takes an
    // optional trailing flag.
    EXPECT_TRUE(replaceButtonItem(*controller, a, c, true));
    EXPECT_EQ(controller->toolbarItems(), (std::vector<ns::Ref<ui::BarButtonItem>>{c, b}));
}

TEST_F(BarChromeTest, NavigationBarBackgroundsByVersion) {
    system("8.0");
    const ns::Ref<ui::NavigationBar> bar = ns::make<ui::NavigationBar>(cg::Rect{{0, 20}, {375, 44}});
    // A new bar starts with type 0 and no injected view.
    EXPECT_EQ(backgroundType(*bar), 0u);
    EXPECT_FALSE(injectedBackgroundView(*bar));
    useCustomOrientationRelatedBackgroundImage(*bar);
    EXPECT_EQ(backgroundType(*bar), LZNavigationBarBackgroundTypeCustomImage);
    const ns::Ref<ui::ImageView> injected = injectedBackgroundView(*bar);
    ASSERT_TRUE(injected);
    EXPECT_EQ(injected->tag(), kInjectedBackgroundViewTag);
    // The injected view covers the bar's bounds, not its frame, so its origin is 0 even though the
    // bar sits at y 20.
    EXPECT_EQ(injected->frame(), cg::makeRect(0, 0, 375, 44));
    EXPECT_TRUE(sameColor(bar->barTintColor(), skinColorForKey("NavigationBariOS7TintColor")));
    EXPECT_FALSE(shouldHideSysBackground(*bar));

    // Switching style hides the system background and clears the tint. It also sets a top-attached
    // background image.
    useBlackTranslucentBackgroundImage(*bar);
    EXPECT_TRUE(shouldHideSysBackground(*bar));
    // The injected view is reused when the style changes rather than stacked.
    EXPECT_EQ(injectedBackgroundView(*bar).get(), injected.get());  // one injected view per bar
    EXPECT_FALSE(bar->barTintColor());
    EXPECT_TRUE(bar->backgroundImageForBarPosition(ui::BarPosition::TopAttached, ui::BarMetrics::Default));

    // A bar given its background before it is laid out.
    const ns::Ref<ui::NavigationBar> unplaced = ns::make<ui::NavigationBar>(cg::rectZero);
    // The injected view tracks a frame set after the background, so call order does not matter.
    useCustomOrientationRelatedBackgroundImage(*unplaced);
    unplaced->setFrame(cg::makeRect(0, 20, 375, 44));
    EXPECT_EQ(injectedBackgroundView(*unplaced)->frame(), cg::makeRect(0, 0, 375, 44));

    // On the older version the picker style relies on the bar's own background and shadow images
    // instead of an injected view or a tint.
    system("6.1");
    const ns::Ref<ui::NavigationBar> old = ns::make<ui::NavigationBar>(cg::Rect{{0, 0}, {320, 44}});
    useCustomBackgroundImageForPicker(*old);
    EXPECT_EQ(backgroundType(*old), LZNavigationBarBackgroundTypePicker);
    EXPECT_FALSE(injectedBackgroundView(*old));
    EXPECT_TRUE(old->backgroundImage(ui::BarMetrics::Default));
    EXPECT_TRUE(old->shadowImage());
    EXPECT_FALSE(old->barTintColor());
}

TEST_F(BarChromeTest, SnapshotBackgroundOnlyWhileTheBlockRuns) {
    system("8.0");
    const ns::Ref<ui::NavigationBar> bar = ns::make<ui::NavigationBar>(cg::Rect{{0, 0}, {320, 44}});
    bar->setBackgroundColor(ui::Color::redColor());
    bool ran = false;
    // Inside the block the bar has a background image and no background colour.
    prepareSnapshotWithBlock(*bar, [&] {
        ran = true;
        EXPECT_TRUE(bar->backgroundImageForBarPosition(ui::BarPosition::TopAttached, ui::BarMetrics::Default));
        EXPECT_FALSE(bar->backgroundColor());
    });
    EXPECT_TRUE(ran);
    // Afterwards the image is removed and the earlier colour is restored.
    EXPECT_FALSE(bar->backgroundImageForBarPosition(ui::BarPosition::TopAttached, ui::BarMetrics::Default));
    EXPECT_TRUE(sameColor(bar->backgroundColor(), ui::Color::redColor()));
}

// The pixels a drawing leaves in a clear canvas of the size, top row first.
template <class Draw>
std::vector<std::uint32_t> pixelsOf(cg::Size size, Draw draw) {
    // Scale 1 gives one pixel per point, so pixel (x, y) sits at index y × width + x. The drawing
    // must run between begin and end, while the context is current.
    cg::beginImageContext(size, false, 1);
    draw();
    const ns::Ref<cg::Context> context = cg::currentContext();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < context->height(); ++y)
        for (int x = 0; x < context->width(); ++x) pixels.push_back(context->pixelAt(x, y));
    cg::endImageContext();
    return pixels;
}

TEST_F(BarChromeTest, BarsDrawTheirSkinImages) {
    const cg::Size size{320, 60};
    const ns::Ref<ui::NavigationBar> bar = ns::make<ui::NavigationBar>(cg::Rect{{0, 0}, size});
    // Never given a type: the bar image at its own height, the rest of the bar left alone.
    const auto drawn = pixelsOf(size, [&] { bar->drawRect(bar->bounds()); });
    const auto expected = pixelsOf(size, [] {
        skinImageNamed("navigationbar_background.png")->drawInRect({{0, 0}, {320, 44}});
    });
    EXPECT_EQ(drawn, expected);
    // Index 10 × 320 is column 0 of row 10, inside the image; row 50 is below it and stays zero.
    EXPECT_NE(drawn[static_cast<std::size_t>(10 * 320)], 0u);
    EXPECT_EQ(drawn[static_cast<std::size_t>(50 * 320)], 0u);

    // The black translucent type stretches its image over the full 60-point height and makes the
    // background colour fully transparent.
    setBackgroundType(*bar, LZNavigationBarBackgroundTypeBlackTranslucent);
    EXPECT_EQ(pixelsOf(size, [&] { bar->drawRect(bar->bounds()); }), pixelsOf(size, [&] {
                  skinImageNamed("userinfo_navigationbar_background.png")->drawInRect({{0, 0}, size});
              }));
    EXPECT_EQ(bar->backgroundColor()->alpha(), 0);

    const ns::Ref<ui::Toolbar> toolbar = ns::make<ui::Toolbar>(cg::Rect{{0, 0}, {375, 44}});
    // A toolbar with no style draws the tab-bar image, stretched across its width by its centre.
    EXPECT_EQ(
        pixelsOf({375, 44}, [&] { toolbar->drawRect(toolbar->bounds()); }), pixelsOf({375, 44}, [] {
            stretchableImageByWidthCenter(*skinImageNamed("tabbar_background.png"))->drawInRect({{0, 0}, {375, 44}});
        }));
    // The translucent style marks the toolbar with a tag and switches its image.
    useBlackTranslucentBackgroundImage(*toolbar);
    EXPECT_EQ(toolbar->tag(), kTranslucentToolbarTag);
    EXPECT_EQ(pixelsOf({375, 44}, [&] { toolbar->drawRect(toolbar->bounds()); }), pixelsOf({375, 44}, [] {
                  skinImageNamed("toolbar_translucent_background.png")->drawInRect({{0, 0}, {375, 44}});
              }));
}

TEST_F(BarChromeTest, OrientationNames) {
    // Per this test, orientation 1 is not landscape while 3 and 4 are. The image name carries no
    // orientation suffix for any of them.
    for (int orientation : {1, 3, 4}) {
        ns::DeviceProfile profile;
        profile.orientation = orientation;
        ns::DeviceProfile::setCurrent(profile);
        EXPECT_EQ(isLandscapeOrientation(), orientation != 1);
        EXPECT_EQ(orientationRelatedImageName("navigationbar_background"), "navigationbar_background.png");
    }
}

TEST_F(BarChromeTest, DrawerNavigationControllerAsksItsTopScreen) {
    const ns::Ref<DrawerNavigationController> navigation =
        ns::make<DrawerNavigationController>(ns::make<ui::ViewController>());
    // Alone, the controller allows portrait only and reports status bar style 0.
    EXPECT_TRUE(navigation->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_FALSE(navigation->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskPortrait);
    EXPECT_EQ(navigation->preferredStatusBarStyle(), 0);

    const ns::Ref<ui::DrawerController> drawer =
        ns::make<ui::DrawerController>(navigation, ns::make<ui::ViewController>(), ns::Ref<ui::ViewController>());
    // Inside a drawer that shows a status bar background, the style becomes 1.
    drawer->setShowsStatusBarBackgroundView(true);
    EXPECT_EQ(navigation->preferredStatusBarStyle(), 1);

    // A tab that is not selected answers for every orientation.
    const ns::Ref<DrawerNavigationController> other =
        ns::make<DrawerNavigationController>(ns::make<ui::ViewController>());
    const ns::Ref<ui::TabBarController> tabs = ns::make<ui::TabBarController>();
    tabs->setViewControllers({other, ns::make<DrawerNavigationController>(ns::make<ui::ViewController>())});
    // While another tab is selected, this controller allows every orientation.
    tabs->setSelectedIndex(1);
    EXPECT_TRUE(other->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(other->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskAll);
    // Once its own tab is selected, it reverts to portrait only.
    tabs->setSelectedIndex(0);
    EXPECT_EQ(other->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskPortrait);
}

TEST_F(BarChromeTest, HidingTheTabBarGivesItsHeightToTheContent) {
    const ns::Ref<ui::TabBarController> tabs = ns::make<ui::TabBarController>();
    tabs->view()->setFrame({{0, 0}, {320, 480}});
    EXPECT_FALSE(tabBarHidden(*tabs));
    setTabBarHidden(*tabs, true);
    EXPECT_TRUE(tabBarHidden(*tabs));
    // Hiding moves the tab bar to y 480, just below the 480-point view, and the content takes the
    // full height.
    EXPECT_EQ(tabs->tabBar()->frame().origin.y, 480);
    EXPECT_EQ(tabs->transitionView()->frame().size.height, 480);
    setTabBarHidden(*tabs, false, false);
    EXPECT_FALSE(tabBarHidden(*tabs));
    // Shown again, the 49-point bar sits at 480 − 49 = 431 and the content ends there.
    EXPECT_EQ(tabs->tabBar()->frame(), (cg::Rect{{0, 431}, {320, 49}}));
    EXPECT_EQ(tabs->transitionView()->frame(), (cg::Rect{{0, 0}, {320, 431}}));
}

}  // namespace
