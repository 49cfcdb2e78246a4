#pragma once

// The router's delegate that makes the screen of a routed link from the class its preset entry
// names, asks the screen whether it may be shown, and pushes, presents or closes it. Nothing in
// the application makes one; once one is the router's delegate, routed screens show.

#include "navigation/LZOpenUrlManagerDelegate.h"
#include "navigation/LZUniversalOpenUrlContextBase.h"
#include "platform/ns/Number.h"

class LZUniversalOpenUrlUiResponseManager : public ns::Object, public LZOpenUrlManagerDelegate {
    NS_OBJECT(LZUniversalOpenUrlUiResponseManager, ns::Object)
public:
    LZUniversalOpenUrlUiResponseManager() = default;

    void handleResponseUi(LZUniversalOpenUrlManager& manager, LZUniversalOpenUrlContextBase& context,
                          bool isOpenView) override;
    void showLoginViewController(std::int64_t loginKind,
                                 const ns::Ref<ui::ViewController>& baseViewController) override;
    bool isAllowShowViewController(LZUniversalOpenUrlManager& manager, LZUniversalOpenUrlContextBase& context) override;

    // Shows (open) or closes the context's screen; the context keeps the answer as its newest screen.
    void responseUI(LZUniversalOpenUrlContextBase& context, bool isOpenView);
    // Makes and shows the screen of the class, or closes the context's screen; the screen shown
    // (its navigation controller when presented), nil after a close or when nothing showed.
    ns::Ref<ui::ViewController> responseDefaultViewController(const std::string& className,
                                                              LZUniversalOpenUrlContextBase& context, bool isOpenView);
    // Push (0) or present (1) the routed screen from the base; or pop it and what was pushed above
    // it, or dismiss it with everything it presented.
    static void doNewViewController(const ns::Ref<ui::ViewController>& base, const ns::Ref<ui::ViewController>& routed,
                                    bool animated, bool openView, int ejectViewType);
};

// The manager under the name the application would make it by.
class LZOpenUrlUiResponseManager : public LZUniversalOpenUrlUiResponseManager {
    NS_OBJECT(LZOpenUrlUiResponseManager, LZUniversalOpenUrlUiResponseManager)
public:
    LZOpenUrlUiResponseManager() = default;
};
