/*
 * Each builder produces a complete encoded file in memory. rgba() turns a colour function into
 * straight 4-byte pixels, and quadrant() supplies a four-colour pattern. The JPEG, GIF and WebP
 * writers feed those pixels or a palette index to their codec, copy its output into a Bytes vector
 * and free the codec's own buffer. startOfScan() finds scan markers in a JPEG so a test can reach
 * each progressive pass.
 */
#pragma once

// Builders for small image files, written with the codec libraries directly so that the
// decoders are checked against files they did not write.

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <gif_lib.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/ns/Data.h"
#include "tests/platform/cg/PixelTestSupport.h"

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;
using pixeltest::RGBA;

inline ns::Data data(const Bytes& bytes) {
    return ns::Data(bytes);
}

// Straight RGB(A) bytes of a width x height picture from a colour function.
template <class F>
Bytes rgba(int width, int height, F colourAt) {
    // Pixels go row by row, four bytes each, so a w × h picture is 4wh bytes, with pixel (x, y)
    // starting at 4(yw + x).
    Bytes out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBA c = colourAt(x, y);
            out.insert(out.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
        }
    return out;
}

// Four solid quadrants: red, green / blue, white.
inline RGBA quadrant(int x, int y, int width, int height) {
    // The right and bottom halves start at width / 2 and height / 2, so an odd size gives them the
    // extra column or row: width 5 splits as 2 and 3.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom) return right ? pixeltest::kGreen : pixeltest::kRed;
    return right ? RGBA{255, 255, 255, 255} : pixeltest::kBlue;
}

// A JPEG of raw samples, components bytes a pixel in the input colour space, stored in the given one.
inline Bytes encodeJpegSamples(const Bytes& samples, int width, int height, J_COLOR_SPACE input, int components,
                               J_COLOR_SPACE stored, bool progressive = false, int quality = 90) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard libjpeg error manager ends the process on a fatal error, since no recovery is
    // set up.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer itself and sets size when compression
    // finishes; the buffer is released with free() below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = input;
    // jpeg_set_defaults reads in_color_space, so it must come after that field is set and before
    // the stored colour space and quality are changed.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, stored);
    // TRUE forces baseline-compatible quantisation values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows lie stride bytes apart in samples; the const_cast only suits libjpeg's non-const
        // row type, through which input rows are read.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A JPEG of straight RGBA pixels (as rgba() makes them).
inline Bytes encodeJpeg(const Bytes& pixels, int width, int height, bool progressive, int quality = 90) {
    // The four-byte input is read as RGB with its fourth byte ignored and stored as YCbCr, so
    // alpha never reaches the file.
    return encodeJpegSamples(pixels, width, height, JCS_EXT_RGBA, 4, JCS_YCbCr, progressive, quality);
}

inline Bytes jpeg(int width, int height, bool progressive, int quality = 90) {
    // Encodes the four-quadrant pattern so decoders can be checked colour by colour; quality stays
    // 90 unless given.
    return encodeJpeg(rgba(width, height, [&](int x, int y) { return quadrant(x, y, width, height); }), width, height,
                      progressive, quality);
}

// One frame placed at left, top on the logical screen, filled entirely with a single palette
// index.
struct GifFrame {
    int left, top, width, height;
    int colourIndex;                      // every pixel of the frame
    std::optional<int> delayHundredths;   // no graphic control block when absent
    int disposal = DISPOSAL_UNSPECIFIED;  // what happens to the frame before the next is drawn
};

inline int writeGif(GifFileType* gif, const GifByteType* bytes, int length) {
    // UserData is the Bytes pointer given to EGifOpen; returning the full length tells giflib the
    // write succeeded.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// Palette: 0 red, 1 green, 2 blue, 3 white.
inline Bytes gif(int width, int height, const std::vector<GifFrame>& frames, std::optional<int> loopCount) {
    Bytes out;
    int error = 0;
    // The output vector is handed over as the writer's UserData, so every encoded byte is appended
    // to out.
    GifFileType* file = EGifOpen(&out, writeGif, &error);
    const GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // GIF89a is needed for the extension blocks written below.
    EGifSetGifVersion(file, true);
    // A colour resolution of 2 bits and background index 0 go with the 4-entry global map.
    EGifPutScreenDesc(file, width, height, 2, 0, map);
    if (loopCount) {
        // The loop block follows the NETSCAPE2.0 layout of sub-block id 1 and then a little-endian
        // 16-bit count, so 300 becomes bytes 1, 0x2C, 0x01.
        EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(file, 11, "NETSCAPE2.0");
        const unsigned char loop[3] = {1, static_cast<unsigned char>(*loopCount & 0xFF),
                                       static_cast<unsigned char>(*loopCount >> 8)};
        EGifPutExtensionBlock(file, 3, loop);
        EGifPutExtensionTrailer(file);
    }
    for (const GifFrame& f : frames) {
        if (f.delayHundredths) {
            // The control block carries disposal and delay, but never a transparent index.
            GraphicsControlBlock gcb{f.disposal, false, *f.delayHundredths, NO_TRANSPARENT_COLOR};
            GifByteType extension[4];
            EGifGCBToExtension(&gcb, extension);
            EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        }
        // Frames are non-interlaced and have no local map, so each uses the global palette.
        EGifPutImageDesc(file, f.left, f.top, f.width, f.height, false, nullptr);
        std::vector<GifPixelType> line(static_cast<std::size_t>(f.width), static_cast<GifPixelType>(f.colourIndex));
        for (int y = 0; y < f.height; ++y) EGifPutLine(file, line.data(), f.width);
    }
    // Closing writes the trailer and releases the file; the colour map object is freed separately
    // afterwards.
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

inline Bytes webpLossy(int width, int height) {
    // WebPEncodeRGB takes three bytes a pixel, so the quadrant colours are packed here without
    // alpha instead of through rgba().
    Bytes rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBA c = quadrant(x, y, width, height);
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                   static_cast<std::uint8_t>(c.b)});
        }
    std::uint8_t* output = nullptr;
    // Lossy at quality 90 with a stride of width × 3; the encoder allocates output, which WebPFree
    // releases.
    const std::size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, 90, &output);
    Bytes out(output, output + size);
    WebPFree(output);
    return out;
}

inline Bytes webpLosslessAlpha(int width, int height, RGBA colour) {
    const Bytes pixels = rgba(width, height, [&](int, int) { return colour; });
    std::uint8_t* output = nullptr;
    // Lossless encoding keeps every channel exactly, alpha included.
    const std::size_t size = WebPEncodeLosslessRGBA(pixels.data(), width, height, width * 4, &output);
    Bytes out(output, output + size);
    WebPFree(output);
    return out;
}

// Frames of one colour each, shown for the given milliseconds.
inline Bytes webpAnimated(int width, int height, const std::vector<std::pair<RGBA, int>>& frames, int loopCount) {
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    // In WebP a loop count of 0 means loop forever.
    options.anim_params.loop_count = loopCount;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    int timestamp = 0;
    for (const auto& frame : frames) {
        const RGBA colour = frame.first;
        const Bytes pixels = rgba(width, height, [&](int, int) { return colour; });
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = width;
        picture.height = height;
        // Each frame is an ARGB picture encoded lossless, so its single colour comes back exact.
        picture.use_argb = 1;
        WebPPictureImportRGBA(&picture, pixels.data(), width * 4);
        WebPConfig config;
        WebPConfigInit(&config);
        config.lossless = 1;
        WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
        WebPPictureFree(&picture);
        // Timestamps accumulate: frames of 100 and 200 ms start at 0 and 100.
        timestamp += frame.second;
    }
    // The final null frame at the summed timestamp (300 in that example) ends the animation and
    // sets the last frame's duration.
    WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
    WebPData assembled;
    WebPDataInit(&assembled);
    WebPAnimEncoderAssemble(encoder, &assembled);
    Bytes out(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPAnimEncoderDelete(encoder);
    return out;
}

// Offset of the n-th start-of-scan marker (counting from 0), or 0 when there is none.
inline std::size_t startOfScan(const Bytes& jpegBytes, int n) {
    // The search starts at 2 to pass the start-of-image marker, so a result of 0 can only mean not
    // found; n counts down once per marker until the wanted one.
    for (std::size_t i = 2; i + 1 < jpegBytes.size(); ++i) {
        if (jpegBytes[i] == 0xFF && jpegBytes[i + 1] == 0xDA && n-- == 0) return i;
    }
    return 0;
}

}  // namespace fixtures
