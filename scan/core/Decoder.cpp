/*
 * Decoder runs a barcode scanner over an image and tells a weakly held delegate the outcome. Each
 * decodeImage sets the decoding flag, notifies the delegate, and picks the scanner's format mask
 * from decodeTypes_ by type. It then scans either BGRA pixels or a grey copy of a UI image,
 * optionally inside a crop rect. Every path ends in report, which tells the delegate of success or
 * failure, logs, and clears the flag. The destructor releases whichever scanner the decoder was
 * built with.
 */
#include "scan/core/Decoder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/cg/GraphicsContext.h"
#include "platform/cg/GreyBitmapContext.h"
#include "platform/cg/PixelBudget.h"
#include "platform/ns/Log.h"
#include "platform/ns/Utf8.h"
#include "scan/core/BarCodeScannerCreation.h"

namespace {

// The format number the scanner reports for QR Code; report gives it type 0 and every other format
// type 1.
constexpr int kQRCodeFormat = 12;

// Truncated towards zero and kept inside 32 bits, so that no value from a caller overflows.
int toInt(double value) {
    if (std::isnan(value)) return 0;
    // Out-of-range values saturate: 1e20 gives the int maximum, and -2.7 truncates to -2.
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// Far edges are inclusive: origin (10, 20) with size 100 by 50 gives 10, 20 to 109, 69; an empty
// rect yields none, so no rect is passed on.
std::optional<barcode::ScanRect> scanRectOf(const cg::Rect& rect) {
    if (cg::isEmpty(rect)) return std::nullopt;
    return barcode::ScanRect{toInt(rect.origin.x), toInt(rect.origin.y), toInt(rect.origin.x + rect.size.width - 1),
                             toInt(rect.origin.y + rect.size.height - 1)};
}

}  // namespace

Decoder::Decoder() : Decoder(createBarCodeScanner()) {}

Decoder::Decoder(barcode::IxBarCodeScanner* scanner) : scanner_(scanner) {}

Decoder::~Decoder() {
    // Any scanner passed to the constructor is released here too, not only one made by
    // createBarCodeScanner.
    releaseBarCodeScanner(&scanner_);
}

void Decoder::willDecode() {
    // If the delegate is gone, the notice is skipped.
    if (auto delegate = delegate_.lock()) delegate->willDecodeImage(*this);
}

bool Decoder::decodeImage(const std::uint8_t* bgra, std::int64_t type, std::int64_t /*pixelFormat*/, double width,
                          double height, int bytesPerRow, const cg::Rect& croppedRect) {
    setDecoding(true);
    willDecode();
    barcode::ScanResult result;
    int found = 0;
    // A type outside the table decodes nothing rather than reading past it.
    if (type >= 0 && type < static_cast<std::int64_t>(decodeTypes_.size())) {
        const int mask = decodeTypes_[static_cast<std::size_t>(type)];
        const std::optional<barcode::ScanRect> rect = scanRectOf(croppedRect);
        found = scanner_->decodeBGRARect(bgra, toInt(width), toInt(height), bytesPerRow, mask, &result,
                                         rect ? &*rect : nullptr);
    }
    // Runs even when nothing was scanned, so the delegate hears of the failure and the decoding
    // flag is cleared.
    return report(found, result);
}

bool Decoder::decodeImage(const ui::Image& image, std::int64_t type, const cg::Rect& croppedRect) {
    setDecoding(true);
    // A failed or oversized conversion leaves this empty, and the scan is skipped but still
    // reported.
    const std::vector<std::uint8_t> grey = createGreyImageData(image);
    willDecode();
    barcode::ScanResult result;
    int found = 0;
    if (type >= 0 && type < static_cast<std::int64_t>(decodeTypes_.size()) && !grey.empty()) {
        const int mask = decodeTypes_[static_cast<std::size_t>(type)];
        const int width = toInt(image.size().width), height = toInt(image.size().height);
        // The stride is the width because createGreyImageData packs rows at one byte a pixel.
        if (const std::optional<barcode::ScanRect> rect = scanRectOf(croppedRect))
            found = scanner_->decodeGreyRect(grey.data(), width, height, width, mask, &result, &*rect);
        else
            found = scanner_->decodeGrey(grey.data(), width, height, mask, &result);
    }
    return report(found, result);
}

bool Decoder::decodeImage(const ui::Image& image, std::int64_t type) {
    // rectZero is empty, so no crop is applied.
    return decodeImage(image, type, cg::rectZero);
}

bool Decoder::decodeImage(const ui::Image& image) {
    return decodeImage(image, 0);
}

bool Decoder::report(int found, const barcode::ScanResult& result) {
    const auto delegate = delegate_.lock();
    if (found) {
        auto decoded = ns::make<DecoderResult>();
        // Text that is not valid UTF-8 leaves the result string unset, while the type is still
        // given.
        if (ns::utf8::isValid(result.text)) decoded->setResultString(result.text);
        decoded->setType(result.format == kQRCodeFormat ? 0 : 1);
        if (delegate) delegate->didDecodeImage(*this, decoded);
    } else if (delegate) {
        delegate->failedToDecodeImage(*this, std::nullopt);
    }
    // A code may carry a token or a personal number: the log says what was read, never the text.
    ns::log::info("result -----> {} ({} bytes of text)", result.format, result.text.size());
    // Cleared only after the delegate has been called, so it still sees decoding in progress.
    setDecoding(false);
    return found != 0;
}

std::vector<std::uint8_t> Decoder::createGreyImageData(const ui::Image& image) const {
    const int width = toInt(image.size().width), height = toInt(image.size().height);
    if (width <= 0 || height <= 0 ||
        !cg::withinPixelBudget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return {};
    // Pre-filled white so pixels the drawing leaves untouched read as light.
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF);
    ns::Ref<cg::GreyBitmapContext> context =
        cg::GreyBitmapContext::create(grey.data(), width, height, static_cast<std::size_t>(width));
    if (!context) return {};
    // No interpolation or antialiasing, so edges are not blended into intermediate greys.
    context->setInterpolationQuality(cg::InterpolationQuality::None);
    context->setShouldAntialias(false);
    // Flipping the y axis puts the image's top row in the buffer's first row.
    context->translateCTM(0, height);
    context->scaleCTM(1, -1);
    // drawInRect draws into the current context, so this one is pushed around the call.
    cg::pushContext(context);
    image.drawInRect(cg::Rect{{0, 0}, {static_cast<double>(width), static_cast<double>(height)}});
    cg::popContext();
    // Flushed before the buffer is returned, so every drawn pixel is in it.
    context->flush();
    return grey;
}
