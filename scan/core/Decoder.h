#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Object.h"
#include "platform/ns/WeakProtocol.h"
#include "scan/core/DecoderDelegate.h"
#include "scan/core/DecoderResult.h"
#include "scan/core/IxBarCodeScanner.h"

// Decodes camera frames and still images, one synchronous decode a call on the caller's thread,
// and tells its delegate before returning. Decode types: 0 every format but Aztec and Data Matrix
// (still images), 1 QR codes only, 2 every format but Aztec, Data Matrix and Codabar; any other
// type decodes nothing. Not for two decodes at the same time.
class Decoder : public ns::Object {
    NS_OBJECT(Decoder, ns::Object)
public:
    Decoder();
    // Decodes with the given scanner, which the decoder then owns.
    explicit Decoder(barcode::IxBarCodeScanner* scanner);
    ~Decoder() override;

    // A frame of 32-bit BGRA pixels (the pixel format is not read). An empty rectangle means the
    // whole frame; a rectangle is taken in whole pixels, truncated.
    bool decodeImage(const std::uint8_t* bgra, std::int64_t type, std::int64_t pixelFormat, double width, double height,
                     int bytesPerRow, const cg::Rect& croppedRect);
    // A still image, drawn grey at its size in points.
    bool decodeImage(const ui::Image& image, std::int64_t type, const cg::Rect& croppedRect);
    bool decodeImage(const ui::Image& image, std::int64_t type);
    bool decodeImage(const ui::Image& image);

    // One byte a pixel, rows packed at the width in points; what the image leaves uncovered is white.
    // Empty when the size is outside the pixel budget.
    std::vector<std::uint8_t> createGreyImageData(const ui::Image& image) const;

    bool decoding() const { return decoding_.load(); }
    void setDecoding(bool decoding) { decoding_.store(decoding); }
    // Not retained; told only when it implements DecoderDelegate.
    ns::Id delegate() const { return delegate_.object(); }
    void setDelegate(const ns::Id& delegate) { delegate_.setObject(delegate); }

private:
    void willDecode();
    bool report(int found, const barcode::ScanResult& result);

    barcode::IxBarCodeScanner* scanner_;
    std::array<int, 3> decodeTypes_{262076, 4096, 262072};
    std::atomic<bool> decoding_{false};
    ns::WeakProtocol<DecoderDelegate> delegate_;
};
