/*
 * Checks a tab bar item whose behaviour depends on the system version. From version 7 it keeps its
 * title, badge and images in its own storage and hands them to the platform item only while
 * VoiceOver runs. Below 7 it sets the platform values directly. Each test sets the device
 * profile's version, and TearDown resets it and turns VoiceOver off so no state leaks into the
 * next test.
 */
#include <gtest/gtest.h>

#include "platform/cg/Context.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/Accessibility.h"
#include "ui/LZTabBarItem.h"

namespace {

class LZTabBarItemTest : public testing::Test {
protected:
    void TearDown() override {
        ui::Accessibility::setVoiceOverRunning(false);
        ns::DeviceProfile::reset();
    }
    // Only the version string is set; the rest of the profile keeps its defaults.
    static void system(const char* version) {
        ns::DeviceProfile profile;
        profile.systemVersion = version;
        ns::DeviceProfile::setCurrent(profile);
    }
    // What the platform itself holds, past the item's own values.
    static std::optional<std::string> platformTitle(const LZTabBarItem& item) { return item.ui::TabBarItem::title(); }
    static std::optional<std::string> platformBadge(const LZTabBarItem& item) {
        return item.ui::TabBarItem::badgeValue();
    }
    static ns::Ref<ui::Image> platformImage(const LZTabBarItem& item) { return item.ui::TabBarItem::image(); }

    // A blank 4 by 4 bitmap, compared by pointer in the tests.
    const ns::Ref<ui::Image> icon_ = ui::Image::withCGImage(cg::Context::createBitmap(4, 4)->makeImage());
};

TEST_F(LZTabBarItemTest, FromSevenTheValuesReachThePlatformOnlyWithVoiceOver) {
    system("7.0");
    const ns::Ref<LZTabBarItem> item = ns::make<LZTabBarItem>();
    item->setTitle(std::string("首页"));
    item->setBadgeValue(std::string("3"));
    item->setImage(icon_);
    item->setSelectedImage(icon_);
    EXPECT_EQ(item->combinedTitle(), "首页");
    EXPECT_EQ(item->badgeValue(), "3");
    EXPECT_EQ(item->image().get(), icon_.get());
    EXPECT_EQ(item->selectedImage().get(), icon_.get());
    // Without VoiceOver, nothing reaches the platform item.
    EXPECT_FALSE(platformTitle(*item));
    EXPECT_FALSE(platformBadge(*item));
    EXPECT_FALSE(platformImage(*item));

    // Turning VoiceOver on copies the current values across, and the title change below follows at
    // once.
    ui::Accessibility::setVoiceOverRunning(true);
    EXPECT_EQ(platformTitle(*item), "首页");
    EXPECT_EQ(platformBadge(*item), "3");
    EXPECT_EQ(platformImage(*item).get(), icon_.get());
    item->setTitle(std::string("练习"));
    EXPECT_EQ(platformTitle(*item), "练习");

    // Turning it off clears the platform values, while the item's own values stay.
    ui::Accessibility::setVoiceOverRunning(false);
    EXPECT_FALSE(platformTitle(*item));
    EXPECT_FALSE(platformBadge(*item));
    EXPECT_FALSE(platformImage(*item));
    EXPECT_EQ(item->combinedTitle(), "练习");
    EXPECT_EQ(item->badgeValue(), "3");
}

TEST_F(LZTabBarItemTest, BelowSevenItIsThePlatformsItem) {
    system("6.1");
    const ns::Ref<LZTabBarItem> item = ns::make<LZTabBarItem>();
    item->setTitle(std::string("首页"));
    item->setBadgeValue(std::string("3"));
    item->setImage(icon_);
    EXPECT_EQ(platformTitle(*item), "首页");
    EXPECT_EQ(item->combinedTitle(), "首页");
    EXPECT_EQ(platformBadge(*item), "3");
    EXPECT_EQ(platformImage(*item).get(), icon_.get());
    // Below 7 the version-7 title is never filled.
    EXPECT_FALSE(item->title4iOS7());
    ui::Accessibility::setVoiceOverRunning(true);
    ui::Accessibility::setVoiceOverRunning(false);
    EXPECT_EQ(platformTitle(*item), "首页");  // the screen reader changes nothing below 7
}

TEST_F(LZTabBarItemTest, KeyPathsFollowTheVersion) {
    system("8.0");
    EXPECT_EQ(LZTabBarItem::titleKeyPath(), "title4iOS7");
    EXPECT_EQ(LZTabBarItem::badgeValueKeyPath(), "badgeValue4iOS7");
    // From 8.0 the key paths number 13 and use the version-7 names.
    EXPECT_EQ(LZTabBarItem::keyPaths().size(), 13u);
    EXPECT_TRUE(LZTabBarItem::keyPaths().contains("selectedImage4iOS7"));
    system("6.0");
    // At 6.0 the key paths fall back to the plain names.
    EXPECT_EQ(LZTabBarItem::imageKeyPath(), "image");
    EXPECT_EQ(LZTabBarItem::selectedImageKeyPath(), "selectedImage");
    EXPECT_TRUE(LZTabBarItem::keyPaths().contains("badgeTextColor"));
}

}  // namespace
