#pragma once

// A context that has its screen made and shown through the router and ends itself once the
// screen reports an outcome. An exclusive routing closes its screen when suspended or stopped.

#include "navigation/LZOpenUrlContextBase.h"

class LZUniversalOpenUrlStandardFunsContext : public LZOpenUrlContextBase {
    NS_OBJECT(LZUniversalOpenUrlStandardFunsContext, LZOpenUrlContextBase)
public:
    LZUniversalOpenUrlStandardFunsContext() { setContextType(0); }

    std::optional<std::string> responseUiKey() const override { return contextData()->responseUIKey(); }
    bool isValid() const override { return true; }
    ns::Ref<ui::ViewController> newestViewController() const override { return contextData()->newestViewController(); }
    void setNewestViewController(const ns::Ref<ui::ViewController>& controller) override {
        contextData()->setNewestViewController(controller);
    }

    void startContext() override;
    void suspendContext() override;
    void stopContext() override;

    void didFinish(const ns::Ref<ns::Dictionary>& info) override;
    void didFail(const ns::Ref<ns::Dictionary>& info) override;
    void didCancel() override;

    // Reports the outcome; here it only ends the context a second later.
    virtual void callbackWithResult(const ns::Ref<ns::Dictionary>& result);

protected:
    // Stops the context, tells the others and hands it to the pending list after the delay, on
    // the main queue; the context lives until then.
    void endContextAfter(double seconds);

private:
    void closeScreenOfExclusiveRouting();
};
