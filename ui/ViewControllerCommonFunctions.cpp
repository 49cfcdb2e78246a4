/*
 * Builds links for catalogue items, opens them through the shared open-URL router and makes
 * browser screens for them. openUrlWithParaDict offers the raw link first and falls back on
 * processedUrlAndParaDict, which builds the link and then records short links through
 * saveUrlToParaDictIfNeedWithUrl. The catalogue item is read under kCreateUrlParaDictKey, and
 * browser parameters are written under kWebControllerParaDictKey.
 */
#include "ui/ViewControllerCommonFunctions.h"

#include <algorithm>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "foundation/URLUtilities.h"
#include "foundation/Utilities.h"
#include "network/LZServiceRoots.h"
#include "platform/net/PercentEncoding.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "ui/DeviceHelpers.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/LZOpenUrlRouter.h"
#include "ui/LZUniversialViewController.h"

namespace {

// Splits at every comma without trimming and also takes the text after the last comma: "wm,,ua"
// gives "wm", "", "ua", and a missing or empty list gives one empty name that matches nothing.
std::vector<std::string> listedParameters(const ns::Ref<ns::Dictionary>& item) {
    std::vector<std::string> names;
    auto list = lz_stringForKey(item, "platform_params").value_or("");
    std::size_t start = 0;
    while (start <= list.size()) {
        auto end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Exact, case-sensitive match: " ua" with a space is not listed.
bool listed(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Only the services themselves learn the device and where it is.
bool isServiceLink(const std::string& link) {
    auto url = ns::URL::withString(link);
    return url && LZServiceRoots::isServiceHost(url->host());
}

// A link that does not parse as given is percent-escaped and tried once more.
ns::Ref<ns::URL> urlOfLink(const std::string& link) {
    if (auto url = ns::URL::withString(link)) return url;
    return ns::URL::withString(ns::percentEscape(link, ns::PercentEscaping::URLString));
}

}  // namespace

std::optional<std::string> urlForCatalogItem(const ns::Ref<ns::Dictionary>& item) {
    auto link = lz_stringForKey(item, "link");
    if (!link || link->empty()) return link;
    auto names = listedParameters(item);
    auto parameters = ns::make<ns::MutableDictionary>();
    if (listed(names, "wm")) parameters->setObject(ns::str(Utilities::wm()), "wm");
    if (listed(names, "ua")) {
        if (auto ua = ns::UserDefaults::standardUserDefaults()->stringForKey("machinePlatForm")) {
            parameters->setObject(ns::str(*ua), "ua");
        }
    }
    // A link whose parsed host is not a configured service host, or that does not parse at all,
    // gets no identifier and no coordinates.
    bool toService = isServiceLink(*link);
    if (listed(names, "udid") && toService) parameters->setObject(ns::str(uniqueIdentifier()), "udid");
    auto latitude = lz_objectForKey(item, "lat");
    auto longitude = lz_objectForKey(item, "long");
    // Coordinates go only as a pair, and only when the item has both.
    if (listed(names, "coordinate") && toService && latitude && longitude) {
        parameters->setObject(latitude, "lat");
        parameters->setObject(longitude, "long");
    }
    if (parameters->count() == 0) return link;
    return urlStringWithEscapedParameters(link, parameters, std::string("GET"));
}

void saveUrlToParaDictIfNeedWithUrl(const std::optional<std::string>& url,
                                    const ns::Ref<ns::MutableDictionary>& paraDict) {
    std::string prefix = LZServiceRoots::root(LZServiceRoots::MicroblogShortLink);
    // An empty prefix would match every link through starts_with, so that case stops here too.
    if (!url || !paraDict || prefix.empty() || !url->starts_with(prefix)) return;
    auto existing = lz_dictForKey(paraDict, kWebControllerParaDictKey);
    // Edits a mutable copy of any existing browser parameters and stores it back under
    // kWebControllerParaDictKey.
    auto parameters = existing ? existing->mutableCopy() : ns::make<ns::MutableDictionary>();
    parameters->setObject(ns::str(urlEncodedString(std::string_view(*url))), kWebViewShortLinkKey);
    paraDict->setObject(parameters, kWebControllerParaDictKey);
}

std::optional<std::string> processedUrlAndParaDict(const ns::Ref<ns::MutableDictionary>& paraDict,
                                                   const std::optional<std::string>& baseUrl, unsigned options) {
    // Nil only when there is neither a dictionary nor a base link.
    if (!paraDict && !baseUrl) return std::nullopt;
    auto item = lz_dictForKey(paraDict, kCreateUrlParaDictKey);
    std::optional<std::string> url;
    // Without a base link, the link is built from the item; a base link takes a non-empty item's
    // entries as GET parameters, or else is used as it is.
    if (!baseUrl) {
        url = urlForCatalogItem(item);
    } else if (item && item->count() > 0) {
        url = urlStringWithEscapedParameters(baseUrl, item, std::string("GET"));
    } else {
        url = baseUrl;
    }
    // Only bit kProcessedUrlOptionDisableRewrite of options is read; when set, it appends the flag
    // text to the link.
    if (url && (options & kProcessedUrlOptionDisableRewrite)) *url += "&disable_tolvurl=1";
    saveUrlToParaDictIfNeedWithUrl(url, paraDict);
    return url;
}

void openUrlWithParaDict(const ns::Id& paraDict, const ns::Ref<ui::ViewController>& controller) {
    auto parameters = ns::cast<ns::MutableDictionary>(paraDict);
    // Does nothing unless paraDict is a mutable dictionary holding a catalogue item, because later
    // steps write into it.
    if (!parameters || !parameters->objectForKey(kCreateUrlParaDictKey)) return;
    auto item = lz_dictForKey(parameters, kCreateUrlParaDictKey);
    auto link = lz_stringForKey(item, "link");
    auto download = lz_stringForKey(item, "download");
    auto router = LZOpenUrlRouter::sharedRouter();
    // Any answer other than kLinkNotTaken means the router handled the raw link, and the call
    // ends.
    if (router->addContextByString(link, controller, 1, 2, parameters) != LZOpenUrlRouter::kLinkNotTaken) return;
    // A link and a download link, both non-empty, go to openUrlOrDownload instead.
    if (link && !link->empty() && download && !download->empty()) {
        router->openUrlOrDownload(link, download);
        return;
    }
    // Otherwise the link rebuilt from the item is offered once more.
    router->addContextByString(processedUrlAndParaDict(parameters, std::nullopt, 0), controller, 1, 2, parameters);
}

ns::Ref<ui::ViewController> viewControllerForCatalogItem(const ns::Ref<ns::Dictionary>& itemDict,
                                                         const std::optional<std::string>& linkItemUrl,
                                                         bool returnNavigation, const ns::Id& sourceType,
                                                         const std::optional<std::string>& navTitle) {
    auto item = lz_dictForKey(itemDict, kCreateUrlParaDictKey);
    std::optional<std::string> link = linkItemUrl;
    // A given link wins unless the item sets NeedRecreateUrl to "1"; without a given link, the
    // item's built link is used.
    if (item && (!link || lz_stringForKey(item, "NeedRecreateUrl") == "1")) link = urlForCatalogItem(item);
    if (!link || link->empty()) return nullptr;
    auto url = urlOfLink(*link);
    if (!url) return nullptr;

    auto names = listedParameters(item);
    // The browser is asked to find the location itself only when coordinate is listed and the item
    // lacks lat or long.
    bool locates = listed(names, "coordinate") && !(lz_hasKey(item, "lat") && lz_hasKey(item, "long"));
    auto screen = LZOpenUrlRouter::sharedRouter()->webViewController(
        url, lz_dictForKey(itemDict, kWebControllerParaDictKey), locates);
    if (!screen) return nullptr;
    // Title order: the outer dictionary, then the item, then navTitle, then the link's title query
    // value; the title may still stay empty.
    auto title = lz_stringForKey(itemDict, "title");
    if (!title) title = lz_stringForKey(item, "title");
    if (!title) title = navTitle;
    if (!title) title = urlQueryValueForKey(*link, "title");
    screen->setTitle(title);
    if (auto universal = ns::cast<LZUniversialViewController>(screen)) universal->setSourceType(sourceType);
    // A true returnNavigation returns the bare screen; false wraps it in a new navigation
    // controller.
    if (returnNavigation) return screen;
    return ns::make<ui::NavigationController>(screen);
}

void showLinks(const std::vector<ns::Ref<ns::URL>>& links,
               const std::function<void(const ns::Ref<LZCustomActionSheet>&)>& showActionSheetBlock,
               const std::function<void(const ns::Ref<ns::URL>&)>& openLinkBlock) {
    auto sheet = ns::make<LZCustomActionSheet>(localizedStringNoComment("点击其中一个链接打开"), std::nullopt);
    for (const auto& link : links) {
        // Null links get no row; each row keeps its own link and a copy of the open block.
        if (!link) continue;
        sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(
            LZCustomActionSheetItemTypeText, link->absoluteString(), [openLinkBlock, link] {
                if (openLinkBlock) openLinkBlock(link);
            }));
    }
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText,
                                                                        localizedStringNoComment("取消"), {}));
    if (showActionSheetBlock) showActionSheetBlock(sheet);
}

bool isTopViewController(const ui::ViewController& controller) {
    auto navigation = controller.navigationController();
    return navigation && navigation->topViewController().get() == &controller;
}

bool isModalViewController(const ui::ViewController& controller) {
    auto navigation = controller.navigationController();
    auto tabBar = controller.tabBarController();
    auto presentedBy = [](const ns::Ref<ui::ViewController>& holder, const ui::ViewController* presented) {
        return holder && holder->modalViewController().get() == presented;
    };
    // Each test passes when the screen is its holder's modal controller, when its navigation
    // controller is its own holder's modal controller, or when the tab bar controller's holder is
    // a tab bar controller.
    auto tests = [&](auto holderOf) {
        return presentedBy(holderOf(controller), &controller) ||
               (navigation && presentedBy(holderOf(*navigation), navigation.get())) ||
               (tabBar && ns::cast<ui::TabBarController>(holderOf(*tabBar)));
    };
    // Holders are tried first as parent controllers, then as presenting controllers; either hit
    // makes the screen modal.
    return tests([](const ui::ViewController& c) { return c.parentViewController(); }) ||
           tests([](const ui::ViewController& c) { return c.presentingViewController(); });
}
