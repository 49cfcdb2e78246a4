#include "scan/core/MultiFormatReader.h"

#include <algorithm>
#include <array>

#include <ZXing/ReadBarcode.h>

#include "scan/core/BarcodeFormats.h"
#include "scan/core/Code128Check.h"
#include "scan/core/ProductCodeCheck.h"
#include "scan/core/QRCodeReader.h"
#include "scan/core/ReaderException.h"

namespace zxing {

namespace {

bool overlap(const ZXing::Position& a, const ZXing::Position& b) {
    const auto box = [](const ZXing::Position& p) {
        std::array<int, 4> extent{p[0].x, p[0].y, p[0].x, p[0].y};
        for (const auto& corner : p) {
            extent[0] = std::min(extent[0], corner.x), extent[1] = std::min(extent[1], corner.y);
            extent[2] = std::max(extent[2], corner.x), extent[3] = std::max(extent[3], corner.y);
        }
        return extent;
    };
    const auto p = box(a), q = box(b);
    return p[0] <= q[2] && q[0] <= p[2] && p[1] <= q[3] && q[1] <= p[3];
}

// Whether the image shows the symbol read, for EAN, UPC and Code 128, whose one check character lets
// blurred misreadings through; readings of other formats pass.
bool borneOut(const ZXing::Result& found, const GreyscaleLuminanceSource& grey) {
    const bool productCode = ProductCodeCheck::checks(found.format());
    if (!productCode && found.format() != ZXing::BarcodeFormat::Code128) return true;
    std::array<BarsAlongRow::Point, 4> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {static_cast<float>(found.position()[i].x), static_cast<float>(found.position()[i].y)};
    if (productCode)
        return ProductCodeCheck(grey.row(0), grey.width(), grey.height(), grey.rowStride())
            .confirms(found.format(), found.text(), corners);
    return Code128Check(grey.row(0), grey.width(), grey.height(), grey.rowStride()).confirms(found.text(), corners);
}

}  // namespace

Result MultiFormatReader::decode(BinaryBitmap& image) const {
    if (hints_.allows(kQRCode)) {
        try {
            return qrcode::QRCodeReader().decode(image, hints_);
        } catch (const ReaderException&) {}
    }
    // The library reads every format when given none, so QR codes must be taken out here and the
    // call left out when nothing else is asked for.
    const ZXing::BarcodeFormats others = libraryFormats(hints_.formats() & ~(1u << kQRCode));
    if (others.empty()) throw ReaderException("No code detected");

    const GreyscaleLuminanceSource& grey = image.luminanceSource();
    const ZXing::ImageView view(grey.row(0), grey.width(), grey.height(), ZXing::ImageFormat::Lum, grey.rowStride());
    auto hints = ZXing::DecodeHints()
                     .setFormats(others)
                     .setTryHarder(hints_.tryHarder())
                     .setTryRotate(true)
                     .setTryDownscale(false)
                     .setEanAddOnSymbol(hints_.allows(kUPCEANExtension) ? ZXing::EanAddOnSymbol::Read
                                                                        : ZXing::EanAddOnSymbol::Ignore);
    ZXing::Result found = ZXing::ReadBarcode(view, hints);
    if (!found.isValid()) throw ReaderException("No code detected");
    // The left half of an EAN-13 symbol with its centre guard reads as a whole UPC-E symbol, on rows
    // where the right half is lost: a longer symbol read without UPC-E at that place is the code.
    const ZXing::BarcodeFormats longerFormats = libraryFormats(hints_.formats() & ~(1u << kQRCode) & ~(1u << kUPCE));
    if (found.format() == ZXing::BarcodeFormat::UPCE && !longerFormats.empty()) {
        const ZXing::Result longer = ZXing::ReadBarcode(view, hints.setFormats(longerFormats));
        if (longer.isValid() && overlap(longer.position(), found.position())) found = longer;
    }
    if (!borneOut(found, grey)) throw ReaderException("Reading not borne out by the image");
    Result result;
    result.text = found.text();
    result.format = formatNumber(found.format());
    const auto& position = found.position();
    for (const auto& corner : position)
        result.points.emplace_back(static_cast<float>(corner.x), static_cast<float>(corner.y));
    return result;
}

}  // namespace zxing
