#include "scan/core/QRCodeReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <ZXing/ReadBarcode.h>

#include "scan/core/BarcodeFormats.h"
#include "scan/core/Detector.h"
#include "scan/core/FixedModules.h"

namespace zxing::qrcode {

namespace {

// The grid is handed over as a small picture with a quiet zone, which the library's pure-symbol
// reading needs to find the symbol's edges.
constexpr int kQuietZone = 2;

}  // namespace

bool QRCodeReader::decodeGrid(const BitMatrix& modules, Result& result) {
    const int side = modules.width() + 2 * kQuietZone;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0xFF);
    const int dimension = modules.width();
    for (int y = 0; y < modules.height(); ++y)
        for (int x = 0; x < dimension; ++x) {
            // The corner squares carry no data and are drawn as the standard has them, so that a
            // module lost to a blurred or badly lit corner cannot keep the library from finding
            // the symbol's edges.
            bool dark = false;
            if (!cornerSquareModule(x, y, dimension, dark)) dark = modules.get(x, y);
            if (dark) pixels[static_cast<std::size_t>(y + kQuietZone) * side + x + kQuietZone] = 0;
        }
    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode)
                           .setIsPure(true)
                           .setBinarizer(ZXing::Binarizer::FixedThreshold)
                           .setTryHarder(false)
                           .setTryRotate(false)
                           .setTryDownscale(false);
    const ZXing::Result decoded =
        ZXing::ReadBarcode(ZXing::ImageView(pixels.data(), side, side, ZXing::ImageFormat::Lum), hints);
    if (!decoded.isValid()) return false;
    result.text = decoded.text();
    result.format = kQRCode;
    return true;
}

Result QRCodeReader::decode(BinaryBitmap& image, const DecodeHints& hints) const {
    Result result;
    const DetectorResult reading =
        Detector(image.blackMatrix()).detect(hints, [&result](const DetectorResult& candidate) {
            return decodeGrid(*candidate.bits, result);
        });
    result.points = reading.points;
    return result;
}

}  // namespace zxing::qrcode
