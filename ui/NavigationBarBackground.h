#pragma once

// The skinned backgrounds of navigation bars (the UINavigationBar(Background) category). Below
// system version 7 a bar takes its background from skin images set on the bar; from 7 on an
// image view tagged kInjectedBackgroundViewTag carries the image inside the bar. Each bar keeps
// the kind of background it was given.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"

enum LZNavigationBarBackgroundType : std::uint64_t {
    LZNavigationBarBackgroundTypeNone = 0,
    LZNavigationBarBackgroundTypeCustomImage = 1,       // "navigationbar_background"
    LZNavigationBarBackgroundTypeBlackTranslucent = 2,  // "userinfo_navigationbar_background"
    LZNavigationBarBackgroundTypePicker = 3,            // "navigationbar_photos_background"
};

inline constexpr std::int64_t kInjectedBackgroundViewTag = 6789;

// Bar tint from the skin ("NavigationBariOS7TintColor", nil without one) and no background image
// at any bar position.
void clearSysBackgroundImage(ui::NavigationBar& bar);
// YES for the black translucent background.
bool shouldHideSysBackground(const ui::NavigationBar& bar);
// clearSysBackgroundImage, or for the black translucent background no tint and a transparent
// image at the top-attached position.
void resetSysBackgroundImage(ui::NavigationBar& bar);
// Runs the block with the bar showing its snapshot background (from system version 7, unless the
// bar hides its system background), then puts the bar back as it was.
void prepareSnapshotWithBlock(ui::NavigationBar& bar, const std::function<void()>& block);
ns::Ref<ui::ImageView> injectedBackgroundView(const ui::NavigationBar& bar);
// Finds or adds the injected image view, resets the system background and shows the image over the
// whole bar.
ns::Ref<ui::ImageView> injectedBackgroundImageViewWithImage(ui::NavigationBar& bar, const ns::Ref<ui::Image>& image);
void setBackgroundType(ui::NavigationBar& bar, std::uint64_t type);
std::uint64_t backgroundType(const ui::NavigationBar& bar);

// The device is held in one of the two landscape orientations.
bool isLandscapeOrientation();
// "name.png". Every screen is portrait only, so a bar never takes a landscape image.
std::string orientationRelatedImageName(std::string_view name);

void useCustomBackgroundImage(ui::NavigationBar& bar, bool orientationRelated);
inline void useCustomBackgroundImage(ui::NavigationBar& bar) {
    useCustomBackgroundImage(bar, false);
}
inline void useCustomOrientationRelatedBackgroundImage(ui::NavigationBar& bar) {
    useCustomBackgroundImage(bar, true);
}
void useBlackTranslucentBackgroundImage(ui::NavigationBar& bar);
void useCustomBackgroundImageForPicker(ui::NavigationBar& bar);

// The drawing of every navigation bar of the application (installed by installApplicationChrome):
// the skin image of the bar's background type over the whole background, status bar strip included.
void drawNavigationBarBackground(ui::NavigationBar& bar, const cg::Rect& rect);
