#include "platform/av/gst/WebOnlySources.h"

#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/av/gst/SilentSound.h"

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

gboolean isOtherSource(GstPluginFeature* feature, gpointer kept) {
    if (!GST_IS_ELEMENT_FACTORY(feature)) return false;
    auto* factory = GST_ELEMENT_FACTORY(feature);
    const auto& keptNames = *static_cast<const std::vector<std::string>*>(kept);
    return gst_element_factory_get_uri_type(factory) == GST_URI_SRC &&
           !takesOnlyWebAddresses(gst_element_factory_get_uri_protocols(factory)) &&
           std::find(keptNames.begin(), keptNames.end(), gst_plugin_feature_get_name(feature)) == keptNames.end();
}

// One pass over the registry; whether it took anything out.
bool removeOtherSources(GstRegistry* registry, const std::vector<std::string>& kept) {
    GList* found =
        gst_registry_feature_filter(registry, isOtherSource, FALSE, const_cast<std::vector<std::string>*>(&kept));
    for (GList* item = found; item; item = item->next) {
        auto* feature = GST_PLUGIN_FEATURE(item->data);
        // A plugin registers its features again when it is loaded, and a feature it finds missing
        // comes back as new: its plugin is loaded first, so that what is taken out stays out. The
        // feature is kept alive, since the element type the load registered still points at it.
        GstPluginFeature* loaded = gst_plugin_feature_load(feature);
        GstPluginFeature* removed = loaded ? loaded : GST_PLUGIN_FEATURE(gst_object_ref(feature));
        gst_registry_remove_feature(registry, removed);
    }
    const bool removedAny = found != nullptr;
    gst_plugin_feature_list_free(found);
    return removedAny;
}

}  // namespace

bool startWithWebSourcesOnly(const std::vector<std::string>& kept) {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [&kept] {
        started = gst_init_check(nullptr, nullptr, nullptr);
        if (!started) return;
        // A loaded plugin may register sources the registry did not list yet (a device's own, say):
        // the passes go on until one finds nothing more to take out.
        GstRegistry* registry = gst_registry_get();
        while (removeOtherSources(registry, kept)) {}
        preferSilenceWithoutASoundOutput();
    });
    return started;
}

}  // namespace av::gst
