#pragma once

// The standard-functions context that answers the calling application through its callback URI,
// when that application's scheme is one the router lets the system answer.

#include "navigation/LZUniversalOpenUrlStandardFunsContext.h"

class LZOpenUrlStandardFunsContext : public LZUniversalOpenUrlStandardFunsContext {
    NS_OBJECT(LZOpenUrlStandardFunsContext, LZUniversalOpenUrlStandardFunsContext)
public:
    LZOpenUrlStandardFunsContext() = default;

    // Opens the callback URI with the result in its query; the context ends a second later when
    // the calling application was opened, at once when not.
    void callbackWithResult(const ns::Ref<ns::Dictionary>& result) override;
};
