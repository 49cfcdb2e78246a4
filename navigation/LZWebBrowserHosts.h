#pragma once

// The hosts the browser treats specially, set by the deployment: the microblog service's mobile
// host (its command prefixes and the links it wraps), the store's web host, and the hosts whose
// pages may receive the device's location.

#include <set>
#include <string>

struct LZWebBrowserHosts {
    std::string microblogMobileHost = "m.microblog.example";
    std::string appStoreWebHost = "apps.store.example";
    std::set<std::string> locationHosts;

    // The process's settings; main thread only.
    static LZWebBrowserHosts& current();
};
