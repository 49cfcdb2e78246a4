#pragma once

#include <cstdint>

#include <ZXing/BarcodeFormat.h>

namespace zxing {

// The format numbers the scanning layer speaks, bit n of a format mask standing for format n.
enum FormatNumber : int {
    kAztec = 1,
    kCodabar = 2,
    kCode39 = 3,
    kCode93 = 4,
    kCode128 = 5,
    kDataMatrix = 6,
    kEAN8 = 7,
    kEAN13 = 8,
    kITF = 9,
    kMaxiCode = 10,
    kPDF417 = 11,
    kQRCode = 12,
    kRSS14 = 13,
    kRSSExpanded = 14,
    kUPCA = 15,
    kUPCE = 16,
    kUPCEANExtension = 17,
};

// The barcode library's formats for the mask's bits (add-ons, bit 17, are a reading option, not a format).
ZXing::BarcodeFormats libraryFormats(std::uint32_t mask);
// The format number of a library format; 0 for one the numbering does not name.
int formatNumber(ZXing::BarcodeFormat format);

}  // namespace zxing
