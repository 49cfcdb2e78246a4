#include <gmodule.h>
#include <webkit2/webkit-web-extension.h>

#include "platform/av/gst/WebOnlySources.h"
#include "platform/web/WebKitPageProcessWalls.h"

// The engine loads this into each page process as the process starts, before it runs any page. A
// page's media plays in that process, and a movie may name another address there (a QuickTime
// reference movie does): GStreamer starts here with the web's sources alone, and a reference fails
// rather than being followed. The engine registers its own sources when a page first plays media,
// after this: those a page's media needs stay (the web's, blobs included, and media-source's), and
// the others are taken out as they come (a media stream's, which no page of the application
// plays). The engine also feeds pipelines of its own through application sources, which it makes
// by name and which take no address but the process's own ("appsrc://", fed by nobody else).
namespace {

// The engine offers a page's playing media to the session bus and warns, each time, when it finds
// none. Where the application has found the session has none, the warning says nothing the
// application's log has not said: it is left out, and every other message kept.
void quietTheMediaSessionWithoutABus() {
    g_log_set_handler(
        nullptr, G_LOG_LEVEL_WARNING,
        [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
            if (g_str_has_prefix(message, "Unable to connect to D-Bus session bus") ||
                g_str_has_prefix(message, "Unable to get session D-Bus address"))
                return;
            g_log_default_handler(domain, level, message, nullptr);
        },
        nullptr);
}

// Each page of the process tells its view that the guard runs here: the view plays no media until
// it has heard so, whatever kept the guard from running (a damaged module, say).
void tellEachPageTheGuardRuns(WebKitWebExtension* extension) {
    g_signal_connect(extension, "page-created", G_CALLBACK(+[](WebKitWebExtension*, WebKitWebPage* page, gpointer) {
                         webkit_web_page_send_message_to_view(
                             page, webkit_user_message_new(web::WebKitPageProcessWalls::kGuardRanMessage, nullptr),
                             nullptr, nullptr, nullptr);
                     }),
                     nullptr);
}

}  // namespace

// The application says whether the session has no bus.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* noSessionBus) {
    if (av::gst::startWithWebSourcesOnly({"appsrc", "webkitwebsrc", "webkitmediasrc"}))
        tellEachPageTheGuardRuns(extension);
    if (noSessionBus && g_variant_is_of_type(const_cast<GVariant*>(noSessionBus), G_VARIANT_TYPE_BOOLEAN) &&
        g_variant_get_boolean(const_cast<GVariant*>(noSessionBus)))
        quietTheMediaSessionWithoutABus();
}
