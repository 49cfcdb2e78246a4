#pragma once

#include <string>
#include <vector>

#include <ZXing/BarcodeFormat.h>

namespace zxing {

// The modules of the linear symbol the barcode library's writer makes of the text, true for a bar,
// without margins; none when the format cannot encode the text.
std::vector<bool> writtenSymbol(ZXing::BarcodeFormat format, const std::string& text);

}  // namespace zxing
