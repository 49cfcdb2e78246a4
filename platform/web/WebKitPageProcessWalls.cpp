#include "platform/web/WebKitPageProcessWalls.h"

#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ns/Log.h"

namespace web {

namespace {

// The folder made for the application where the session has no runtime folder, and the process
// that made it: removed when that process exits (a child forked from it shares it meanwhile).
std::string& privateRuntimeFolder() {
    static std::string folder;
    return folder;
}
pid_t runtimeFolderOwner = 0;

void removePrivateRuntimeFolder() {
    if (getpid() != runtimeFolderOwner) return;
    std::error_code error;
    std::filesystem::remove_all(privateRuntimeFolder(), error);
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether the session has a bus: one the environment names, or the user's bus in the session's
// runtime folder, where GLib looks when the environment names none.
bool sessionHasABus() {
    if (isSet("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// The environment the page processes inherit, settled once as the program loads, before any of its
// threads can read the environment (and before GLib has read, and kept, the runtime folder).
//
// The engine's sandbox gives each page process the session's runtime folder, read and write, and
// GLib's stand-in for a session without one is the user's cache folder: the application gets a
// private, empty runtime folder of the owner's instead. Where the session has no bus, the pages
// are given no address of one: the sandbox would start a bus proxy for each page process, in a
// second sandbox and while the page's start holds the main thread, even for an empty address. The
// accessibility bus is found through the session bus: without one, the pages have no bridge to it,
// and a process that wants no bridge gives its pages no accessibility bus either.
bool settleEnvironment() {
    if (!isSet("XDG_RUNTIME_DIR")) {
        GError* failure = nullptr;
        if (gchar* folder = g_dir_make_tmp("lz-runtime-XXXXXX", &failure)) {
            privateRuntimeFolder() = folder;
            runtimeFolderOwner = getpid();
            g_free(folder);
            setenv("XDG_RUNTIME_DIR", privateRuntimeFolder().c_str(), 1);
            std::atexit(removePrivateRuntimeFolder);
        } else {
            g_error_free(failure);
        }
    }
    const bool noSessionBus = !sessionHasABus();
    if (noSessionBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (noSessionBus && !std::getenv("AT_SPI_BUS_ADDRESS")) setenv("NO_AT_BRIDGE", "1", 0);
    if (std::getenv("NO_AT_BRIDGE")) setenv("WEBKIT_A11Y_BUS_ADDRESS", "", 0);
    return noSessionBus;
}

const bool noSessionBus = settleEnvironment();

}  // namespace

bool WebKitPageProcessWalls::raise() {
    static const bool mediaGuarded = [] {
        WebKitWebContext* context = webkit_web_context_get_default();
        webkit_web_context_set_sandbox_enabled(context, TRUE);
        if (!g_file_test(LZ_MEDIA_GUARD_MODULE, G_FILE_TEST_IS_REGULAR)) {
            ns::log::error("The pages' media guard {} is missing: pages play no media", LZ_MEDIA_GUARD_MODULE);
            return false;
        }
        gchar* folder = g_path_get_dirname(LZ_MEDIA_GUARD_MODULE);
        webkit_web_context_set_web_extensions_directory(context, folder);
        // The guard keeps the engine's warning of the missing bus, each time, off the terminal.
        webkit_web_context_set_web_extensions_initialization_user_data(context, g_variant_new_boolean(noSessionBus));
        g_free(folder);
        return true;
    }();
    return mediaGuarded;
}

}  // namespace web
