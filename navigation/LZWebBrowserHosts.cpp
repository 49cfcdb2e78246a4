/*
 * Answers which hosts may receive the device's location, and gives the browser one shared,
 * process-wide set of host settings.
 */
#include "navigation/LZWebBrowserHosts.h"

#include "network/LZServiceRoots.h"
#include "platform/ns/Text.h"

bool LZWebBrowserHosts::receivesLocation(const std::string& host) const {
    // An empty set falls back to the service roots' hosts. Otherwise the host is lower-cased, so
    // only lower-case entries in the set can ever match.
    if (locationHosts.empty()) return LZServiceRoots::isServiceHost(host);
    return locationHosts.count(ns::lowercaseString(host)) > 0;
}

LZWebBrowserHosts& LZWebBrowserHosts::current() {
    // A function-local static is made on first use, and every caller changes that same instance.
    static LZWebBrowserHosts hosts;
    return hosts;
}
