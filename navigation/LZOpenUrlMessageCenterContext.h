#pragma once

// A context that only marks itself started: the message centre shows nothing of its own.

#include "navigation/LZOpenUrlContextBase.h"

class LZOpenUrlMessageCenterContext : public LZOpenUrlContextBase {
    NS_OBJECT(LZOpenUrlMessageCenterContext, LZOpenUrlContextBase)
public:
    LZOpenUrlMessageCenterContext() = default;
};
