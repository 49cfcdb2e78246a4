/*
 * Defines named classes of synthetic frames and counts how well a scanner and ZXing's reader
 * decode them. Each DetectionClass pairs a symbol generator (random QR versions 2 to 10, or EAN-13
 * or Code 128) with a look generator that draws module size and angle and then applies the class's
 * own adjustments. measure renders frames from one seeded generator, passes each to the given scan
 * function and to the library, and counts right and wrong texts for both. measureEmpty renders
 * frames with no code and counts any scanner result as wrong.
 */
#include "tests/scan/core/frames/DetectionClasses.h"

#include <ZXing/ReadBarcode.h>

namespace scantest {

namespace {

constexpr int kQrMask = 4096;
// This is the same value as kBarcodeMode, the mask the scanning screen passes for barcodes.
constexpr int kBarcodeMask = 262072;

double uniform(std::mt19937& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

CodeSymbol randomQr(std::mt19937& random) {
    // Both bounds are inclusive: versions 2 to 10, texts of 6 to 14 characters.
    const int version = std::uniform_int_distribution<int>(2, 10)(random);
    const QrLevel level = std::uniform_int_distribution<int>(0, 1)(random) ? QrLevel::H : QrLevel::M;
    return qrSymbol(randomText(random, std::uniform_int_distribution<std::size_t>(6, 14)(random)), version, level);
}

CodeSymbol randomLinear(std::mt19937& random) {
    // A leading 0 would make the code a UPC-A one, read without that digit.
    if (std::uniform_int_distribution<int>(0, 1)(random))
        return ean13Symbol(std::to_string(std::uniform_int_distribution<int>(1, 9)(random)) + randomDigits(random, 11),
                           30);
    // The other half of the time a Code 128 text of 6 to 12 characters is drawn, 30 bar rows high.
    return code128Symbol(randomText(random, std::uniform_int_distribution<std::size_t>(6, 12)(random)), 30);
}

DetectionClass qr(std::string name, double target, std::function<void(FrameLook&, std::mt19937&)> adjust,
                  double minModule = 3, double maxModule = 6) {
    // The lambda copies adjust and the size bounds, so the class keeps working after qr() returns.
    // Size and angle are drawn before adjust runs, and adjust may overwrite the angle, as the
    // keystone class does.
    return {std::move(name), false, kQrMask, target, randomQr, [=](std::mt19937& random) {
                FrameLook look;
                look.modulePixels = uniform(random, minModule, maxModule);
                look.angleDegrees = uniform(random, 0, 360);
                adjust(look, random);
                return look;
            }};
}

DetectionClass linear(std::string name, double target, std::function<void(FrameLook&, std::mt19937&)> adjust) {
    // Linear classes draw 2 to 3 pixels a module and keep the bars within 10 degrees of upright
    // before adjusting.
    return {std::move(name), true, kBarcodeMask, target, randomLinear, [=](std::mt19937& random) {
                FrameLook look;
                look.modulePixels = uniform(random, 2, 3);
                look.angleDegrees = uniform(random, -10, 10);
                adjust(look, random);
                return look;
            }};
}

bool libraryDecodes(const GreyFrame& frame, bool linearCode, std::string& text) {
    // The library searches only linear formats or only QR, matching the class, so it competes on
    // the same formats as the scanner.
    const auto hints = ZXing::DecodeHints().setFormats(
        linearCode ? ZXing::BarcodeFormat::LinearCodes : ZXing::BarcodeFormats(ZXing::BarcodeFormat::QRCode));
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(frame.pixels.data(), frame.width, frame.height, ZXing::ImageFormat::Lum), hints);
    if (!result.isValid()) return false;
    text = result.text();
    return true;
}

}  // namespace

std::vector<DetectionClass> qrClasses() {
    return {
        qr("QR clean", 0.98, [](FrameLook&, std::mt19937&) {}),
        qr("QR blur 1", 0.98, [](FrameLook& l, std::mt19937&) { l.blurSigma = 1; }),
        qr(
            "QR blur 1.5, 4-6 px", 0.98, [](FrameLook& l, std::mt19937&) { l.blurSigma = 1.5; }, 4, 6),
        qr("QR noise 15", 0.98, [](FrameLook& l, std::mt19937&) { l.noiseSigma = 15; }),
        qr("QR keystone 20%, +-30 deg", 0.98,
           [](FrameLook& l, std::mt19937& r) {
               l.keystone = 0.2;
               l.angleDegrees = uniform(r, -30, 30);
           }),
        qr("QR 100 on 160, gradient 40", 0.90,
           [](FrameLook& l, std::mt19937&) {
               l.dark = 100;
               l.light = 160;
               l.gradient = 40;
           }),
        qr("QR combined", 0.95,
           [](FrameLook& l, std::mt19937&) {
               l.keystone = 0.1;
               l.blurSigma = 1;
               l.noiseSigma = 8;
               l.dark = 50;
               l.light = 200;
               l.gradient = 30;
           }),
    };
}

std::vector<DetectionClass> linearClasses() {
    return {
        linear("1D clean", 0.98, [](FrameLook&, std::mt19937&) {}),
        linear("1D noise 15", 0.98, [](FrameLook& l, std::mt19937&) { l.noiseSigma = 15; }),
        linear("1D 100 on 160, gradient 40", 0.98,
               [](FrameLook& l, std::mt19937&) {
                   l.dark = 100;
                   l.light = 160;
                   l.gradient = 40;
               }),
        linear("1D keystone 15%", 0.98, [](FrameLook& l, std::mt19937&) { l.keystone = 0.15; }),
        linear("1D blur 1", 0.85, [](FrameLook& l, std::mt19937&) { l.blurSigma = 1; }),
    };
}

std::vector<DetectionClass> harderClasses() {
    // These classes carry a target of 0 rather than a pass rate.
    return {
        qr(
            "QR blur 2, 3-4 px", 0, [](FrameLook& l, std::mt19937&) { l.blurSigma = 2; }, 3, 4),
        qr("QR noise 30", 0, [](FrameLook& l, std::mt19937&) { l.noiseSigma = 30; }),
        qr("QR 110 on 150", 0,
           [](FrameLook& l, std::mt19937&) {
               l.dark = 110;
               l.light = 150;
           }),
        linear("1D noise 30", 0, [](FrameLook& l, std::mt19937&) { l.noiseSigma = 30; }),
        linear("1D 110 on 150", 0,
               [](FrameLook& l, std::mt19937&) {
                   l.dark = 110;
                   l.light = 150;
               }),
    };
}

DetectionCount measure(const DetectionClass& kind, int frames, unsigned seed,
                       const std::function<bool(const GreyFrame&, int, std::string&)>& scan) {
    // One generator serves symbol, look and render in turn, so every frame depends on the seed and
    // on the order of these calls.
    std::mt19937 random(seed);
    DetectionCount count;
    for (int i = 0; i < frames; ++i) {
        const CodeSymbol symbol = kind.symbol(random);
        const GreyFrame frame = renderFrame(symbol, kind.look(random), random);
        ++count.frames;
        std::string text;
        // A scan that returns a text counts as either right or wrong. Returning nothing counts as
        // neither.
        if (scan(frame, kind.formatMask, text)) {
            if (text == symbol.text)
                ++count.scanner;
            else
                ++count.scannerWrong;
        }
        // The text is cleared, so the library's result is never compared against what the scanner
        // left behind.
        text.clear();
        if (libraryDecodes(frame, kind.linear, text)) {
            if (text == symbol.text)
                ++count.library;
            else
                ++count.libraryWrong;
        }
    }
    return count;
}

DetectionCount measureEmpty(int frames, unsigned seed,
                            const std::function<bool(const GreyFrame&, int, std::string&)>& scan) {
    std::mt19937 random(seed);
    DetectionCount count;
    for (int i = 0; i < frames; ++i) {
        FrameLook look;
        // Empty frames get noise of up to 15 and blur of up to 1.5.
        look.noiseSigma = std::uniform_real_distribution<double>(0, 15)(random);
        look.blurSigma = std::uniform_real_distribution<double>(0, 1.5)(random);
        const GreyFrame frame = renderEmptyFrame(look, random);
        ++count.frames;
        std::string text;
        // Odd frames use the QR mask and even frames the barcode mask. Any text found on an empty
        // frame counts as wrong.
        if (scan(frame, i % 2 ? kQrMask : kBarcodeMask, text)) ++count.scannerWrong;
    }
    return count;
}

}  // namespace scantest
