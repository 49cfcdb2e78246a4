#pragma once

// Named colours of the skin (the UIColor(Skin) category): every colour of the interface is looked
// up by key in the bundle's colour table "config.plist", whose values are colour strings
// "red, green, blue[, alpha]" with components 0...255 and alpha 0...1.

#include <array>
#include <string_view>

#include "platform/ui/Color.h"

// The keys the system looks up; "config.plist" gives each a colour.
inline constexpr std::array<std::string_view, 56> LZSkinColorKeys = {
    "KVNMainBackgroundColor",
    "KVNMainNavigationbarBackgroundColor",
    "KVNMainContentTextColor",
    "KVNHomeNumberTextColor",
    "KVNHomeTestButtonBackgroundColor",
    "KVNLeftExamAnswerSheetButtonBackgroundColor",
    "KVNLeftPanelButtonTextColor",
    "KVNLeftPanelButtonTextHighLightedColor",
    "CommonViewBackgroundColor",
    "CommonMainTitleTextColor",
    "CommonTitleTextColor",
    "CommonTitleTextDisableColor",
    "LoginTextFieldPlaceholderTextColor",
    "LoginTextFieldTextColor",
    "LoginButtonTitleColor",
    "MainFeedBackgroundColor",
    "MainFeedRetweetBackgroundColor",
    "MainContentTextColor",
    "MainContentRetweetTextColor",
    "MainContentSplitLineColor",
    "MainContentSubtitleTextColor",
    "MainContentButtonTextColor",
    "MainLinkTextColor",
    "MainLinkDisabledTextColor",
    "MainHighlightTextColor",
    "MainHighlightDisabledTextColor",
    "MainButtonShadowTextColorForLightColorButton",
    "MainButtonShadowTextColorForDeepColorButton",
    "MainButtonShadowDisabledTextColorForLightColorButton",
    "MainActionSheetBackgroundColor",
    "MainActionSheetBackgroundHighlightedColor",
    "TableViewCellSelectedBackgroundGradientColorTop",
    "TableViewCellSelectedBackgroundGradientColorBottom",
    "TableViewHeaderTextColor",
    "OrderListTitleTextColor",
    "OrderListReceiveTitleTextColor",
    "AddUserInfoTitleTextColor",
    "ToolbarTitleColor",
    "TabBarTitleColor",
    "TabBarSelectedTitleColor",
    "TabBarBadgeTextColor",
    "SettingsBadgeTextColor",
    "NavigationBarTitleColor",
    "NavigationBariOS7TintColor",
    "NavigationBarButtonTextColor",
    "NavigationBarButtonDisabledTextColor",
    "ImageMaskColor",
    "WebViewProgressBarFillColor",
    "PageInfoPRLMPromptTextColor",
    "PageInfoPRLMPromptTextShadowColor",
    "EmptyViewTextColor",
    "EmptyViewTextShadowColor",
    "ContentImageProgressTrackColor",
    "ContentImageProgressBackgroundColor",
    "KQSkinColorKeyNotificationListTitleTextColor",
    "KQSkinColorKeyNotificationListHasReadTextColor",
};

// The colour, or white for nil.
ns::Ref<ui::Color> colorWithMaybeNilColor(const ns::Ref<ui::Color>& color);

// The colour of the key, or white when the table has none for it. The colour call of the system.
ns::Ref<ui::Color> skinColorForKey(std::string_view key);
// The colour of the key, or `defaultColor` (which may be nil) when the table has none for it.
ns::Ref<ui::Color> skinColorForKey(std::string_view key, const ns::Ref<ui::Color>& defaultColor);
// The cache flag is accepted and not used: the table is read once per resource folder either way.
ns::Ref<ui::Color> skinColorForKey(std::string_view key, bool cache);
ns::Ref<ui::Color> skinColorForKey(std::string_view key, bool cache, const ns::Ref<ui::Color>& defaultColor);

// The colour of a colour string: exactly three or four parts separated by ",", each read as a
// number after optional blanks (a part without one reads 0); red, green and blue are divided by
// 255, alpha is taken as written (1 without a fourth part); nothing is clamped. Nil otherwise.
ns::Ref<ui::Color> colorWithRGBAString(std::string_view string);
