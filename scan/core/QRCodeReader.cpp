#include "scan/core/QRCodeReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <ZXing/ReadBarcode.h>

#include "scan/core/BarcodeFormats.h"
#include "scan/core/Detector.h"

namespace zxing::qrcode {

namespace {

// The grid is handed over as a small picture with a quiet zone, which the library's pure-symbol
// reading needs to find the symbol's edges.
constexpr int kQuietZone = 2;

// The corner squares and the light separators around them are the same in every QR code and carry
// no data. They are drawn as the standard has them, so that a module lost to a blurred or badly
// lit corner cannot keep the library from finding the symbol's edges.
bool cornerSquareModule(int x, int y, int dimension, bool& dark) {
    for (const auto& [left, top] : {std::pair{0, 0}, std::pair{dimension - 7, 0}, std::pair{0, dimension - 7}}) {
        const int dx = x - left, dy = y - top;
        if (dx < -1 || dx > 7 || dy < -1 || dy > 7) continue;
        const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
        dark = ring != 2 && ring != 4;
        return true;
    }
    return false;
}

}  // namespace

bool QRCodeReader::decodeGrid(const BitMatrix& modules, Result& result) {
    const int side = modules.width() + 2 * kQuietZone;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0xFF);
    const int dimension = modules.width();
    for (int y = 0; y < modules.height(); ++y)
        for (int x = 0; x < dimension; ++x) {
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
