#pragma once

// A tab bar item for a tab bar that draws its items itself. From system version 7 it keeps its
// title, images and badge in properties of its own and hands them to the platform only while
// VoiceOver runs, so that the screen reader still reads the tabs; below 7 it is the platform's item.

#include <optional>
#include <set>
#include <string>

#include "platform/ns/Value.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Color.h"
#include "platform/ui/TabBarItem.h"

class LZTabBarItem final : public ui::TabBarItem {
    NS_OBJECT(LZTabBarItem, ui::TabBarItem)
public:
    // Follows the screen reader's state from then on.
    LZTabBarItem();
    ~LZTabBarItem() override;

    // From system version 7 the setters store into the properties of their own, passing the value
    // on only while VoiceOver runs, and the getters answer the stored values.
    std::optional<std::string> badgeValue() const override;
    void setBadgeValue(const std::optional<std::string>& badge) override;
    void setTitle(const std::optional<std::string>& title) override;
    ns::Ref<ui::Image> image() const override;
    void setImage(const ns::Ref<ui::Image>& image) override;
    ns::Ref<ui::Image> selectedImage() const override;
    void setSelectedImage(const ns::Ref<ui::Image>& image) override;
    // The platform's title below system version 7, title4iOS7 from 7.
    std::optional<std::string> combinedTitle() const;

    // What the platform shows: the current values while VoiceOver runs, nothing otherwise.
    void accessibilityDidEnableVoiceOver();
    void accessibilityDidDisableVoiceOver();

    // The key paths a drawing tab bar observes on its items.
    static std::string badgeValueKeyPath();
    static std::string titleKeyPath();
    static std::string imageKeyPath();
    static std::string selectedImageKeyPath();
    static std::set<std::string> keyPaths();

    const std::optional<std::string>& badgeValue4iOS7() const { return badgeValue4iOS7_; }
    void setBadgeValue4iOS7(std::optional<std::string> value) { badgeValue4iOS7_ = std::move(value); }
    const std::optional<std::string>& title4iOS7() const { return title4iOS7_; }
    void setTitle4iOS7(std::optional<std::string> value) { title4iOS7_ = std::move(value); }
    const ns::Ref<ui::Image>& image4iOS7() const { return image4iOS7_; }
    void setImage4iOS7(ns::Ref<ui::Image> image) { image4iOS7_ = std::move(image); }
    const ns::Ref<ui::Image>& selectedImage4iOS7() const { return selectedImage4iOS7_; }
    void setSelectedImage4iOS7(ns::Ref<ui::Image> image) { selectedImage4iOS7_ = std::move(image); }
    const ns::Ref<ui::Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ns::Ref<ui::Image> image) { highlightedImage_ = std::move(image); }
    const ns::Ref<ui::Image>& disabledImage() const { return disabledImage_; }
    void setDisabledImage(ns::Ref<ui::Image> image) { disabledImage_ = std::move(image); }
    const ns::Ref<ui::Image>& badgeImage() const { return badgeImage_; }
    void setBadgeImage(ns::Ref<ui::Image> image) { badgeImage_ = std::move(image); }
    const ns::Ref<ns::Value>& badgeEdgeInsets() const { return badgeEdgeInsets_; }
    void setBadgeEdgeInsets(ns::Ref<ns::Value> insets) { badgeEdgeInsets_ = std::move(insets); }
    const ns::Ref<ui::Image>& dotIndicatorImage() const { return dotIndicatorImage_; }
    void setDotIndicatorImage(ns::Ref<ui::Image> image) { dotIndicatorImage_ = std::move(image); }
    const ns::Ref<ui::Color>& titleColor() const { return titleColor_; }
    void setTitleColor(ns::Ref<ui::Color> color) { titleColor_ = std::move(color); }
    const ns::Ref<ui::Color>& titleHighlightedColor() const { return titleHighlightedColor_; }
    void setTitleHighlightedColor(ns::Ref<ui::Color> color) { titleHighlightedColor_ = std::move(color); }
    const ns::Ref<ui::Color>& titleSelectedColor() const { return titleSelectedColor_; }
    void setTitleSelectedColor(ns::Ref<ui::Color> color) { titleSelectedColor_ = std::move(color); }
    const ns::Ref<ui::Color>& badgeTextColor() const { return badgeTextColor_; }
    void setBadgeTextColor(ns::Ref<ui::Color> color) { badgeTextColor_ = std::move(color); }

private:
    static bool keepsOwnValues();
    // From system version 7 the item keeps the value and the platform gets it only while
    // VoiceOver runs; below 7 the platform keeps it.
    template <class Value, class PlatformSetter>
    static void keep(Value& own, const Value& value, PlatformSetter platformSetter) {
        if (keepsOwnValues()) {
            own = value;
            if (!ui::Accessibility::isVoiceOverRunning()) return;
        }
        platformSetter();
    }

    std::optional<std::string> badgeValue4iOS7_;
    std::optional<std::string> title4iOS7_;
    ns::Ref<ui::Image> image4iOS7_;
    ns::Ref<ui::Image> selectedImage4iOS7_;
    ns::Ref<ui::Image> highlightedImage_;
    ns::Ref<ui::Image> disabledImage_;
    ns::Ref<ui::Image> badgeImage_;
    ns::Ref<ns::Value> badgeEdgeInsets_;
    ns::Ref<ui::Image> dotIndicatorImage_;
    ns::Ref<ui::Color> titleColor_;
    ns::Ref<ui::Color> titleHighlightedColor_;
    ns::Ref<ui::Color> titleSelectedColor_;
    ns::Ref<ui::Color> badgeTextColor_;
};
