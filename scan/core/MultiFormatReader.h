#pragma once

#include "scan/core/BinaryBitmap.h"
#include "scan/core/DecodeHints.h"
#include "scan/core/Result.h"

namespace zxing {

// Reads one code of any format the hints allow: QR codes through the own detector only, every
// other format through the barcode library on the grey image (turned as well, never scaled down).
class MultiFormatReader {
public:
    explicit MultiFormatReader(DecodeHints hints) : hints_(std::move(hints)) {}

    // Throws ReaderException "No code detected" when no reader finds a code.
    Result decode(BinaryBitmap& image) const;

private:
    DecodeHints hints_;
};

}  // namespace zxing
