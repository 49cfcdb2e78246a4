#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cg/Codecs.h"
#include "platform/cg/Image.h"
#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"

namespace cg {

// Property keys, as the platform names them.
inline constexpr const char* kImagePropertyPixelWidth = "PixelWidth";
inline constexpr const char* kImagePropertyPixelHeight = "PixelHeight";
inline constexpr const char* kImagePropertyHasAlpha = "HasAlpha";
inline constexpr const char* kImagePropertyOrientation = "Orientation";
inline constexpr const char* kImagePropertyFileSize = "FileSize";
inline constexpr const char* kImagePropertyExifDictionary = "{Exif}";
inline constexpr const char* kImagePropertyGPSDictionary = "{GPS}";
inline constexpr const char* kImagePropertyTIFFDictionary = "{TIFF}";
inline constexpr const char* kImagePropertyGIFDictionary = "{GIF}";
inline constexpr const char* kImagePropertyWebPDictionary = "{WebP}";
inline constexpr const char* kImagePropertyLoopCount = "LoopCount";
inline constexpr const char* kImagePropertyDelayTime = "DelayTime";
inline constexpr const char* kImagePropertyUnclampedDelayTime = "UnclampedDelayTime";

// Reads PNG, JPEG, GIF and WebP: properties from the headers without decoding, frames, and
// thumbnails. An incremental source takes all the bytes received so far on each update.
class ImageSource : public ns::Object {
    NS_OBJECT_NAMED(ImageSource, "CGImageSource", ns::Object)
public:
    enum class Status { Complete, Incomplete, ReadingHeader, UnknownType, InvalidData };

    ImageSource() = default;
    // Always answers a source; unreadable bytes show in status() and error().
    static ns::Ref<ImageSource> create(const ns::Data& data);
    static ns::Ref<ImageSource> createIncremental();
    // The whole data received so far; final once nothing more will come.
    void updateData(const ns::Data& data, bool final);

    Status status() const { return status_; }
    const std::string& error() const { return error_; }
    // The type identifier ("public.jpeg", ...), empty when unknown.
    std::string type() const { return codec::typeIdentifier(format_); }
    std::size_t count() const { return info_.frameCount; }

    ns::Ref<ns::Dictionary> properties() const;
    ns::Ref<ns::Dictionary> propertiesAtIndex(std::size_t index) const;

    // Empty when the frame cannot be decoded; error, when given, says why. Data that is still
    // arriving gives the part decoded so far where the format allows it (JPEG).
    ns::Ref<Image> createImage(std::size_t index, std::string* error = nullptr) const;
    // The longest side at most maxPixelSize (never enlarged); with applyTransform the EXIF
    // orientation is applied so that the thumbnail is upright.
    ns::Ref<Image> createThumbnail(std::size_t index, int maxPixelSize, bool applyTransform) const;

    // EXIF orientation 1...8 of the image, 1 when the file has none.
    int exifOrientation(std::size_t index) const;
    // The frame's delay in seconds, 0 when it has none.
    double frameDelay(std::size_t index) const;
    // The animation's loop count when the file gives one.
    std::optional<std::uint64_t> loopCount() const { return info_.loopCount; }
    // The EXIF block as stored in the file (JPEG), for rewriting.
    const std::vector<std::uint8_t>& exifBlock() const { return info_.exifBlock; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    void parse();

    std::vector<std::uint8_t> bytes_;
    // A GIF's frames are decoded in the order they are shown, each once, from one canvas.
    mutable std::mutex gifMutex_;
    mutable std::unique_ptr<codec::GifFrameDecoder> gifDecoder_;
    bool final_ = true;
    codec::Format format_ = codec::Format::Unknown;
    codec::Info info_;
    Status status_ = Status::ReadingHeader;
    std::string error_;
};

// Writes PNG or JPEG images into a mutable data, with EXIF, GPS and TIFF properties for JPEG.
// The JPEG quality (0...1) is read from kImageDestinationLossyCompressionQuality.
inline constexpr const char* kImageDestinationLossyCompressionQuality = "kCGImageDestinationLossyCompressionQuality";

class ImageDestination : public ns::Object {
    NS_OBJECT_NAMED(ImageDestination, "CGImageDestination", ns::Object)
public:
    ImageDestination(ns::Ref<ns::MutableData> data, codec::Format format, std::size_t count);
    // Empty for a type it cannot write.
    static ns::Ref<ImageDestination> create(ns::Ref<ns::MutableData> data, const std::string& type, std::size_t count);

    void addImage(ns::Ref<Image> image, ns::Ref<ns::Dictionary> properties = {});
    // A JPEG from a JPEG source keeps its compressed data unless a quality is given; the
    // properties are merged into the source's own metadata.
    void addImageFromSource(const ImageSource& source, std::size_t index, ns::Ref<ns::Dictionary> properties = {});
    // Encodes and appends to the data; false when nothing or too much was added or encoding failed.
    bool finalize();

private:
    struct Pending {
        ns::Ref<Image> image;
        ns::Ref<ns::Dictionary> properties;
        std::vector<std::uint8_t> sourceJpeg;
        std::vector<std::uint8_t> sourceExif;
    };

    ns::Ref<ns::MutableData> data_;
    codec::Format format_;
    std::size_t count_;
    std::vector<Pending> pending_;
    bool finalized_ = false;
};

}  // namespace cg
