#pragma once

// What a screen the open-URL router makes from a class name answers. Every base screen adopts it
// with defaults; the router's screen manager makes an instance of the named class, initialises it
// with the link and its in-app parameters, and shows it.
//
// The two class-side questions are asked of a fresh, uninitialised instance of the class and must
// not depend on the instance.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ViewController.h"

class LZOpenUrlUiResponseManagerProtocol {
public:
    virtual ~LZOpenUrlUiResponseManagerProtocol() = default;

    // The initialiser: answers the ready screen, or nil.
    virtual ns::Ref<ui::ViewController> generateWithOpenUrlLink(const std::optional<std::string>& link,
                                                                const ns::Ref<ns::MutableDictionary>& inAppParas) = 0;
    // Class side: whether a screen of this class may be shown for the link.
    virtual bool isAllowShowViewControllerWithOpenUrlLink(const std::optional<std::string>& link,
                                                          const ns::Ref<ns::MutableDictionary>& inAppParas) const = 0;
    // Class side: the class to make instead of this one, or nil.
    virtual std::optional<std::string> classNameWillCreateWithOpenUrlLink(
        const std::optional<std::string>& link, const ns::Ref<ns::MutableDictionary>& inAppParas) const = 0;

    // NO keeps this instance from being shown.
    virtual bool allowShowMe() const { return true; }
    // 0 or 1 forces that way of showing the screen for the routing's data; anything else keeps
    // the routing's own.
    virtual std::int64_t forceEjectMeType(const ns::Id& openUrlData) {
        (void)openUrlData;
        return -1;
    }
};
