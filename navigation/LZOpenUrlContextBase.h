#pragma once

// The base every context class the router accepts derives from. Verifying the parameters makes
// every routed screen present modally, unless the screen forces another way.

#include "navigation/LZUniversalOpenUrlContextBase.h"

class LZOpenUrlContextBase : public LZUniversalOpenUrlContextBase {
    NS_OBJECT(LZOpenUrlContextBase, LZUniversalOpenUrlContextBase)
public:
    LZOpenUrlContextBase() = default;

    bool verifyParameters() override;
};
