/*
 * Fuzzes the GIF reader with arbitrary bytes. Only input whose header parses goes on to frame
 * decoding, capped at three frames, and any frame that decodes must match the header's width and
 * height.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cg/Codecs.h"

// Headers, then up to three frames, of arbitrary bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace codec = cg::codec;
    const codec::Bytes bytes(data, size);
    codec::Info info;
    std::string error;
    if (!codec::readGifInfo(bytes, info, error)) return 0;
    for (std::size_t i = 0; i < info.frameCount && i < 3; ++i) {
        const ns::Ref<cg::Image> image = codec::decodeGifFrame(bytes, i, error);
        if (image && (image->width() != info.width || image->height() != info.height)) __builtin_trap();
    }
    return 0;
}
