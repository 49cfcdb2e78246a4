#pragma once

// What the framework asks of the application's open-URL router: route a link, finish the link
// flow that showed a screen, open a link or its download link, and make an in-app browser
// screen. The navigation subsystem registers its router at start-up; until one is registered
// the shared router takes nothing (-1, NO, NO, nil).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/URL.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/ViewController.h"

class LZOpenUrlRouter : public ns::Object {
    NS_OBJECT(LZOpenUrlRouter, ns::Object)
public:
    // The answer of addContextByString for a link the router did not take.
    static constexpr std::int64_t kLinkNotTaken = -1;

    // The registered router, or one that takes nothing. Main thread only.
    static ns::Ref<LZOpenUrlRouter> sharedRouter();
    // Nil goes back to the router that takes nothing.
    static void setSharedRouter(ns::Ref<LZOpenUrlRouter> router);

    LZOpenUrlRouter() = default;

    // Routes a link (nil or empty: not taken) from the base screen (nil: the topmost presented
    // one); kLinkNotTaken when the router did not take it.
    virtual std::int64_t addContextByString(const std::optional<std::string>& link,
                                            const ns::Ref<ui::ViewController>& baseViewController,
                                            std::int64_t appInvokeType, std::int64_t ejectType,
                                            const ns::Ref<ns::MutableDictionary>& paraDict);
    // Tells every open-URL context that is `context`, or whose newest screen is `viewController`,
    // that its flow finished; YES when one matched.
    virtual bool didFinish(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController,
                           const ns::Ref<ns::Dictionary>& info);
    // Opens the link when the platform can, else the download link; YES when something opened.
    virtual bool openUrlOrDownload(const std::optional<std::string>& link,
                                   const std::optional<std::string>& downloadLink);
    // A new in-app browser screen on the URL with its parameters; with `locatesBeforeLoading` its
    // first load waits for one location attempt.
    virtual ns::Ref<ui::ViewController> webViewController(const ns::Ref<ns::URL>& url,
                                                          const ns::Ref<ns::Dictionary>& parameters,
                                                          bool locatesBeforeLoading);
};
