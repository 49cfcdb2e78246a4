#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/cg/Image.h"
#include "platform/ns/Dictionary.h"

// The decoders and encoders behind ImageSource and ImageDestination. Every decoder checks the
// dimensions against the pixel budget before it allocates pixels, and reports failures as text.
namespace cg::codec {

using Bytes = std::span<const std::uint8_t>;

enum class Format { Unknown, PNG, JPEG, GIF, WebP };

Format sniff(Bytes bytes);
// The platform's type identifiers: "public.png", "public.jpeg", "com.compuserve.gif", "org.webmproject.webp".
std::string typeIdentifier(Format format);
Format formatForType(const std::string& type);

struct Info {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::size_t frameCount = 0;
    std::optional<std::uint64_t> loopCount;
    std::vector<std::optional<double>> delays;  // seconds, one per frame; empty when a frame has none
    int exifOrientation = 0;                    // 0 when the file carries none
    ns::Ref<ns::Dictionary> exif, gps, tiff;
    std::vector<std::uint8_t> exifBlock;  // the raw EXIF block ("Exif\0\0..."), JPEG only
};

// Each reader fills info from headers alone and answers false with an error when it cannot.
bool readPngInfo(Bytes bytes, Info& info, std::string& error);
bool readJpegInfo(Bytes bytes, Info& info, std::string& error);
bool readGifInfo(Bytes bytes, Info& info, std::string& error);
bool readWebpInfo(Bytes bytes, Info& info, std::string& error);

ns::Ref<Image> decodePng(Bytes bytes, std::string& error);
// Truncated data gives the picture decoded so far (a progressive JPEG shows every scan received).
ns::Ref<Image> decodeJpeg(Bytes bytes, std::string& error);
// Frames are composited on the canvas as a player shows them.
ns::Ref<Image> decodeGifFrame(Bytes bytes, std::size_t index, std::string& error);

class GifWalker;

// Decodes the frames of one GIF in order and keeps its place: asking for the next frame (or the
// same one again) costs only that frame, so a player going through the frames decodes each once.
// The bytes must outlive the decoder. Not thread-safe.
class GifFrameDecoder {
public:
    explicit GifFrameDecoder(Bytes bytes);
    ~GifFrameDecoder();
    GifFrameDecoder(const GifFrameDecoder&) = delete;
    GifFrameDecoder& operator=(const GifFrameDecoder&) = delete;

    ns::Ref<Image> frame(std::size_t index, std::string& error);

private:
    ns::Ref<Image> failed(std::string& error);

    Bytes bytes_;
    std::unique_ptr<GifWalker> walker_;
    std::size_t composed_ = 0;
    ns::Ref<Image> image_;
};
ns::Ref<Image> decodeWebpFrame(Bytes bytes, std::size_t index, std::string& error);

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image);
// Quality 0...1; an EXIF block, when given, is written as the APP1 segment.
std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, double quality, Bytes exifBlock = {});
// The same JPEG bytes with their EXIF segment replaced (or added) without recompressing.
std::optional<std::vector<std::uint8_t>> replaceJpegExif(Bytes jpeg, Bytes exifBlock);

// EXIF blocks: reading into info (orientation and the Exif, GPS and TIFF dictionaries), and
// building one from a base block merged with property dictionaries.
void readExif(Bytes exifBlock, Info& info);
std::vector<std::uint8_t> buildExif(Bytes baseBlock, const ns::Dictionary& properties);

// Straight-alpha bytes for the encoders.
void unpremultiplyToRGBA(const std::uint32_t* pixels, std::uint8_t* rgba, std::size_t count);

}  // namespace cg::codec
