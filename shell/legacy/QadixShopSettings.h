#pragma once

// Where the legacy shop shell sends its users: the legacy site's press page, and the outside
// shopping sites whose cart and mall pages the shop web page hands to a browser of their own.
// They are configuration, never code: entries of the bundle's "ServiceRoots.json" (overridden as
// every root is, by LZ_SERVICE_ROOT_<name>). A value without its form counts as missing, so that a
// bad entry makes no link match rather than every link.

#include <optional>
#include <string>

struct QadixShopSettings {
    static constexpr const char* kPressPageName = "QadixPressPage";
    static constexpr const char* kCartPrefixName = "QadixCartPrefix";
    static constexpr const char* kMallRootName = "QadixMallRoot";

    // An http address whose path is "/mobile-press.php".
    std::optional<std::string> pressPage;
    // 67 characters: an http address ending in "/awp/base/cart.htm#!/awp/core/buy.htm?cartIds".
    std::optional<std::string> cartPrefix;
    // 20 characters: an http address.
    std::optional<std::string> mallRoot;

    static QadixShopSettings load();
};

// What a label shows of a shop's text: the texts come percent-escaped as UTF-8 (one that does not
// decode is shown as it came), and a reply's text of any size is shown through shownText.
std::string shownShopText(const std::optional<std::string>& text);
