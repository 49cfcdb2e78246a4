// GStreamer as the movie player starts it: whatever asks for a source, by address or by name, only
// the web's can be made, and the plugins loaded afterwards do not bring the others back.

#include "platform/av/gst/WebOnlySources.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <string>

namespace {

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

TEST(WebOnlySources, OnlyAWebAddressGetsASourceEvenAfterThePluginsAreLoaded) {
    ASSERT_TRUE(av::gst::startWithWebSourcesOnly());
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

}  // namespace
