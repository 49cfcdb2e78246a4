/*
 * Keeps the item's badge, title and images in its own fields from system version 7. A notification
 * observer set up in the constructor copies them into the platform item when VoiceOver starts and
 * clears the platform's copies when it stops. Below 7 every accessor and setter passes straight
 * through to ui::TabBarItem. The key-path helpers choose between the stored fields and the
 * platform's properties by the same version test, so a drawing tab bar observes whichever one
 * actually changes. The observer captures this, so the destructor must remove it.
 */
#include "ui/LZTabBarItem.h"

#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Accessibility.h"
#include "ui/DeviceHelpers.h"

LZTabBarItem::LZTabBarItem() {
    ns::NotificationCenter::defaultCenter()->addObserver(this, ui::AccessibilityVoiceOverStatusChanged, {},
                                                         [this](const ns::Ref<ns::Notification>&) {
                                                             // Below version 7 the platform holds the only copy
                                                             // of the values, so clearing it here would lose
                                                             // them.
                                                             if (!keepsOwnValues()) return;
                                                             if (ui::Accessibility::isVoiceOverRunning()) {
                                                                 accessibilityDidEnableVoiceOver();
                                                             } else {
                                                                 accessibilityDidDisableVoiceOver();
                                                             }
                                                         });
}

LZTabBarItem::~LZTabBarItem() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

// Every getter, setter and key path goes through this one test, so they all agree on which store
// holds the values.
bool LZTabBarItem::keepsOwnValues() {
    return systemMainVersion() >= 7;
}

std::optional<std::string> LZTabBarItem::badgeValue() const {
    return keepsOwnValues() ? badgeValue4iOS7_ : ui::TabBarItem::badgeValue();
}

void LZTabBarItem::setBadgeValue(const std::optional<std::string>& badge) {
    keep(badgeValue4iOS7_, badge, [&] { ui::TabBarItem::setBadgeValue(badge); });
}

void LZTabBarItem::setTitle(const std::optional<std::string>& title) {
    keep(title4iOS7_, title, [&] { ui::TabBarItem::setTitle(title); });
}

ns::Ref<ui::Image> LZTabBarItem::image() const {
    return keepsOwnValues() ? image4iOS7_ : ui::TabBarItem::image();
}

void LZTabBarItem::setImage(const ns::Ref<ui::Image>& image) {
    keep(image4iOS7_, image, [&] { ui::TabBarItem::setImage(image); });
}

ns::Ref<ui::Image> LZTabBarItem::selectedImage() const {
    return keepsOwnValues() ? selectedImage4iOS7_ : ui::TabBarItem::selectedImage();
}

void LZTabBarItem::setSelectedImage(const ns::Ref<ui::Image>& image) {
    keep(selectedImage4iOS7_, image, [&] { ui::TabBarItem::setSelectedImage(image); });
}

std::optional<std::string> LZTabBarItem::combinedTitle() const {
    return keepsOwnValues() ? title4iOS7_ : title();
}

// Reads the stored values through badgeValue() and combinedTitle(), which answer the own fields
// from version 7. The base-class setters are called so that keep() is bypassed and the own fields
// are left as they are.
void LZTabBarItem::accessibilityDidEnableVoiceOver() {
    ui::TabBarItem::setBadgeValue(badgeValue());
    ui::TabBarItem::setTitle(combinedTitle());
    ui::TabBarItem::setImage(image4iOS7_);
    ui::TabBarItem::setSelectedImage(selectedImage4iOS7_);
}

// Clears only the platform's copies; the own fields keep their values for the next time VoiceOver
// starts.
void LZTabBarItem::accessibilityDidDisableVoiceOver() {
    ui::TabBarItem::setBadgeValue(std::nullopt);
    ui::TabBarItem::setTitle(std::nullopt);
    ui::TabBarItem::setImage({});
    ui::TabBarItem::setSelectedImage({});
}

std::string LZTabBarItem::badgeValueKeyPath() {
    // From version 7 the platform's badgeValue stays nil unless VoiceOver runs, so observers must
    // watch the stored property instead.
    return keepsOwnValues() ? "badgeValue4iOS7" : "badgeValue";
}

std::string LZTabBarItem::titleKeyPath() {
    return keepsOwnValues() ? "title4iOS7" : "title";
}

std::string LZTabBarItem::imageKeyPath() {
    return keepsOwnValues() ? "image4iOS7" : "image";
}

std::string LZTabBarItem::selectedImageKeyPath() {
    return keepsOwnValues() ? "selectedImage4iOS7" : "selectedImage";
}

std::set<std::string> LZTabBarItem::keyPaths() {
    // Only the first four names depend on the version; the rest are properties this class alone
    // keeps, the same on every version.
    return {
        badgeValueKeyPath(),     titleKeyPath(),       imageKeyPath(),    selectedImageKeyPath(), "highlightedImage",
        "disabledImage",         "badgeImage",         "badgeEdgeInsets", "dotIndicatorImage",    "titleColor",
        "titleHighlightedColor", "titleSelectedColor", "badgeTextColor"};
}
