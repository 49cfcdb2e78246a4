// GStreamer as the movie player starts it: whatever asks for a source, by address or by name, only
// the web's can be made, and the plugins loaded afterwards do not bring the others back.

#include "platform/av/gst/WebOnlySources.h"

#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A source of the process's own, registered after GStreamer has started, as the web engine
// registers its own: it takes addresses of a scheme of its own.
struct LaterSource {
    GstBaseSrc parent;
};
struct LaterSourceClass {
    GstBaseSrcClass parent;
};
GstURIType laterSourceType(GType) {
    return GST_URI_SRC;
}
const gchar* const* laterSourceProtocols(GType) {
    static const gchar* const protocols[] = {"later", nullptr};
    return protocols;
}
gchar* laterSourceUri(GstURIHandler*) {
    return g_strdup("later://");
}
gboolean setLaterSourceUri(GstURIHandler*, const gchar*, GError**) {
    return TRUE;
}
void laterSourceUriHandler(gpointer iface, gpointer) {
    auto* handler = static_cast<GstURIHandlerInterface*>(iface);
    handler->get_type = laterSourceType;
    handler->get_protocols = laterSourceProtocols;
    handler->get_uri = laterSourceUri;
    handler->set_uri = setLaterSourceUri;
}
void laterSourceClassInit(gpointer klass, gpointer) {
    gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(klass), "Later source", "Source", "A test's own source",
                                          "The tests");
}
GType laterSourceGType(const char* name) {
    const GTypeInfo info{sizeof(LaterSourceClass),
                         nullptr,
                         nullptr,
                         laterSourceClassInit,
                         nullptr,
                         nullptr,
                         sizeof(LaterSource),
                         0,
                         nullptr,
                         nullptr};
    GType type = g_type_register_static(GST_TYPE_BASE_SRC, name, &info, GTypeFlags{});
    const GInterfaceInfo uriHandler{laterSourceUriHandler, nullptr, nullptr};
    g_type_add_interface_static(type, GST_TYPE_URI_HANDLER, &uriHandler);
    return type;
}

bool sourceFor(const std::string& address) {
    GstElement* source = gst_element_make_from_uri(GST_URI_SRC, address.c_str(), nullptr, nullptr);
    if (source) gst_object_unref(source);
    return source != nullptr;
}

bool makes(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element) gst_object_unref(element);
    return element != nullptr;
}

// GStreamer starts once in a process: every test starts it as this one, keeping a source of its own.
bool start() {
    return av::gst::startWithWebSourcesOnly({"laterkeptsrc"});
}

TEST(WebOnlySources, OnlyAWebAddressGetsASourceEvenAfterThePluginsAreLoaded) {
    ASSERT_TRUE(start());
    const char* others[] = {"file:///etc/hostname",
                            "fd://0",
                            "udp://0.0.0.0:5004",
                            "rtsp://127.0.0.1/movie",
                            "rtmp://127.0.0.1/live",
                            "srt://127.0.0.1:7001",
                            "v4l2:///dev/video0",
                            "appsrc://",
                            "data:video/ogg;base64,T2dnUw=="};
    // The elements of the plugins the other sources came in: a plugin registers its features again
    // as it loads, which would bring a source taken out before back.
    for (const char* sibling : {"queue", "udpsink", "fakesink"}) EXPECT_TRUE(makes(sibling)) << sibling;
    for (const char* address : others) EXPECT_FALSE(sourceFor(address)) << address;
    for (const char* name : {"filesrc", "fdsrc", "udpsrc", "rtspsrc", "giosrc"}) EXPECT_FALSE(makes(name)) << name;
    EXPECT_TRUE(sourceFor("http://127.0.0.1/movie.ogv"));
    EXPECT_TRUE(sourceFor("https://127.0.0.1/movie.ogv"));
}

// A source registered once GStreamer has started is taken out as it comes, but for one the process
// keeps by name.
TEST(WebOnlySources, ASourceRegisteredLaterIsTakenOutUnlessKept) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(gst_element_register(nullptr, "latersrc", GST_RANK_PRIMARY, laterSourceGType("LaterSource")));
    EXPECT_FALSE(makes("latersrc"));
    EXPECT_FALSE(sourceFor("later://movie"));
    ASSERT_TRUE(gst_element_register(nullptr, "laterkeptsrc", GST_RANK_PRIMARY, laterSourceGType("LaterKeptSource")));
    EXPECT_TRUE(makes("laterkeptsrc"));
}

}  // namespace
