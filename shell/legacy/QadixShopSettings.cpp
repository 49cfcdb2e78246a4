/*
 * Reads the three shop addresses from the service roots and keeps each one only when it has its
 * expected form; a malformed one is logged and treated as unset. shownShopText passes a
 * percent-escaped shop text through stringByReplacingPercentEscapesOnce and then shownText to get
 * what a label shows.
 */
#include "shell/legacy/QadixShopSettings.h"

#include "foundation/StringPercentEscapes.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/Log.h"
#include "ui/LZShownText.h"

namespace {

constexpr std::size_t kCartPrefixLength = 67;
constexpr std::size_t kMallRootLength = 20;
constexpr const char* kCartPath = "/awp/base/cart.htm#!/awp/core/buy.htm?cartIds";
constexpr const char* kPressPath = "/mobile-press.php";

// An unset root gives nullopt silently, and a malformed one gives nullopt with a warning, so
// callers see both the same way. A value that passes hasForm is returned as read.
std::optional<std::string> setting(const char* name, bool (*hasForm)(const std::string&)) {
    std::string value = LZServiceRoots::root(name);
    if (value.empty()) return std::nullopt;
    if (!hasForm(value)) {
        ns::log::warn("the shop setting {} does not have its form; it is left out", name);
        return std::nullopt;
    }
    return value;
}

bool isHTTPAddress(const std::string& value) {
    return value.starts_with("http://") && value.size() > std::string_view("http://").size();
}

}  // namespace

QadixShopSettings QadixShopSettings::load() {
    return {
        setting(kPressPageName,
                [](const std::string& value) { return isHTTPAddress(value) && value.ends_with(kPressPath); }),
        setting(kCartPrefixName,
                [](const std::string& value) {
                    return value.size() == kCartPrefixLength && isHTTPAddress(value) && value.ends_with(kCartPath);
                }),
        setting(kMallRootName,
                [](const std::string& value) { return value.size() == kMallRootLength && isHTTPAddress(value); }),
    };
}

std::string shownShopText(const std::optional<std::string>& text) {
    // An absent text gives an empty string rather than going through shownText.
    return text ? shownText(stringByReplacingPercentEscapesOnce(*text)) : std::string();
}
