#include "scan/core/ProductCodeCheck.h"

#include <algorithm>
#include <vector>

#include "scan/core/WrittenSymbol.h"

namespace zxing {

namespace {

// The digits the symbol of the format encodes, add-on left out; 0 for formats not checked here.
std::size_t symbolDigits(ZXing::BarcodeFormat format) {
    switch (format) {
        case ZXing::BarcodeFormat::EAN13: return 13;
        case ZXing::BarcodeFormat::UPCA: return 12;
        case ZXing::BarcodeFormat::EAN8:
        case ZXing::BarcodeFormat::UPCE: return 8;
        default: return 0;
    }
}

// The symbol's modules, true for a bar, or none when the text is not one the format encodes.
std::vector<bool> symbolModules(ZXing::BarcodeFormat format, const std::string& text) {
    const std::size_t digits = symbolDigits(format);
    if (text.size() < digits || !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(digits),
                                             [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return writtenSymbol(format, text.substr(0, digits));
}

}  // namespace

bool ProductCodeCheck::checks(ZXing::BarcodeFormat format) {
    return symbolDigits(format) > 0;
}

bool ProductCodeCheck::confirms(ZXing::BarcodeFormat format, const std::string& text,
                                const std::array<Point, 4>& corners) const {
    const std::vector<bool> symbol = symbolModules(format, text);
    if (symbol.empty()) return false;
    const BarsAlongRow bars(grey_, width_, height_, stride_, corners, static_cast<int>(symbol.size()));
    return bars.usable() && bars.bearsOut(symbol, bars.fit(symbol));
}

}  // namespace zxing
