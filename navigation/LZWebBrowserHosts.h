#pragma once

// The hosts the browser treats specially, set by the deployment: the microblog service's mobile
// host (its command prefixes and the links it wraps), the store's web host, and the hosts whose
// pages may receive the device's location.

#include <set>
#include <string>

struct LZWebBrowserHosts {
    std::string microblogMobileHost = "m.microblog.example";
    std::string appStoreWebHost = "apps.store.example";
    // Empty: the hosts of the configured service roots.
    std::set<std::string> locationHosts;

    // Whether a page of the host may receive the device's location.
    bool receivesLocation(const std::string& host) const;

    // The process's settings; main thread only.
    static LZWebBrowserHosts& current();
};
