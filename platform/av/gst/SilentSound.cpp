/*
 * Decides whether a sound output exists from a sound-server variable, a server socket in the
 * runtime directory, or the ALSA card list. When none is found, the silent audio sink is raised
 * above every primary-ranked sink.
 */
#include "platform/av/gst/SilentSound.h"

#include <gst/gst.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace av::gst {

bool soundOutputExists() {
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code error;
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (std::filesystem::exists(std::string(runtime) + socket, error)) return true;
        }
    }
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    // A missing card list, or one whose first line says there are no soundcards, counts as no
    // output.
    return std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

void preferSilenceWithoutASoundOutput() {
    if (soundOutputExists()) return;
    GstPluginFeature* listed = gst_registry_lookup_feature(gst_registry_get(), "fakeaudiosink");
    if (!listed) return;
    // Its plugin is loaded first, so that the rank is not the plugin's own again once it loads.
    GstPluginFeature* silent = gst_plugin_feature_load(listed);
    gst_object_unref(listed);
    if (!silent) return;
    gst_plugin_feature_set_rank(silent, GST_RANK_PRIMARY + 1000);
    gst_object_unref(silent);
}

}  // namespace av::gst
