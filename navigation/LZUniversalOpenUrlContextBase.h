#pragma once

// The live object behind one routed link. The router makes it from the class its preset entry
// names, queues it and starts it; the context does the link's work and reports back to the
// router. Every operation here is a default that the context classes override.

#include <optional>
#include <string>

#include "navigation/LZOpenUrlContextDelegate.h"
#include "navigation/LZOpenUrlData.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/WeakProtocol.h"

class LZUniversalOpenUrlManager;

enum LZOpenUrlContextState : int {
    LZOpenUrlContextStateCreated = 0,
    LZOpenUrlContextStateStarted = 1,
    LZOpenUrlContextStateSuspended = 2,
    LZOpenUrlContextStateStopped = 3,
};

class LZUniversalOpenUrlContextBase : public ns::Object {
    NS_OBJECT(LZUniversalOpenUrlContextBase, ns::Object)
public:
    LZUniversalOpenUrlContextBase() = default;

    // The router's initialiser, sent right after the context is made: {"url", "presetData",
    // "baseVC", "invokeType", "para"}. The context reports to the shared router.
    virtual void initWithParaDict(const ns::Ref<ns::Dictionary>& paraDict);

    int contextType() const { return contextType_; }
    int contextState() const { return contextState_; }
    const ns::Ref<LZOpenUrlData>& contextData() const { return contextData_; }

    virtual void startContext() { contextState_ = LZOpenUrlContextStateStarted; }
    virtual void suspendContext() { contextState_ = LZOpenUrlContextStateSuspended; }
    virtual void stopContext() { contextState_ = LZOpenUrlContextStateStopped; }
    virtual void restoreContext() { contextState_ = LZOpenUrlContextStateStarted; }

    // Tells the other queued contexts, through the router, that this one ended.
    void notifyResult();
    // Hands the ended context to the router's pending list.
    void willDelContext();

    // Outcomes reported by the context's screen.
    virtual void didFinish(const ns::Ref<ns::Dictionary>& info) { (void)info; }
    virtual void didFail(const ns::Ref<ns::Dictionary>& info) { (void)info; }
    virtual void didCancel() {}
    // Another context's result; YES when this context acted on it.
    virtual bool reciveNotifyResult(LZUniversalOpenUrlManager& manager, LZUniversalOpenUrlContextBase& context,
                                    const ns::Id& result);

    // The class name of the screen the context shows; nil when it shows none.
    virtual std::optional<std::string> responseUiKey() const { return std::nullopt; }
    virtual bool isValid() const { return false; }
    virtual ns::Ref<ui::ViewController> newestViewController() const { return {}; }
    virtual void setNewestViewController(const ns::Ref<ui::ViewController>& controller) { (void)controller; }

    // Reads the calling application's key and callback URI from the link (nil: the data's link).
    virtual void parseUrlAndRefreshValues(const std::optional<std::string>& link);
    virtual bool verifyParameters() { return static_cast<bool>(contextData_); }

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    ns::Id delegate() const { return delegate_.object(); }

protected:
    void setContextType(int type) { contextType_ = type; }
    ns::WeakProtocol<LZOpenUrlContextDelegate>::Locked lockedDelegate() const { return delegate_.lock(); }

private:
    int contextType_ = -1;
    int contextState_ = LZOpenUrlContextStateCreated;
    ns::Ref<LZOpenUrlData> contextData_ = ns::make<LZOpenUrlData>();
    ns::WeakProtocol<LZOpenUrlContextDelegate> delegate_;
};
