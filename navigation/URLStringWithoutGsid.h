#pragma once

// A page link without its "gsid" query parameter, for sharing. The remaining keys and values are
// escaped again as a whole, so that a decoded "&", "#" or "%" cannot change the link.

#include <string>

#include "platform/net/URL.h"

std::string urlStringWithoutGsid(const ns::URL& url);
