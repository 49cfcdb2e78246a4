#pragma once

#include <cstdint>

#include "scan/core/ScanRect.h"
#include "scan/core/ScanResult.h"

namespace barcode {

// Decodes one code from one image. Every operation answers 1 when it filled the result and 0
// otherwise, and never throws for a failed decode. A format mask has bit n set for format n
// (12 is QR Code). A null rectangle means the whole image; one reaching outside is clipped.
class IxBarCodeScanner {
public:
    virtual ~IxBarCodeScanner() = default;
    // Rows packed at the width.
    virtual int decodeGrey(const unsigned char* grey, int width, int height, int formatMask, ScanResult* result) = 0;
    virtual int decodeGreyRect(const unsigned char* grey, int width, int height, int bytesPerRow, int formatMask,
                               ScanResult* result, const ScanRect* rect) = 0;
    // Four bytes a pixel in memory order blue, green, red, alpha.
    virtual int decodeBGRARect(const unsigned char* bgra, int width, int height, int bytesPerRow, int formatMask,
                               ScanResult* result, const ScanRect* rect) = 0;
};

}  // namespace barcode
