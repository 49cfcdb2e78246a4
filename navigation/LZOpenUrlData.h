#pragma once

// What the router knows of one routable link: as a preset entry of the table, and as the data of
// one routing context, which copies the entry's values into data of its own.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ViewController.h"

// How the caller asked for the link: a one-shot routing leaves the queue as soon as it starts; an
// exclusive one replaces every queued exclusive routing and closes its screen when stopped.
enum LZOpenUrlInvokeType : int {
    LZOpenUrlInvokeTypeOneShot = 1,
    LZOpenUrlInvokeTypeExclusive = 2,
};

// How a routed screen is shown; other values show nothing.
enum LZOpenUrlEjectViewType : int {
    LZOpenUrlEjectViewTypePush = 0,
    LZOpenUrlEjectViewTypePresent = 1,
};

class LZOpenUrlData : public ns::Object {
    NS_OBJECT(LZOpenUrlData, ns::Object)
public:
    LZOpenUrlData() = default;
    // A preset entry from a leaf of the table file ("create", "eject", "response", "invoke").
    LZOpenUrlData(std::string key, const ns::Dictionary& leaf);

    // Copies the entry's key, classes, eject type and invoke type; the accepted invoke types, the
    // link, the screens, the parameters and the calling application stay the receiver's.
    void setValuesFromPresetData(const ns::Ref<LZOpenUrlData>& entry);

    const std::optional<std::string>& callbackURI() const { return callbackURI_; }
    void setCallbackURI(std::optional<std::string> uri) { callbackURI_ = std::move(uri); }
    const std::optional<std::string>& appKey() const { return appKey_; }
    void setAppKey(std::optional<std::string> key) { appKey_ = std::move(key); }
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
    const std::optional<std::string>& responseUIKey() const { return responseUIKey_; }
    void setResponseUIKey(std::optional<std::string> key) { responseUIKey_ = std::move(key); }
    const std::optional<std::string>& key() const { return key_; }
    void setKey(std::optional<std::string> key) { key_ = std::move(key); }
    const std::optional<std::string>& createKey() const { return createKey_; }
    void setCreateKey(std::optional<std::string> key) { createKey_ = std::move(key); }
    int ejectViewType() const { return ejectViewType_; }
    void setEjectViewType(int type) { ejectViewType_ = type; }
    int invokeType() const { return invokeType_; }
    void setInvokeType(int type) { invokeType_ = type; }
    // Bit mask of the invoke types the entry accepts.
    std::int64_t invokeAllowed() const { return invokeAllowed_; }
    void setInvokeAllowed(std::int64_t mask) { invokeAllowed_ = mask; }
    ns::Ref<ui::ViewController> basicViewController() const { return basicViewController_.lock(); }
    void setBasicViewController(const ns::Ref<ui::ViewController>& controller) { basicViewController_ = controller; }
    // The screen the context showed (its navigation controller when presented; the store page).
    ns::Ref<ui::ViewController> newestViewController() const { return newestViewController_.lock(); }
    void setNewestViewController(const ns::Ref<ui::ViewController>& controller) { newestViewController_ = controller; }
    // The screen that handed the link over (the caller's "parentVC"), held as weakly as the base
    // screen: a queued context keeps no closed browser alive.
    ns::Ref<ui::ViewController> parentViewController() const { return parentViewController_.lock(); }
    void setParentViewController(const ns::Ref<ui::ViewController>& controller) { parentViewController_ = controller; }
    const ns::Ref<ns::MutableDictionary>& para() const { return para_; }
    void setPara(ns::Ref<ns::MutableDictionary> para) { para_ = std::move(para); }

private:
    std::optional<std::string> callbackURI_;
    std::optional<std::string> appKey_;
    std::optional<std::string> url_;
    std::optional<std::string> responseUIKey_;
    std::optional<std::string> key_;
    std::optional<std::string> createKey_;
    int ejectViewType_ = LZOpenUrlEjectViewTypePush;
    int invokeType_ = LZOpenUrlInvokeTypeOneShot;
    std::int64_t invokeAllowed_ = 0;
    ns::Weak<ui::ViewController> basicViewController_;
    ns::Weak<ui::ViewController> newestViewController_;
    ns::Weak<ui::ViewController> parentViewController_;
    ns::Ref<ns::MutableDictionary> para_;
};
