#pragma once

// The router's delegate makes and shows the screens of routed links and shows the login.

#include <cstdint>

#include "platform/ui/ViewController.h"

class LZUniversalOpenUrlManager;
class LZUniversalOpenUrlContextBase;

class LZOpenUrlManagerDelegate {
public:
    virtual ~LZOpenUrlManagerDelegate() = default;
    virtual void handleResponseUi(LZUniversalOpenUrlManager& manager, LZUniversalOpenUrlContextBase& context,
                                  bool isOpenView) = 0;
    virtual void showLoginViewController(std::int64_t loginKind,
                                         const ns::Ref<ui::ViewController>& baseViewController) = 0;
    // Whether the context's screen may be shown at all; a context refused here is never queued.
    virtual bool isAllowShowViewController(LZUniversalOpenUrlManager& manager,
                                           LZUniversalOpenUrlContextBase& context) = 0;
};
