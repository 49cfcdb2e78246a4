#include <gmodule.h>
#include <webkit2/webkit-web-extension.h>

#include "platform/av/gst/WebOnlySources.h"

// The engine loads this into each page process as the process starts, before it runs any page. A
// page's media plays in that process, and a movie may name another address there (a QuickTime
// reference movie does) that the engine's player follows with whatever source GStreamer has for
// it: GStreamer starts here with the web's sources alone. The engine registers its own sources
// (http, blob, media-source) when a page first plays media, after this, and they stay; it also
// feeds pipelines of its own through application sources, which it makes by name and which take
// no address but the process's own ("appsrc://", fed by nobody else).
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
    av::gst::startWithWebSourcesOnly({"appsrc"});
}
