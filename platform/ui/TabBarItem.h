#pragma once

#include <optional>
#include <string>

#include "platform/cg/UIImage.h"
#include "platform/ns/Object.h"

namespace ui {

// The title, image, selected image and badge a controller shows in a tab bar. The accessors
// are virtual so that an item can keep its values elsewhere and hand them over selectively.
class TabBarItem : public ns::Object {
    NS_OBJECT_NAMED(TabBarItem, "UITabBarItem", ns::Object)
public:
    TabBarItem() = default;
    TabBarItem(std::optional<std::string> title, ns::Ref<Image> image, std::int64_t tag)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

    virtual std::optional<std::string> title() const { return title_; }
    virtual void setTitle(const std::optional<std::string>& title) { title_ = title; }
    virtual ns::Ref<Image> image() const { return image_; }
    virtual void setImage(const ns::Ref<Image>& image) { image_ = image; }
    virtual ns::Ref<Image> selectedImage() const { return selectedImage_; }
    virtual void setSelectedImage(const ns::Ref<Image>& image) { selectedImage_ = image; }
    virtual std::optional<std::string> badgeValue() const { return badgeValue_; }
    virtual void setBadgeValue(const std::optional<std::string>& badge) { badgeValue_ = badge; }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::optional<std::string> title_;
    ns::Ref<Image> image_;
    ns::Ref<Image> selectedImage_;
    std::optional<std::string> badgeValue_;
    std::int64_t tag_ = 0;
    bool enabled_ = true;
};

}  // namespace ui
