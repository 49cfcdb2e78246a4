/*
 * Reads the stream's bytes forward from the current position into the caller's buffer, moving the
 * position past what was copied.
 */
#include "platform/net/InputStream.h"

#include <algorithm>
#include <cstring>

namespace ns {

std::int64_t InputStream::read(std::uint8_t* buffer, std::size_t maxLength) {
    if (!open_) return -1;
    // At the end this is 0, so nothing is copied.
    std::size_t count = std::min(maxLength, data_->length() - position_);
    if (count > 0) std::memcpy(buffer, data_->data() + position_, count);
    position_ += count;
    return static_cast<std::int64_t>(count);
}

}  // namespace ns
