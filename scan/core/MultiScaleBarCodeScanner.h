#pragma once

#include <cstdint>

#include "scan/core/ArrayRef.h"
#include "scan/core/DecodeHints.h"
#include "scan/core/IxBarCodeScanner.h"

namespace zxing {

// Turns the image grey and a quarter turn clockwise, then reads it at full, half and quarter size,
// the smaller sizes keeping every second pixel of every second row in the same buffer. Points are
// reported in the unturned, full-size crop. An image (or crop) of more pixels than
// GreyscaleLuminanceSource::kMaximumPixels is refused before anything is allocated for it. Not
// re-entrant: one decode at a time.
class MultiScaleBarCodeScanner : public barcode::IxBarCodeScanner {
public:
    MultiScaleBarCodeScanner() = default;
    ~MultiScaleBarCodeScanner() override;

    int decodeGrey(const unsigned char* grey, int width, int height, int formatMask,
                   barcode::ScanResult* result) override;
    int decodeGreyRect(const unsigned char* grey, int width, int height, int bytesPerRow, int formatMask,
                       barcode::ScanResult* result, const barcode::ScanRect* rect) override;
    int decodeBGRARect(const unsigned char* bgra, int width, int height, int bytesPerRow, int formatMask,
                       barcode::ScanResult* result, const barcode::ScanRect* rect) override;

    // The grey level of one BGRA pixel: (76 red + 150 green + 30 blue) >> 8.
    static std::uint8_t greyOf(const unsigned char* bgra);
    // A point found in the attempt's image, back in the unturned crop at full size, for a turned
    // frame of width × height at full size.
    static barcode::ResPoint fullSizePoint(float x, float y, int attempt, std::int32_t width, std::int32_t height);
    // The turned frame as the last attempt left it, and its full-size width and height.
    const ArrayRef<char>& rotatedFrame() const { return frame_; }
    int rotatedWidth() const { return width_; }
    int rotatedHeight() const { return height_; }

private:
    int cropAndDecode(const unsigned char* pixels, int width, int height, int bytesPerRow, int formatMask,
                      barcode::ScanResult* result, const barcode::ScanRect* rect, bool bgra);
    void rotateClockwise(const unsigned char* grey, int width, int height);
    int decodeAtScales(barcode::ScanResult* result);
    void halveInPlace(int attempt, int& width, int& height);

    const unsigned char* source_ = nullptr;
    ArrayRef<char> frame_;
    char* frameBytes_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pixelCount_ = 0;
    DecodeHints hints_;
};

}  // namespace zxing
