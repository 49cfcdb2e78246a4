/*
 * Builds LZImage objects from bytes: the platform image source decodes every format except WebP,
 * and anything it rejects is tried with libwebp and unpacked into 32-bit pixels. For multi-frame
 * sources setUpFrames keeps the source and reads the loop count, so imageAtIndex can decode frames
 * and their delays on demand, as the GIF player does. Single-frame and WebP images keep no source.
 */
#include "LZImage/LZImage.h"

#include <webp/decode.h>

#include <limits>

#include "platform/cg/PixelBudget.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Number.h"

namespace {

// Seconds used when a frame has no positive delay of either kind.
constexpr float kDefaultFrameDelay = 0.08f;

// The phone's own decoder never read WebP; keeping that boundary is what lets the loader tell a
// WebP download apart (its bytes are not kept, see LZImageLoadOperation).
ns::Ref<cg::Image> platformDecode(const cg::ImageSource& source, ui::ImageOrientation& orientation) {
    // The orientation is written only when a bitmap is produced.
    if (source.count() == 0 || source.type() == cg::codec::typeIdentifier(cg::codec::Format::WebP)) return {};
    orientation = ui::orientationFromExif(source.exifOrientation(0));
    return source.createImage(0);
}

// A missing dictionary, a missing key or a non-number all read as 0.
double numberIn(const ns::Ref<ns::Dictionary>& dictionary, const char* key) {
    const auto number = dictionary ? ns::cast<ns::Number>(dictionary->objectForKey(key)) : ns::Ref<ns::Number>();
    return number ? number->doubleValue() : 0;
}

}  // namespace

NS_REGISTER_CLASS(LZImage);

LZImage::LZImage(ns::Ref<cg::Image> bitmap, ui::ImageOrientation orientation)
    : ui::Image(std::move(bitmap), 1, orientation) {}

ns::Ref<LZImage> LZImage::imageWithData(const ns::Data& data) {
    const ns::Ref<cg::ImageSource> source = cg::ImageSource::create(data);
    ui::ImageOrientation orientation = ui::ImageOrientation::Up;
    ns::Ref<cg::Image> bitmap = platformDecode(*source, orientation);
    // Any bytes the platform path rejects, not only WebP, are tried as WebP; those WebPGetFeatures
    // cannot parse give null.
    if (!bitmap) return imageWithWebPData(data);
    auto image = ns::make<LZImage>(std::move(bitmap), orientation);
    image->setUpFrames(source);
    return image;
}

ns::Ref<LZImage> LZImage::imageWithContentsOfFile(const std::string& path) {
    const ns::Ref<ns::Data> data = ns::dataWithContentsOfFile(path);
    return data ? imageWithData(*data) : ns::Ref<LZImage>();
}

ns::Ref<LZImage> LZImage::imageWithWebPData(const ns::Data& data) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return {};
    if (WebPGetFeatures(data.data(), data.length(), &config.input) != VP8_STATUS_OK) return {};
    // The header's dimensions are checked before the decoder allocates the picture.
    if (!cg::withinPixelBudget(static_cast<std::uint64_t>(config.input.width),
                               static_cast<std::uint64_t>(config.input.height)))
        return {};
    // MODE_rgbA asks libwebp for premultiplied RGBA bytes.
    config.output.colorspace = MODE_rgbA;
    config.options.use_threads = 1;
    // On failure the output buffer is freed before returning, since the decoder may already have
    // allocated it.
    if (WebPDecode(data.data(), data.length(), &config) != VP8_STATUS_OK) {
        WebPFreeDecBuffer(&config.output);
        return {};
    }
    const int width = config.output.width, height = config.output.height;
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows are read through the stride, which may exceed width x 4, and packed into ARGB
        // words: bytes R, G, B, A become A<<24 | R<<16 | G<<8 | B.
        const std::uint8_t* row = rgba.rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba.stride);
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x, row += 4) {
            out[x] =
                (std::uint32_t{row[3]} << 24) | (std::uint32_t{row[0]} << 16) | (std::uint32_t{row[1]} << 8) | row[2];
        }
    }
    // Opacity comes from the header's alpha flag, which lives in the input features rather than in
    // the buffer freed next.
    const bool opaque = !config.input.has_alpha;
    WebPFreeDecBuffer(&config.output);
    ns::Ref<cg::Image> bitmap = cg::Image::create(width, height, std::move(pixels), opaque);
    if (!bitmap) return {};
    auto image = ns::make<LZImage>(std::move(bitmap), ui::ImageOrientation::Up);
    image->isWebP_ = true;
    return image;
}

void LZImage::setUpFrames(const ns::Ref<cg::ImageSource>& source) {
    // Reset first, so a source with 0 or 1 images keeps no source and imageAtIndex returns null.
    imageSource_.reset();
    imageCount_ = static_cast<std::int64_t>(source->count());
    if (imageCount_ <= 1) return;
    const ns::Ref<ns::Dictionary> properties = source->properties();
    const auto gif = properties ? ns::cast<ns::Dictionary>(properties->objectForKey(cg::kImagePropertyGIFDictionary))
                                : ns::Ref<ns::Dictionary>();
    const auto loop =
        gif ? ns::cast<ns::Number>(gif->objectForKey(cg::kImagePropertyLoopCount)) : ns::Ref<ns::Number>();
    // Without a stored loop count the image plays once; a stored 0 is kept as is, which the player
    // treats as endless.
    loopCount_ = loop ? loop->unsignedLongLongValue() : 1;
    imageSource_ = source;
}

ns::Ref<ui::Image> LZImage::imageAtIndex(std::int64_t index, float* delay) const {
    // delay is set to infinity before any early return, so a player timing on a missing frame
    // waits indefinitely.
    if (delay) *delay = std::numeric_limits<float>::infinity();
    if (!imageSource_ || index < 0 || index >= imageCount_) return {};
    const auto at = static_cast<std::size_t>(index);
    ns::Ref<cg::Image> frame = imageSource_->createImage(at);
    if (!frame) return {};
    if (delay) {
        const ns::Ref<ns::Dictionary> properties = imageSource_->propertiesAtIndex(at);
        const auto gif = properties
                             ? ns::cast<ns::Dictionary>(properties->objectForKey(cg::kImagePropertyGIFDictionary))
                             : ns::Ref<ns::Dictionary>();
        // The unclamped delay is preferred, then the clamped one, then 0.08 s: an unclamped 0 with
        // a clamped 0.1 gives 0.1.
        double seconds = numberIn(gif, cg::kImagePropertyUnclampedDelayTime);
        if (seconds == 0) seconds = numberIn(gif, cg::kImagePropertyDelayTime);
        *delay = seconds > 0 ? static_cast<float>(seconds) : kDefaultFrameDelay;
    }
    return ui::Image::withCGImage(std::move(frame));
}
