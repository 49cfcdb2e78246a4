#include "platform/web/WebKitPageProcessWalls.h"

#include <webkit2/webkit2.h>

#include "platform/ns/Log.h"

namespace web {

namespace {

// The user's bus in the runtime folder, where GLib looks when the environment names none.
bool sessionBusSocketExists() {
    gchar* bus = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    const bool exists = g_file_test(bus, G_FILE_TEST_EXISTS);
    g_free(bus);
    return exists;
}

}  // namespace

bool WebKitPageProcessWalls::raise() {
    static const bool mediaGuarded = [] {
        // A page that plays media offers it to the session's "now playing" over the session bus.
        // Where the session has none, GLib's last resort would start one (dbus-launch) in each page
        // process: the pages are told there is none instead, and the media guard keeps the
        // engine's warning of it, each time, off the terminal.
        const bool noSessionBus = !g_getenv("DBUS_SESSION_BUS_ADDRESS") && !sessionBusSocketExists();
        if (noSessionBus) g_setenv("DBUS_SESSION_BUS_ADDRESS", "", FALSE);
        // The accessibility bus is found through the session bus: without one, the pages have no
        // bridge to it. A sandboxed page reaches the bus through a proxy the engine starts for it; a
        // process that wants no bridge (a walk without a window, or a session without a bus) gives
        // its pages no bus either, rather than a proxy to none, which each page would warn of.
        if (noSessionBus && !g_getenv("AT_SPI_BUS_ADDRESS")) g_setenv("NO_AT_BRIDGE", "1", FALSE);
        if (g_getenv("NO_AT_BRIDGE")) g_setenv("WEBKIT_A11Y_BUS_ADDRESS", "", FALSE);
        WebKitWebContext* context = webkit_web_context_get_default();
        webkit_web_context_set_sandbox_enabled(context, TRUE);
        if (!g_file_test(LZ_MEDIA_GUARD_MODULE, G_FILE_TEST_IS_REGULAR)) {
            ns::log::error("The pages' media guard {} is missing: pages play no media", LZ_MEDIA_GUARD_MODULE);
            return false;
        }
        gchar* folder = g_path_get_dirname(LZ_MEDIA_GUARD_MODULE);
        webkit_web_context_set_web_extensions_directory(context, folder);
        webkit_web_context_set_web_extensions_initialization_user_data(context, g_variant_new_boolean(noSessionBus));
        g_free(folder);
        return true;
    }();
    return mediaGuarded;
}

}  // namespace web
