/*
 * Reads WebP headers, animation frame counts and delays, and decodes either a still image or one
 * frame of an animation into premultiplied BGRA words. Both entry points share `readFeatures`, so
 * the pixel budget is checked before any buffer is made. The small RAII holders delete the libwebp
 * demuxer and animation decoder on every return.
 */
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "platform/cg/Codecs.h"
#include "platform/cg/PixelBudget.h"

namespace cg::codec {

namespace {

bool readFeatures(Bytes bytes, WebPBitstreamFeatures& features, std::string& error) {
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
        error = "WebP: unreadable data";
        return false;
    }
    // Applied to the canvas size the features report, which is also the size of every decoded
    // animation frame here.
    if (!withinPixelBudget(static_cast<std::uint64_t>(features.width), static_cast<std::uint64_t>(features.height))) {
        error = "WebP: dimensions exceed the pixel budget";
        return false;
    }
    return true;
}

struct Demuxer {
    WebPDemuxer* demux;
    ~Demuxer() { WebPDemuxDelete(demux); }
};

struct AnimDecoder {
    WebPAnimDecoder* decoder;
    ~AnimDecoder() { WebPAnimDecoderDelete(decoder); }
};

}  // namespace

// Still images stop after the features: one frame and no delays.
bool readWebpInfo(Bytes bytes, Info& info, std::string& error) {
    WebPBitstreamFeatures features;
    if (!readFeatures(bytes, features, error)) return false;
    info.width = features.width;
    info.height = features.height;
    info.hasAlpha = features.has_alpha != 0;
    info.frameCount = 1;
    if (!features.has_animation) return true;
    const WebPData data{bytes.data(), bytes.size()};
    Demuxer demuxer{WebPDemux(&data)};
    if (!demuxer.demux) {
        error = "WebP: unreadable animation";
        return false;
    }
    // The demuxer numbers frames from 1, which is why the iteration starts at frame 1.
    info.frameCount = WebPDemuxGetI(demuxer.demux, WEBP_FF_FRAME_COUNT);
    info.loopCount = WebPDemuxGetI(demuxer.demux, WEBP_FF_LOOP_COUNT);
    WebPIterator iterator;
    if (WebPDemuxGetFrame(demuxer.demux, 1, &iterator)) {
        do {
            // Durations are in milliseconds; 100 becomes 0.1 seconds.
            info.delays.push_back(iterator.duration / 1000.0);
        } while (WebPDemuxNextFrame(&iterator));
        WebPDemuxReleaseIterator(&iterator);
    }
    // True when at least one frame exists; otherwise the error is set and false is answered.
    return info.frameCount > 0 || (error = "WebP: no frames", false);
}

ns::Ref<Image> decodeWebpFrame(Bytes bytes, std::size_t index, std::string& error) {
    WebPBitstreamFeatures features;
    if (!readFeatures(bytes, features, error)) return {};
    const int width = features.width, height = features.height;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    if (!features.has_animation) {
        if (index != 0) {
            error = "WebP: no such frame";
            return {};
        }
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) {
            error = "WebP: decoder unavailable";
            return {};
        }
        // bgrA: premultiplied, and 0xAARRGGBB in a little-endian word.
        config.output.colorspace = MODE_bgrA;
        // Decodes straight into `pixels`. Because the buffer is marked external, the later
        // `WebPFreeDecBuffer` releases only the decoder's own state and leaves `pixels` intact.
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(pixels.data());
        // Rows are packed: four bytes per pixel, no padding.
        config.output.u.RGBA.stride = width * 4;
        config.output.u.RGBA.size = pixels.size() * 4;
        const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK) {
            error = "WebP: decoding failed";
            return {};
        }
        return Image::create(width, height, std::move(pixels), !features.has_alpha);
    }
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        error = "WebP: decoder unavailable";
        return {};
    }
    options.color_mode = MODE_bgrA;
    // The animation decoder runs on the calling thread.
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    AnimDecoder decoder{WebPAnimDecoderNew(&data, &options)};
    if (!decoder.decoder) {
        error = "WebP: unreadable animation";
        return {};
    }
    // Each frame is composed onto the canvas from the frames before it, so every frame up to
    // `index` is decoded in order and only the last canvas is copied.
    for (std::size_t i = 0; i <= index; ++i) {
        std::uint8_t* frame = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderHasMoreFrames(decoder.decoder) ||
            !WebPAnimDecoderGetNext(decoder.decoder, &frame, &timestamp)) {
            error = "WebP: no such frame";
            return {};
        }
        if (i == index) std::memcpy(pixels.data(), frame, pixels.size() * 4);
    }
    // Animated frames are always reported as possibly transparent.
    return Image::create(width, height, std::move(pixels), false);
}

}  // namespace cg::codec
