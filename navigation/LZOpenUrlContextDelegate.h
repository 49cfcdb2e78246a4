#pragma once

// What a routing context tells the router that queues it.

#include "platform/ns/Object.h"

class LZUniversalOpenUrlContextBase;

class LZOpenUrlContextDelegate {
public:
    virtual ~LZOpenUrlContextDelegate() = default;
    // The context's screen is to be shown (YES) or closed (NO).
    virtual void handleResponseUi(LZUniversalOpenUrlContextBase& context, bool isOpenView) = 0;
    // The context ended with a result the other queued contexts may want to hear.
    virtual void notifyResult(LZUniversalOpenUrlContextBase& context, const ns::Id& result) = 0;
    // The context ended: it leaves the queue for the pending list.
    virtual void willDelContext(LZUniversalOpenUrlContextBase& context) = 0;
};
