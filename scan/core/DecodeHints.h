#pragma once

#include <cstdint>
#include <memory>

#include "scan/core/ResultPointCallback.h"

namespace zxing {

// What a read looks for: bit n of the formats allows barcode format n (12 is QR Code, 17 reads
// UPC/EAN add-ons); bit 31 asks the readers to try harder.
class DecodeHints {
public:
    static constexpr std::uint32_t kTryHarder = 1u << 31;

    DecodeHints() = default;
    explicit DecodeHints(std::uint32_t bits) : bits_(bits) {}

    std::uint32_t bits() const { return bits_; }
    std::uint32_t formats() const { return bits_ & ~kTryHarder; }
    bool allows(int format) const { return format >= 0 && format < 31 && ((bits_ >> format) & 1u); }
    bool tryHarder() const { return bits_ & kTryHarder; }

    const std::shared_ptr<ResultPointCallback>& resultPointCallback() const { return callback_; }
    void setResultPointCallback(std::shared_ptr<ResultPointCallback> callback) { callback_ = std::move(callback); }

private:
    std::uint32_t bits_ = 0;
    std::shared_ptr<ResultPointCallback> callback_;
};

}  // namespace zxing
