#pragma once

#include <optional>
#include <string>

#include "platform/ns/Object.h"

class Decoder;
class DecoderResult;

// What a decoder tells about each decode, on the decoding thread, inside the decode call.
class DecoderDelegate {
public:
    virtual ~DecoderDelegate() = default;
    virtual void willDecodeImage(Decoder& /*decoder*/) {}
    virtual void didDecodeImage(Decoder& /*decoder*/, const ns::Ref<DecoderResult>& /*result*/) {}
    // The reason is always empty.
    virtual void failedToDecodeImage(Decoder& /*decoder*/, const std::optional<std::string>& /*reason*/) {}
};
