/*
 * Each of the four overrides appends its arguments, as one struct, to its own vector and returns
 * the matching answer field. A test therefore sets the answer fields before the code under test
 * runs, and reads the call vectors afterwards.
 */
#pragma once

// An open-URL router for tests: it keeps every call with its arguments and answers what the test
// told it to. Register it with LZOpenUrlRouter::setSharedRouter and unregister it at the end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/LZOpenUrlRouter.h"

class RecordingOpenUrlRouter : public LZOpenUrlRouter {
    NS_OBJECT(RecordingOpenUrlRouter, LZOpenUrlRouter)
public:
    struct AddContextCall {
        std::optional<std::string> link;
        ns::Ref<ui::ViewController> baseViewController;
        std::int64_t appInvokeType = 0;
        std::int64_t ejectType = 0;
        ns::Ref<ns::MutableDictionary> paraDict;
    };
    struct DidFinishCall {
        ns::Id context;
        ns::Ref<ui::ViewController> viewController;
        ns::Ref<ns::Dictionary> info;
    };
    struct OpenCall {
        std::optional<std::string> link;
        std::optional<std::string> downloadLink;
    };
    struct WebViewControllerCall {
        ns::Ref<ns::URL> url;
        ns::Ref<ns::Dictionary> parameters;
        bool locatesBeforeLoading = false;
    };

    // What the router answers.
    std::int64_t addContextAnswer = kLinkNotTaken;
    bool didFinishAnswer = false;
    bool openAnswer = false;
    // Left empty, webViewController hands back an empty Ref, so callers see no controller unless
    // the test supplies one.
    ns::Ref<ui::ViewController> webViewControllerAnswer;

    // Calls are kept in the order they arrive, one entry per call, and the class never clears
    // them.
    std::vector<AddContextCall> addContextCalls;
    std::vector<DidFinishCall> didFinishCalls;
    std::vector<OpenCall> openCalls;
    std::vector<WebViewControllerCall> webViewControllerCalls;

    std::int64_t addContextByString(const std::optional<std::string>& link, const ns::Ref<ui::ViewController>& base,
                                    std::int64_t appInvokeType, std::int64_t ejectType,
                                    const ns::Ref<ns::MutableDictionary>& paraDict) override {
        // The arguments are stored as given, so a test can check the exact link, invoke and eject
        // types, and the dictionary it passed.
        addContextCalls.push_back({link, base, appInvokeType, ejectType, paraDict});
        return addContextAnswer;
    }
    bool didFinish(const ns::Id& context, const ns::Ref<ui::ViewController>& viewController,
                   const ns::Ref<ns::Dictionary>& info) override {
        didFinishCalls.push_back({context, viewController, info});
        return didFinishAnswer;
    }
    bool openUrlOrDownload(const std::optional<std::string>& link,
                           const std::optional<std::string>& downloadLink) override {
        openCalls.push_back({link, downloadLink});
        return openAnswer;
    }
    ns::Ref<ui::ViewController> webViewController(const ns::Ref<ns::URL>& url,
                                                  const ns::Ref<ns::Dictionary>& parameters,
                                                  bool locatesBeforeLoading) override {
        // The locatesBeforeLoading flag is kept alongside the URL and parameters, so a test can
        // tell the two ways of asking for a web screen apart.
        webViewControllerCalls.push_back({url, parameters, locatesBeforeLoading});
        return webViewControllerAnswer;
    }
};
