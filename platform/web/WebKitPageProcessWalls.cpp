#include "platform/web/WebKitPageProcessWalls.h"

#include <webkit2/webkit2.h>

#include "platform/ns/Log.h"

namespace web {

bool WebKitPageProcessWalls::raise() {
    static const bool mediaGuarded = [] {
        // A sandboxed page reaches the accessibility bus through a proxy the engine starts for it.
        // A process that wants no accessibility bridge (a walk without a window) gives its pages no
        // bus either, rather than a proxy to none, which each page process would warn of.
        if (g_getenv("NO_AT_BRIDGE")) g_setenv("WEBKIT_A11Y_BUS_ADDRESS", "", FALSE);
        WebKitWebContext* context = webkit_web_context_get_default();
        webkit_web_context_set_sandbox_enabled(context, TRUE);
        if (!g_file_test(LZ_MEDIA_GUARD_MODULE, G_FILE_TEST_IS_REGULAR)) {
            ns::log::error("The pages' media guard {} is missing: pages play no media", LZ_MEDIA_GUARD_MODULE);
            return false;
        }
        gchar* folder = g_path_get_dirname(LZ_MEDIA_GUARD_MODULE);
        webkit_web_context_set_web_extensions_directory(context, folder);
        g_free(folder);
        return true;
    }();
    return mediaGuarded;
}

}  // namespace web
