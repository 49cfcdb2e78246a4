#pragma once

// The handling of catalogue items every screen can use (the UIViewController(CommonFunctions)
// category): an item's link with the platform parameters the server asks for, opening it through
// the open-URL router, a browser screen for it, a sheet listing several links, and two tests of a
// screen's place.
//
// A catalogue item is a server dictionary: "link", "download", "platform_params" (a comma-separated
// list of "wm", "ua", "udid", "coordinate"), "lat", "long", "title", "NeedRecreateUrl". The
// parameter dictionary handed to the router holds the item under "createUrlParaDict" and the
// browser's parameters under "webControllerParaDict".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/URL.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/ViewController.h"

class LZCustomActionSheet;

inline constexpr const char* kCreateUrlParaDictKey = "createUrlParaDict";
inline constexpr const char* kWebControllerParaDictKey = "webControllerParaDict";
inline constexpr const char* kWebViewShortLinkKey = "tolvmivra_webview_shortlink";
// Option bit of processedUrlAndParaDict: the link asks the service not to rewrite it.
inline constexpr unsigned kProcessedUrlOptionDisableRewrite = 2;

// The item's link with its listed platform parameters appended as escaped GET parameters; nil
// without an item or a link, an empty link unchanged. The device identifier and the coordinates
// go only to links of a configured service host.
std::optional<std::string> urlForCatalogItem(const ns::Ref<ns::Dictionary>& item);
// A link of the microblog service's link shortener is kept, escaped, in the browser's parameters.
void saveUrlToParaDictIfNeedWithUrl(const std::optional<std::string>& url,
                                    const ns::Ref<ns::MutableDictionary>& paraDict);
std::optional<std::string> processedUrlAndParaDict(const ns::Ref<ns::MutableDictionary>& paraDict,
                                                   const std::optional<std::string>& baseUrl, unsigned options);
// Offers the item's link to the router; when it does not take it, its link or download link, else
// the built link, again to the router.
void openUrlWithParaDict(const ns::Id& paraDict, const ns::Ref<ui::ViewController>& controller);
// A browser screen for the item, given the source type: itself with `returnNavigation`, else
// inside a new navigation controller; nil without a link.
ns::Ref<ui::ViewController> viewControllerForCatalogItem(const ns::Ref<ns::Dictionary>& itemDict,
                                                         const std::optional<std::string>& linkItemUrl,
                                                         bool returnNavigation, const ns::Id& sourceType,
                                                         const std::optional<std::string>& navTitle);
// A sheet titled "点击其中一个链接打开" with one row per link and "取消"; handed to the show block,
// not shown here.
void showLinks(const std::vector<ns::Ref<ns::URL>>& links,
               const std::function<void(const ns::Ref<LZCustomActionSheet>&)>& showActionSheetBlock,
               const std::function<void(const ns::Ref<ns::URL>&)>& openLinkBlock);
bool isTopViewController(const ui::ViewController& controller);
bool isModalViewController(const ui::ViewController& controller);
