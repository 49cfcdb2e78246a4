#include <cstddef>
#include <cstdint>

#include "platform/cg/Codecs.h"
#include "platform/ns/Number.h"

// Reading an EXIF block of arbitrary bytes, and rewriting it with an orientation and a GPS position.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace codec = cg::codec;
    const codec::Bytes bytes(data, size);
    codec::Info info;
    codec::readExif(bytes, info);
    const auto properties =
        ns::Dictionary::of({{"Orientation", ns::Number::withInt(6)},
                            {"{GPS}", ns::Dictionary::of({{"Latitude", ns::Number::withDouble(48.85)}})}});
    const std::vector<std::uint8_t> rewritten = codec::buildExif(bytes, *properties);
    codec::Info again;
    codec::readExif(rewritten, again);
    return 0;
}
