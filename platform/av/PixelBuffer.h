#pragma once

// One camera frame: 32-bit BGRA pixels, rows top to bottom. The bytes are those of an immutable
// bitmap (its native-endian 0xAARRGGBB words are B, G, R, A in memory), so handing a frame to
// the preview and to the decoder copies nothing. Like the platform's buffers, its bytes are
// reached only between locking and unlocking the base address.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/cg/Image.h"
#include "platform/ns/Object.h"

namespace av {

class PixelBuffer final : public ns::Object {
    NS_OBJECT_NAMED(PixelBuffer, "CVPixelBuffer", ns::Object)
public:
    explicit PixelBuffer(ns::Ref<cg::Image> pixels) : pixels_(std::move(pixels)) {}

    int width() const { return pixels_->width(); }
    int height() const { return pixels_->height(); }
    std::size_t bytesPerRow() const { return pixels_->bytesPerRow(); }

    // Flags as the platform takes them; only 0 (read-only use) is known here.
    void lockBaseAddress(int flags);
    void unlockBaseAddress(int flags);
    // The first byte of the first row; null unless the base address is locked.
    const std::uint8_t* baseAddress() const;

    // The picture as an image (the preview shows it).
    const ns::Ref<cg::Image>& image() const { return pixels_; }

private:
    ns::Ref<cg::Image> pixels_;
    std::atomic<int> locks_{0};
};

}  // namespace av
