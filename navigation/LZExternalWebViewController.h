#pragma once

// The browser the router makes for a link marked "external": it opens its page in the platform's
// browser and is never shown.

#include "navigation/LZWebViewController.h"

class LZExternalWebViewController final : public LZWebViewController {
    NS_OBJECT(LZExternalWebViewController, LZWebViewController)
public:
    LZExternalWebViewController() = default;

    bool allowShowMe() const override;
};
