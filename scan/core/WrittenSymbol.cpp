/*
 * Reads the top row of the barcode library's drawing of a text as one colour per module, with no
 * margin, so the list is the symbol's modules in order.
 */
#include "scan/core/WrittenSymbol.h"

#include <stdexcept>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace zxing {

std::vector<bool> writtenSymbol(ZXing::BarcodeFormat format, const std::string& text) {
    try {
        // Width 0 and height 1 let the writer choose its own minimal width, giving one drawn row.
        const ZXing::BitMatrix bars = ZXing::MultiFormatWriter(format).setMargin(0).encode(text, 0, 1);
        std::vector<bool> modules(static_cast<std::size_t>(bars.width()));
        for (int x = 0; x < bars.width(); ++x) modules[static_cast<std::size_t>(x)] = bars.get(x, 0);
        return modules;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace zxing
