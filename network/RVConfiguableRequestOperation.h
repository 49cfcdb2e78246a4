#pragma once

#include "platform/ns/Dictionary.h"

// Operations that take the wrapper's settings (image and XML operations).
class RVConfiguableRequestOperation {
public:
    virtual ~RVConfiguableRequestOperation() = default;
    virtual void configWithSettings(const ns::Ref<ns::Dictionary>& settings) = 0;
};
