/*
 * Translates between the scanning layer's format numbers and the barcode library's formats through
 * one table of 16 pairs, read in both directions.
 */
#include "scan/core/BarcodeFormats.h"

#include <array>
#include <utility>

namespace zxing {

namespace {

// Bit 0 and bit 17 have no entry, so libraryFormats ignores them and formatNumber never returns
// 17.
constexpr std::array<std::pair<int, ZXing::BarcodeFormat>, 16> kFormats{{
    {kAztec, ZXing::BarcodeFormat::Aztec},
    {kCodabar, ZXing::BarcodeFormat::Codabar},
    {kCode39, ZXing::BarcodeFormat::Code39},
    {kCode93, ZXing::BarcodeFormat::Code93},
    {kCode128, ZXing::BarcodeFormat::Code128},
    {kDataMatrix, ZXing::BarcodeFormat::DataMatrix},
    {kEAN8, ZXing::BarcodeFormat::EAN8},
    {kEAN13, ZXing::BarcodeFormat::EAN13},
    {kITF, ZXing::BarcodeFormat::ITF},
    {kMaxiCode, ZXing::BarcodeFormat::MaxiCode},
    {kPDF417, ZXing::BarcodeFormat::PDF417},
    {kQRCode, ZXing::BarcodeFormat::QRCode},
    {kRSS14, ZXing::BarcodeFormat::DataBar},
    {kRSSExpanded, ZXing::BarcodeFormat::DataBarExpanded},
    {kUPCA, ZXing::BarcodeFormat::UPCA},
    {kUPCE, ZXing::BarcodeFormat::UPCE},
}};

}  // namespace

ZXing::BarcodeFormats libraryFormats(std::uint32_t mask) {
    ZXing::BarcodeFormats formats;
    for (const auto& [number, format] : kFormats)
        if ((mask >> number) & 1u) formats |= format;
    return formats;
}

int formatNumber(ZXing::BarcodeFormat format) {
    for (const auto& [number, libraryFormat] : kFormats)
        if (libraryFormat == format) return number;
    return 0;
}

}  // namespace zxing
