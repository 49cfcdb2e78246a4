#include "scan/core/MultiFormatReader.h"

#include <ZXing/ReadBarcode.h>

#include "scan/core/BarcodeFormats.h"
#include "scan/core/QRCodeReader.h"
#include "scan/core/ReaderException.h"

namespace zxing {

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
    const auto hints = ZXing::DecodeHints()
                           .setFormats(others)
                           .setTryHarder(hints_.tryHarder())
                           .setTryRotate(true)
                           .setTryDownscale(false)
                           .setEanAddOnSymbol(hints_.allows(kUPCEANExtension) ? ZXing::EanAddOnSymbol::Read
                                                                              : ZXing::EanAddOnSymbol::Ignore);
    const ZXing::Result found = ZXing::ReadBarcode(
        ZXing::ImageView(grey.row(0), grey.width(), grey.height(), ZXing::ImageFormat::Lum, grey.rowStride()), hints);
    if (!found.isValid()) throw ReaderException("No code detected");
    Result result;
    result.text = found.text();
    result.format = formatNumber(found.format());
    const auto& position = found.position();
    for (const auto& corner : position)
        result.points.emplace_back(static_cast<float>(corner.x), static_cast<float>(corner.y));
    return result;
}

}  // namespace zxing
