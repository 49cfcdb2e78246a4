/*
 * Replaces the message handler of each playback bin class with one that first rewrites references
 * to other movies and then calls the handler the class had. A redirect element message becomes an
 * error. An error that carries a redirect location is rebuilt from its error and debug text alone.
 * Both are tagged so that isRefusedReference can recognise them.
 */
#include "platform/av/gst/UnfollowedReferences.h"

#include <array>
#include <cstddef>

namespace av::gst {

namespace {

// Marks the error a refused reference becomes, among the message's details.
constexpr const char* kRefusedReference = "reference-refused";
constexpr const char* kRedirectLocation = "redirect-location";

using HandleMessage = void (*)(GstBin*, GstMessage*);

// The playback bins whose message handling is wrapped, and the handlers they had.
constexpr std::array<const char*, 2> kPlaybackBins{"playbin", "playbin3"};
std::array<HandleMessage, kPlaybackBins.size()> originalHandlers{};

// Takes ownership of the reference message and returns a new error from the same source, whose
// details hold only the refused flag.
GstMessage* refusal(GstMessage* reference, GError* error, const gchar* debug) {
    GstStructure* details = gst_structure_new_empty("details");
    gst_structure_set(details, kRefusedReference, G_TYPE_BOOLEAN, TRUE, nullptr);
    GstMessage* refused = gst_message_new_error_with_details(GST_MESSAGE_SRC(reference), error, debug, details);
    gst_message_unref(reference);
    return refused;
}

// What the bin is given instead of a message that names another movie: the movie's failure.
GstMessage* withoutReference(GstMessage* message) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT && gst_message_has_name(message, "redirect")) {
        GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED,
                                            "a reference to another movie is not played");
        GstMessage* refused = refusal(message, error, nullptr);
        g_error_free(error);
        return refused;
    }
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR) return message;
    const GstStructure* details = nullptr;
    gst_message_parse_error_details(message, &details);
    // An error without the location field, or without any details, passes through unchanged.
    if (!details || !gst_structure_has_field(details, kRedirectLocation)) return message;
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    GstMessage* refused = refusal(message, error, debug);
    g_error_free(error);
    g_free(debug);
    return refused;
}

template <std::size_t Bin>
void handleMessage(GstBin* bin, GstMessage* message) {
    // There is one instantiation per bin index, so each wrapped class calls back into its own
    // saved handler.
    originalHandlers[Bin](bin, withoutReference(message));
}

template <std::size_t... Bins>
void wrapPlaybackBins(std::index_sequence<Bins...>) {
    (
        [] {
            GstElementFactory* listed = gst_element_factory_find(kPlaybackBins[Bins]);
            if (!listed) return;
            // The factory is loaded so that the element type it names is registered before its
            // class is taken.
            auto* factory = GST_ELEMENT_FACTORY(gst_plugin_feature_load(GST_PLUGIN_FEATURE(listed)));
            gst_object_unref(listed);
            if (!factory) return;
            // The class is kept for the process's life, so the wrapped handler stays in place.
            auto* bin = static_cast<GstBinClass*>(g_type_class_ref(gst_element_factory_get_element_type(factory)));
            gst_object_unref(factory);
            originalHandlers[Bins] = bin->handle_message;
            bin->handle_message = handleMessage<Bins>;
        }(),
        ...);
}

}  // namespace

void refuseReferences() {
    wrapPlaybackBins(std::make_index_sequence<kPlaybackBins.size()>{});
}

bool isRefusedReference(GstMessage* error) {
    const GstStructure* details = nullptr;
    gst_message_parse_error_details(error, &details);
    gboolean refused = FALSE;
    // A missing field leaves the lookup false, so any other error reads as not refused.
    return details && gst_structure_get_boolean(details, kRefusedReference, &refused) && refused;
}

}  // namespace av::gst
