#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Object.h"

// One decoded code as the decoder reports it.
class DecoderResult : public ns::Object {
    NS_OBJECT(DecoderResult, ns::Object)
public:
    // Empty when the code's bytes are not valid UTF-8.
    const std::optional<std::string>& resultString() const { return resultString_; }
    void setResultString(std::optional<std::string> text) { resultString_ = std::move(text); }
    // 0 for a QR code, 1 for every other format.
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }

private:
    std::optional<std::string> resultString_;
    std::int64_t type_ = 0;
};
