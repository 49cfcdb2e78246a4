/*
 * Reads and writes encoded images. ImageSource holds a whole byte buffer; parse() sniffs its
 * format, reads header info through the matching codec, and sets status_ and error_. parse()
 * reruns on every updateData(). Properties are answered from that info, and pictures are decoded
 * only when asked for, with GIF frames going through one cached decoder guarded by gifMutex_.
 * ImageDestination gathers images, or untouched JPEG bytes, and finalize() writes the first of
 * them as PNG or JPEG, appending it to the data.
 */
#include "platform/cg/ImageSource.h"

#include <algorithm>
#include <cmath>

#include "platform/cg/Context.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Number.h"

namespace cg {

ns::Ref<ImageSource> ImageSource::create(const ns::Data& data) {
    auto source = ns::make<ImageSource>();
    source->bytes_ = data.bytes();
    source->final_ = true;
    source->parse();
    return source;
}

ns::Ref<ImageSource> ImageSource::createIncremental() {
    auto source = ns::make<ImageSource>();
    // No parse runs here; the bytes stay empty until updateData() supplies them.
    source->final_ = false;
    return source;
}

void ImageSource::updateData(const ns::Data& data, bool final) {
    // Each update replaces the whole buffer, so the data passed must be everything received so
    // far, not just the new part.
    bytes_ = data.bytes();
    final_ = final;
    parse();
}

void ImageSource::parse() {
    {
        // The decoder reads the bytes that were just replaced.
        std::lock_guard lock(gifMutex_);
        gifDecoder_.reset();
    }
    info_ = codec::Info{};
    error_.clear();
    format_ = codec::sniff(bytes_);
    if (format_ == codec::Format::Unknown) {
        // Unfinished data shorter than 12 bytes may simply be too short to recognise, so it waits
        // for more data instead of failing.
        if (!final_ && bytes_.size() < 12) {
            status_ = Status::ReadingHeader;
            return;
        }
        status_ = Status::UnknownType;
        error_ = bytes_.empty() ? "no image data" : "unrecognised image data: not PNG, JPEG, GIF or WebP";
        return;
    }
    bool ok = false;
    switch (format_) {
        case codec::Format::PNG: ok = codec::readPngInfo(bytes_, info_, error_); break;
        case codec::Format::JPEG: ok = codec::readJpegInfo(bytes_, info_, error_); break;
        case codec::Format::GIF: ok = codec::readGifInfo(bytes_, info_, error_); break;
        case codec::Format::WebP: ok = codec::readWebpInfo(bytes_, info_, error_); break;
        case codec::Format::Unknown: break;
    }
    if (!ok) {
        info_ = codec::Info{};
        // On partial data, header errors count as not yet readable; only final data is declared
        // invalid. error_ keeps the codec's message either way.
        status_ = final_ ? Status::InvalidData : Status::ReadingHeader;
        return;
    }
    status_ = final_ ? Status::Complete : Status::Incomplete;
}

ns::Ref<ns::Dictionary> ImageSource::properties() const {
    auto dict = ns::make<ns::MutableDictionary>();
    dict->setObject(ns::Number::withUInt(bytes_.size()), kImagePropertyFileSize);
    // The loop count goes in only when the codec found one, under the GIF or WebP dictionary key.
    if (info_.loopCount && (format_ == codec::Format::GIF || format_ == codec::Format::WebP)) {
        dict->setObject(ns::Dictionary::of({{kImagePropertyLoopCount, ns::Number::withUInt(*info_.loopCount)}}),
                        format_ == codec::Format::GIF ? kImagePropertyGIFDictionary : kImagePropertyWebPDictionary);
    }
    return dict;
}

ns::Ref<ns::Dictionary> ImageSource::propertiesAtIndex(std::size_t index) const {
    if (index >= count()) return {};
    auto dict = ns::make<ns::MutableDictionary>();
    dict->setObject(ns::Number::withInt(info_.width), kImagePropertyPixelWidth);
    dict->setObject(ns::Number::withInt(info_.height), kImagePropertyPixelHeight);
    dict->setObject(ns::Number::withBool(info_.hasAlpha), kImagePropertyHasAlpha);
    if (info_.exifOrientation) dict->setObject(ns::Number::withInt(info_.exifOrientation), kImagePropertyOrientation);
    if (info_.tiff) dict->setObject(info_.tiff, kImagePropertyTIFFDictionary);
    if (info_.exif) dict->setObject(info_.exif, kImagePropertyExifDictionary);
    if (info_.gps) dict->setObject(info_.gps, kImagePropertyGPSDictionary);
    // The same delay is given as both the delay time and the unclamped delay time.
    if (index < info_.delays.size() && info_.delays[index]) {
        const auto delay = ns::Number::withDouble(*info_.delays[index]);
        dict->setObject(
            ns::Dictionary::of({{kImagePropertyDelayTime, delay}, {kImagePropertyUnclampedDelayTime, delay}}),
            format_ == codec::Format::GIF ? kImagePropertyGIFDictionary : kImagePropertyWebPDictionary);
    }
    return dict;
}

ns::Ref<Image> ImageSource::createImage(std::size_t index, std::string* error) const {
    std::string message;
    ns::Ref<Image> image;
    if (index >= count()) {
        // Prefers the parse error, so asking for an image of unreadable data says why.
        message = error_.empty() ? "no image at that index" : error_;
    } else {
        switch (format_) {
            case codec::Format::PNG: image = codec::decodePng(bytes_, message); break;
            case codec::Format::JPEG: image = codec::decodeJpeg(bytes_, message); break;
            case codec::Format::GIF: {
                std::lock_guard lock(gifMutex_);
                // The decoder is kept across calls so frames asked for in order decode
                // incrementally; parse() discards it when the bytes change.
                if (!gifDecoder_) gifDecoder_ = std::make_unique<codec::GifFrameDecoder>(bytes_);
                image = gifDecoder_->frame(index, message);
                break;
            }
            case codec::Format::WebP: image = codec::decodeWebpFrame(bytes_, index, message); break;
            case codec::Format::Unknown: break;
        }
    }
    // The message is written even when empty, which clears whatever the caller's string held.
    if (error) *error = message;
    return image;
}

ns::Ref<Image> ImageSource::createThumbnail(std::size_t index, int maxPixelSize, bool applyTransform) const {
    ns::Ref<Image> full = createImage(index);
    if (!full || maxPixelSize <= 0) return {};
    const ui::ImageOrientation orientation =
        applyTransform ? ui::orientationFromExif(exifOrientation(index)) : ui::ImageOrientation::Up;
    // For an orientation that swaps axes, width and height are swapped first, so the size is that
    // of the picture as displayed.
    const bool transposed = ui::isTransposed(orientation);
    const double w = transposed ? full->height() : full->width();
    const double h = transposed ? full->width() : full->height();
    // Example: a 4000 by 3000 picture with maxPixelSize 1000 gives factor 0.25 and a 1000 by 750
    // thumbnail; a picture already small enough is never enlarged.
    const double factor = std::min(1.0, maxPixelSize / std::max(w, h));
    // With nothing to shrink or turn, the decoded image itself is answered.
    if (factor == 1.0 && orientation == ui::ImageOrientation::Up) return full;
    // Each side is at least one pixel, so 10000 by 1 capped at 100 gives 100 by 1.
    const Size size{std::max(1.0, std::round(w * factor)), std::max(1.0, std::round(h * factor))};
    ns::Ref<Context> context = Context::createImageContext(size, full->isOpaque(), 1);
    if (!context) return {};
    context->setInterpolationQuality(InterpolationQuality::High);
    ns::make<ui::Image>(full, 1, orientation)->drawInRect(Rect{{0, 0}, size}, *context);
    return context->makeImage();
}

int ImageSource::exifOrientation(std::size_t) const {
    // The index is ignored, and a missing orientation counts as 1.
    return info_.exifOrientation ? info_.exifOrientation : 1;
}

double ImageSource::frameDelay(std::size_t index) const {
    return index < info_.delays.size() && info_.delays[index] ? *info_.delays[index] : 0;
}

ImageDestination::ImageDestination(ns::Ref<ns::MutableData> data, codec::Format format, std::size_t count)
    : data_(std::move(data)), format_(format), count_(count) {}

ns::Ref<ImageDestination> ImageDestination::create(ns::Ref<ns::MutableData> data, const std::string& type,
                                                   std::size_t count) {
    const codec::Format format = codec::formatForType(type);
    // Only PNG and JPEG can be written, and at least one image must be expected.
    if (!data || count == 0 || (format != codec::Format::PNG && format != codec::Format::JPEG)) return {};
    return ns::make<ImageDestination>(std::move(data), format, count);
}

void ImageDestination::addImage(ns::Ref<Image> image, ns::Ref<ns::Dictionary> properties) {
    if (!image || finalized_) return;
    pending_.push_back({std::move(image), std::move(properties), {}, {}});
}

void ImageDestination::addImageFromSource(const ImageSource& source, std::size_t index,
                                          ns::Ref<ns::Dictionary> properties) {
    if (finalized_ || index >= source.count()) return;
    Pending entry{{}, std::move(properties), {}, source.exifBlock()};
    // Asking for a JPEG quality means the picture has to be re-encoded.
    const bool requality = entry.properties && entry.properties->objectForKey(kImageDestinationLossyCompressionQuality);
    // JPEG into JPEG without a new quality keeps the source's encoded bytes, so the picture is not
    // recompressed; only its Exif block is replaced on finalize.
    if (format_ == codec::Format::JPEG && source.type() == codec::typeIdentifier(codec::Format::JPEG) && !requality) {
        entry.sourceJpeg = source.bytes();
    } else {
        entry.image = source.createImage(index);
        // A picture that fails to decode is dropped without notice.
        if (!entry.image) return;
    }
    pending_.push_back(std::move(entry));
}

bool ImageDestination::finalize() {
    // Refuses a second call, an empty destination, and more images than the count given to create;
    // a failed encode below still leaves the destination finalized.
    if (finalized_ || pending_.empty() || pending_.size() > count_) return false;
    finalized_ = true;
    // PNG and JPEG hold one picture; later additions beyond the first are not written.
    const Pending& entry = pending_.front();
    std::optional<std::vector<std::uint8_t>> bytes;
    if (format_ == codec::Format::PNG) {
        // PNG is written from the decoded image and ignores the properties.
        bytes = entry.image ? codec::encodePng(*entry.image) : std::nullopt;
    } else {
        const ns::Dictionary empty;
        const ns::Dictionary& properties = entry.properties ? *entry.properties : empty;
        const bool hasMetadata = properties.objectForKey(kImagePropertyOrientation) ||
                                 properties.objectForKey(kImagePropertyExifDictionary) ||
                                 properties.objectForKey(kImagePropertyGPSDictionary) ||
                                 properties.objectForKey(kImagePropertyTIFFDictionary);
        // When an orientation, Exif, GPS or TIFF property is given, a block is built from the
        // source's Exif and the properties; otherwise the source's block is kept as it is.
        const std::vector<std::uint8_t> exif =
            hasMetadata ? codec::buildExif(entry.sourceExif, properties) : entry.sourceExif;
        if (!entry.sourceJpeg.empty()) {
            bytes = codec::replaceJpegExif(entry.sourceJpeg, exif);
        } else if (entry.image) {
            // Default JPEG quality when the properties name none.
            double quality = 0.75;
            if (auto q = ns::cast<ns::Number>(properties.objectForKey(kImageDestinationLossyCompressionQuality)))
                quality = q->doubleValue();
            bytes = codec::encodeJpeg(*entry.image, quality, exif);
        }
    }
    if (!bytes) return false;
    // Appends to whatever the data already holds.
    data_->append(bytes->data(), bytes->size());
    return true;
}

}  // namespace cg
