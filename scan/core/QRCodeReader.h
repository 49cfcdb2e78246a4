#pragma once

#include "scan/core/BinaryBitmap.h"
#include "scan/core/DecodeHints.h"
#include "scan/core/Result.h"

namespace zxing::qrcode {

// Reads one QR code: the own detector locates it and samples its modules, and the barcode
// library decodes the sampled grid as a pure, upright symbol.
class QRCodeReader {
public:
    // Throws ReaderException when there is no code or it does not decode.
    Result decode(BinaryBitmap& image, const DecodeHints& hints) const;

    // The library's decoding of a module grid (one bit per module); empty text when it does not decode.
    static bool decodeGrid(const BitMatrix& modules, Result& result);
};

}  // namespace zxing::qrcode
