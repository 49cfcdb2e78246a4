#include "platform/av/MoviePlayback.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/av/MovieDownloads.h"
#include "platform/av/gst/UnfollowedReferences.h"
#include "platform/av/gst/WebOnlySources.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Check.h"

namespace av {

namespace {

// A decoded picture (BGRx, as the renderer's images are laid out) as an opaque image.
ns::Ref<cg::Image> pictureOf(GstSample* sample) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer) return {};
    const GstStructure* format = gst_caps_get_structure(caps, 0);
    int width = 0, height = 0;
    if (!gst_structure_get_int(format, "width", &width) || !gst_structure_get_int(format, "height", &height) ||
        width <= 0 || height <= 0) {
        return {};
    }
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return {};
    // Rows are padded to four bytes, which BGRx rows always are.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    ns::Ref<cg::Image> picture;
    if (map.size >= stride * static_cast<std::size_t>(height)) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            std::uint32_t value;
            std::memcpy(&value, map.data + i * 4, 4);
            pixels[i] = value | 0xFF000000u;
        }
        picture = cg::Image::create(width, height, std::move(pixels), true);
    }
    gst_buffer_unmap(buffer, &map);
    return picture;
}

// GStreamer's playback element loses a few bytes of its own when it is torn down; the leak checker
// is told to overlook what is allocated while the pipeline goes, and only that.
class LeakCheckPause {
public:
    LeakCheckPause() {
#ifdef __SANITIZE_ADDRESS__
        __lsan_disable();
#endif
    }
    ~LeakCheckPause() {
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
    }
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

constexpr const char* kNotTheWebFailure = "only a web address (http or https) is played";
constexpr const char* kPlaylistFailure = "a playlist or manifest of other addresses is not played";
constexpr const char* kReferenceFailure = "a reference to another movie is not played";
constexpr const char* kDownloadBoundFailure = "the movie is larger than a player downloads";
constexpr const char* kPlaybackFailure = "the movie cannot be played";

// The registry has no source for another address (av::gst::startWithWebSourcesOnly); one is refused
// here too, so that it fails in the player's own words before a pipeline is made.
bool isWebAddress(const std::string& uri) {
    gchar* scheme = gst_uri_get_protocol(uri.c_str());
    const bool web = scheme && (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0);
    g_free(scheme);
    return web;
}

// An adaptive demuxer (HLS, DASH, Smooth Streaming) fetches what its playlist names: its
// segments through sources of any kind, and its other playlists, keys and links through a
// downloader of its own, outside the pipeline, where no element can be seen or checked.
bool isAdaptiveDemuxer(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const char* kind = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    return kind && std::strstr(kind, "Demuxer/Adaptive");
}

bool isDownloadBuffer(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory && std::strcmp(GST_OBJECT_NAME(factory), "downloadbuffer") == 0;
}

GstPadProbeReturn dropEverything(GstPad*, GstPadProbeInfo*, gpointer) {
    return GST_PAD_PROBE_DROP;
}

// The HTTP status of a failed reply, and never the server's own words for it.
std::string failureText(GstMessage* error) {
    if (gst::isRefusedReference(error)) return kReferenceFailure;
    const GstStructure* details = nullptr;
    gst_message_parse_error_details(error, &details);
    guint status = 0;
    if (details && gst_structure_get_uint(details, "http-status-code", &status)) {
        return "the server answered HTTP " + std::to_string(status);
    }
    return kPlaybackFailure;
}

}  // namespace

// playbin's "download" flag (GstPlayFlags is not in a public header).
constexpr guint kPlayFlagDownload = 1u << 7;

// The GStreamer side, shared with its threads' callbacks: they reach the owner only through the
// main queue and a weak reference, so that a playback that has gone hears nothing.
struct MoviePlayback::Pipeline {
    GstElement* playbin = nullptr;
    ns::Weak<MoviePlayback> owner;
    // Where the download has reached in its file, as its one streaming thread writes it.
    std::uint64_t downloadEnd = 0;
    // The downloads' folder as each download buffer was handed it, walked from the home then and
    // held open until the pipeline has gone down (and GStreamer has removed the file): GStreamer
    // names it through the descriptor (movieDownloadTemplate), which must not be closed, and its
    // number taken by another file, while GStreamer may still use the name.
    std::mutex downloadsMutex;
    std::vector<ns::HomeFolder> downloads;

    ~Pipeline() {
        if (!playbin) return;
        GstBus* bus = gst_element_get_bus(playbin);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_element_set_state(playbin, GST_STATE_NULL);
        const LeakCheckPause pause;
        gst_object_unref(playbin);
    }

    static GstFlowReturn newSample(GstAppSink* sink, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample) return GST_FLOW_OK;
        auto picture = pictureOf(sample);
        gst_sample_unref(sample);
        if (picture)
            self->toOwner([picture](MoviePlayback& playback) {
                if (playback.picture_) playback.picture_(picture);
            });
        return GST_FLOW_OK;
    }

    static GstBusSyncReply busMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_EOS:
                self->toOwner([](MoviePlayback& playback) { playback.report(MoviePlaybackStatus::Ended); });
                break;
            case GST_MESSAGE_ERROR: self->fail(failureText(message)); break;
            default: break;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    // Called in the thread that adds the element, before its bin brings it up.
    static void elementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        if (isAdaptiveDemuxer(element)) {
            self->refusePlaylist(element);
        } else if (isDownloadBuffer(element)) {
            self->boundDownload(element);
        }
    }

    // The demuxer is given nothing to read: it never learns an address, and the playback fails.
    void refusePlaylist(GstElement* demuxer) {
        GstIterator* pads = gst_element_iterate_sink_pads(demuxer);
        gst_iterator_foreach(
            pads,
            [](const GValue* pad, gpointer) {
                gst_pad_add_probe(GST_PAD(g_value_get_object(pad)), GST_PAD_PROBE_TYPE_DATA_DOWNSTREAM, dropEverything,
                                  nullptr, nullptr);
            },
            nullptr);
        gst_iterator_free(pads);
        fail(kPlaylistFailure);
    }

    // The download goes into the application home's caches, removed when the playback stops, and
    // what would take its file past the bound fails the playback instead. GStreamer makes the file
    // (g_mkstemp: O_CREAT | O_EXCL, so no link in place of the file is followed) and removes it
    // (remove) by the name it is given, and reads and writes it through the descriptor it made:
    // the name "/proc/self/fd/N/movie-XXXXXX" reaches the folder the walk opened even when a link
    // has been put in place of it, or of a folder above it, since. A folder that could not be opened
    // gives a name that cannot be made, and the playback fails.
    void boundDownload(GstElement* buffer) {
        std::string file;
        {
            const std::lock_guard lock(downloadsMutex);
            downloads.push_back(openMovieDownloadsFolder());
            file = movieDownloadTemplate(downloads.back());
        }
        g_object_set(buffer, "temp-template", file.c_str(), "temp-remove", TRUE, nullptr);
        GstPad* sink = gst_element_get_static_pad(buffer, "sink");
        gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_BUFFER, downloaded, this, nullptr);
        gst_object_unref(sink);
    }

    static GstPadProbeReturn downloaded(GstPad*, GstPadProbeInfo* info, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        const std::uint64_t start = GST_BUFFER_OFFSET_IS_VALID(buffer) ? GST_BUFFER_OFFSET(buffer) : self->downloadEnd;
        self->downloadEnd = start + gst_buffer_get_size(buffer);
        if (self->downloadEnd <= kMovieDownloadBound) return GST_PAD_PROBE_OK;
        // The source stops fetching on the error.
        gst_buffer_unref(buffer);
        GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_ERROR;
        self->fail(kDownloadBoundFailure);
        return GST_PAD_PROBE_HANDLED;
    }

    void fail(std::string why) {
        toOwner([why = std::move(why)](MoviePlayback& playback) { playback.report(MoviePlaybackStatus::Failed, why); });
    }

    void toOwner(std::function<void(MoviePlayback&)> work) {
        dispatch::async(dispatch::mainQueue(), [weak = owner, work = std::move(work)] {
            if (auto playback = weak.lock(); playback && playback->pipeline_) work(*playback);
        });
    }
};

ns::Ref<MoviePlayback> MoviePlayback::create(const std::string& uri, PictureHandler picture, StatusHandler status) {
    if (!gst::startWithWebSourcesOnly()) return {};
    if (!isWebAddress(uri)) {
        auto refused = ns::make<MoviePlayback>();
        refused->statusHandler_ = std::move(status);
        refused->report(MoviePlaybackStatus::Failed, kNotTheWebFailure);
        return refused;
    }
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!playbin || !sink) {
        if (playbin) gst_object_unref(playbin);
        if (sink) gst_object_unref(sink);
        return {};
    }
    auto playback = ns::make<MoviePlayback>();
    playback->picture_ = std::move(picture);
    playback->statusHandler_ = std::move(status);
    auto pipeline = std::make_shared<Pipeline>();
    pipeline->playbin = playbin;
    pipeline->owner = ns::Weak<MoviePlayback>(playback);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(sink, "caps", caps, "sync", TRUE, "max-buffers", 2u, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = Pipeline::newSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, pipeline.get(), nullptr);
    g_signal_connect(playbin, "deep-element-added", G_CALLBACK(Pipeline::elementAdded), pipeline.get());
    g_object_set(playbin, "uri", uri.c_str(), "video-sink", sink, nullptr);
    // A movie over http is downloaded as it plays, as a phone's player does: the demuxer then reads
    // the whole file, so the length is known from the start (streamed, an Ogg file's length is
    // guessed from its last pages, and wrongly).
    guint flags = 0;
    g_object_get(playbin, "flags", &flags, nullptr);
    g_object_set(playbin, "flags", flags | kPlayFlagDownload, nullptr);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, Pipeline::busMessage, pipeline.get(), nullptr);
    gst_object_unref(bus);
    playback->pipeline_ = std::move(pipeline);
    if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        // Reported before the owner holds the playback: nothing of it is left running.
        playback->stop();
        playback->report(MoviePlaybackStatus::Failed, "the movie cannot be opened");
    }
    return playback;
}

MoviePlayback::MoviePlayback() = default;

MoviePlayback::~MoviePlayback() {
    stop();
}

void MoviePlayback::play() {
    if (!pipeline_ || status_ == MoviePlaybackStatus::Failed) return;
    if (status_ == MoviePlaybackStatus::Ended) {
        gst_element_seek_simple(pipeline_->playbin, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
    }
    if (gst_element_set_state(pipeline_->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        report(MoviePlaybackStatus::Failed, kPlaybackFailure);
        return;
    }
    report(MoviePlaybackStatus::Playing);
}

void MoviePlayback::pause() {
    if (!pipeline_ || status_ != MoviePlaybackStatus::Playing) return;
    gst_element_set_state(pipeline_->playbin, GST_STATE_PAUSED);
    report(MoviePlaybackStatus::Paused);
}

void MoviePlayback::stop() {
    // The pipeline goes down (joining its threads) before the handlers could be reached again.
    pipeline_.reset();
}

double MoviePlayback::position() const {
    gint64 at = 0;
    if (!pipeline_ || !gst_element_query_position(pipeline_->playbin, GST_FORMAT_TIME, &at)) return 0;
    return static_cast<double>(at) / GST_SECOND;
}

double MoviePlayback::duration() const {
    gint64 length = 0;
    if (!pipeline_ || !gst_element_query_duration(pipeline_->playbin, GST_FORMAT_TIME, &length) || length < 0) return 0;
    return static_cast<double>(length) / GST_SECOND;
}

void MoviePlayback::report(MoviePlaybackStatus status, std::string failure) {
    // The decoder may report one failure several times over (each element that meets it).
    if (status == status_) return;
    status_ = status;
    if (!failure.empty()) failure_ = std::move(failure);
    if (statusHandler_) {
        auto handler = statusHandler_;
        handler(status, failure_);
    }
}

}  // namespace av
