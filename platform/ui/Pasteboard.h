#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cg/UIImage.h"
#include "platform/ns/Object.h"

namespace ui {

// The system's copy-and-paste store; the general one is shared by the whole process.
class Pasteboard : public ns::Object {
    NS_OBJECT_NAMED(Pasteboard, "UIPasteboard", ns::Object)
public:
    Pasteboard() = default;
    static ns::Ref<Pasteboard> generalPasteboard();

    std::optional<std::string> string() const {
        return strings_.empty() ? std::nullopt : std::optional<std::string>(strings_.front());
    }
    void setString(const std::optional<std::string>& text);
    const std::vector<std::string>& strings() const { return strings_; }
    void setStrings(std::vector<std::string> strings);
    const std::optional<std::string>& URL() const { return url_; }
    void setURL(std::optional<std::string> url);
    const ns::Ref<Image>& image() const { return image_; }
    void setImage(ns::Ref<Image> image);
    // Counts every change, as the platform's change count.
    std::int64_t changeCount() const { return changeCount_; }

private:
    std::vector<std::string> strings_;
    std::optional<std::string> url_;
    ns::Ref<Image> image_;
    std::int64_t changeCount_ = 0;
};

}  // namespace ui
