#pragma once

#include <string>

#include "platform/net/URL.h"
#include "platform/ns/Error.h"

typedef struct _GError GError;

namespace web {

// The URL-domain error the platform reports for an engine's load failure: the same codes the URL
// loading system gives for the same cause, so callers need not know which one loaded the page.
ns::Ref<ns::Error> urlErrorForLoadFailure(const GError& failure, const ns::Ref<ns::URL>& failingURL);

// Whether the failure only says the page's own policy answer stopped the load (the delegate
// refused it), which the platform does not report as a failure.
bool isPolicyInterruption(const GError& failure);

}  // namespace web
