#include "platform/av/gst/WebOnlySources.h"

#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "platform/av/gst/SilentSound.h"
#include "platform/av/gst/UnfollowedReferences.h"

namespace av::gst {

namespace {

// http and https, and the names the http source also takes for an http stream of radio (ICY).
constexpr std::array<const char*, 4> kWebSchemes{"http", "https", "icy", "icyx"};

bool isWebScheme(const char* scheme) {
    for (const char* web : kWebSchemes) {
        if (g_ascii_strcasecmp(scheme, web) == 0) return true;
    }
    return false;
}

// Whether every scheme a source takes reaches a web server.
bool takesOnlyWebAddresses(const char* const* protocols) {
    if (!protocols || !*protocols) return false;
    for (; *protocols; ++protocols) {
        if (!isWebScheme(*protocols)) return false;
    }
    return true;
}

bool isKept(GstPluginFeature* feature, const std::vector<std::string>& kept) {
    return std::find(kept.begin(), kept.end(), gst_plugin_feature_get_name(feature)) != kept.end();
}

gboolean isOtherSource(GstPluginFeature* feature, gpointer kept) {
    if (!GST_IS_ELEMENT_FACTORY(feature)) return false;
    auto* factory = GST_ELEMENT_FACTORY(feature);
    return gst_element_factory_get_uri_type(factory) == GST_URI_SRC &&
           !takesOnlyWebAddresses(gst_element_factory_get_uri_protocols(factory)) &&
           !isKept(feature, *static_cast<const std::vector<std::string>*>(kept));
}

// A plugin registers its features again as it loads, and one it finds missing comes back as new;
// sources are also registered later by the process's own code (the web engine's). Each is taken out
// as it comes, in the thread that registers it, before the load that brought it back has returned.
// The feature taken out is kept alive: the element type its plugin registered points at it.
void featureAdded(GstRegistry* registry, GstPluginFeature* feature, gpointer kept) {
    if (!isOtherSource(feature, kept)) return;
    gst_object_ref(feature);
    gst_registry_remove_feature(registry, feature);
}

}  // namespace

bool startWithWebSourcesOnly(const std::vector<std::string>& kept) {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [&kept] {
        started = gst_init_check(nullptr, nullptr, nullptr);
        if (!started) return;
        GstRegistry* registry = gst_registry_get();
        // Kept for the process's life, as the handler is.
        auto* keptNames = new std::vector<std::string>(kept);
        g_signal_connect(registry, "feature-added", G_CALLBACK(featureAdded), keptNames);
        GList* found = gst_registry_feature_filter(registry, isOtherSource, FALSE, keptNames);
        for (GList* item = found; item; item = item->next)
            gst_registry_remove_feature(registry, GST_PLUGIN_FEATURE(item->data));
        gst_plugin_feature_list_free(found);
        refuseReferences();
        preferSilenceWithoutASoundOutput();
    });
    return started;
}

}  // namespace av::gst
