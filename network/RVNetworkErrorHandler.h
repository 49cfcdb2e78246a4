#pragma once

#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

class RVHTTPRequestOperationWrapper;

// What a client hands every failed request to before its caller hears of it.
class RVNetworkErrorHandler {
public:
    virtual ~RVNetworkErrorHandler() = default;
    // The error to report, or nil when the handler has taken the failure over (and will resend or
    // fail the wrapper itself later).
    virtual ns::Ref<ns::Error> handleError(const ns::Ref<ns::Error>& error,
                                           const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) = 0;
};
