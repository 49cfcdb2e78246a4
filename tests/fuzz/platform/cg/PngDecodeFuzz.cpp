/*
 * Fuzzes the PNG reader with arbitrary bytes. Once the header parses, the whole picture is
 * decoded, and a decoded image must have the width and height the header reported.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cg/Codecs.h"

// The header, then the picture, of arbitrary bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace codec = cg::codec;
    const codec::Bytes bytes(data, size);
    codec::Info info;
    std::string error;
    if (!codec::readPngInfo(bytes, info, error)) return 0;
    const ns::Ref<cg::Image> image = codec::decodePng(bytes, error);
    if (image && (image->width() != info.width || image->height() != info.height)) __builtin_trap();
    return 0;
}
