/*
 * Counts base-address locks on a frame: its bytes are handed out only while the count is above
 * zero, and each lock needs its own unlock.
 */
#include "platform/av/PixelBuffer.h"

#include "platform/ns/Check.h"

namespace av {

void PixelBuffer::lockBaseAddress(int flags) {
    NS_CHECK(flags == 0);
    locks_.fetch_add(1);
}

void PixelBuffer::unlockBaseAddress(int flags) {
    NS_CHECK(flags == 0);
    NS_CHECK(locks_.fetch_sub(1) > 0);
}

const std::uint8_t* PixelBuffer::baseAddress() const {
    if (locks_.load() == 0) return nullptr;
    return reinterpret_cast<const std::uint8_t*>(pixels_->pixels().data());
}

}  // namespace av
