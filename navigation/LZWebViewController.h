#pragma once

// The browser callers create, and the one the router makes for an ordinary browser link.

#include "navigation/LZUniversalWebViewController.h"

class LZWebViewController : public LZUniversalWebViewController {
    NS_OBJECT(LZWebViewController, LZUniversalWebViewController)
public:
    LZWebViewController() = default;
};
