/*
 * Holds strings, a URL and an image, each separately. Every setter bumps changeCount_ even if the
 * value is unchanged. The general pasteboard is one shared instance, made on first use.
 */
#include "platform/ui/Pasteboard.h"

namespace ui {

ns::Ref<Pasteboard> Pasteboard::generalPasteboard() {
    static const ns::Ref<Pasteboard> general = ns::make<Pasteboard>();
    return general;
}

void Pasteboard::setString(const std::optional<std::string>& text) {
    strings_.clear();
    // A null text clears the strings, so string() returns nullopt.
    if (text) strings_.push_back(*text);
    ++changeCount_;
}

void Pasteboard::setStrings(std::vector<std::string> strings) {
    strings_ = std::move(strings);
    ++changeCount_;
}

void Pasteboard::setURL(std::optional<std::string> url) {
    url_ = std::move(url);
    ++changeCount_;
}

void Pasteboard::setImage(ns::Ref<Image> image) {
    image_ = std::move(image);
    ++changeCount_;
}

}  // namespace ui
