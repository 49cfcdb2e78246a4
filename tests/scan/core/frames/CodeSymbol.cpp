/*
 * Builds test symbols as module grids with a quiet zone, each storing the text it carries so
 * callers can compare decoded output. QR codes come from libqrencode and must land on exactly the
 * requested version. Code 128, EAN-13 and Codabar come from ZXing's writer, one row stretched to
 * the requested number of bar rows. EAN-13 callers give twelve digits and get the check digit
 * appended. Random texts and digit strings feed these builders from a caller's generator.
 */
#include "tests/scan/core/frames/CodeSymbol.h"

#include <stdexcept>

#include <qrencode.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace scantest {

namespace {

constexpr int kQrQuiet = 4;
constexpr int kLinearQuiet = 10;

CodeSymbol linearSymbol(ZXing::BarcodeFormat format, const std::string& text, int barRows) {
    // The writer's single row, with no margin of its own, is copied into every bar row at a
    // ten-module offset, so columns is the bar width plus 20.
    const ZXing::BitMatrix bars = ZXing::MultiFormatWriter(format).setMargin(0).encode(text, 0, 1);
    CodeSymbol symbol;
    symbol.columns = bars.width() + 2 * kLinearQuiet;
    symbol.rows = barRows;
    symbol.dark.assign(static_cast<std::size_t>(symbol.columns) * symbol.rows, false);
    for (int y = 0; y < barRows; ++y)
        for (int x = 0; x < bars.width(); ++x)
            symbol.dark[static_cast<std::size_t>(y) * symbol.columns + x + kLinearQuiet] = bars.get(x, 0);
    symbol.text = text;
    return symbol;
}

}  // namespace

CodeSymbol qrSymbol(const std::string& text, int version, QrLevel level) {
    // libqrencode treats the version as a minimum and may choose a larger one, which the check
    // below catches.
    QRcode* code = QRcode_encodeString8bit(text.c_str(), version, level == QrLevel::M ? QR_ECLEVEL_M : QR_ECLEVEL_H);
    if (!code) throw std::runtime_error("libqrencode refused the text");
    CodeSymbol symbol;
    symbol.columns = symbol.rows = code->width + 2 * kQrQuiet;
    symbol.dark.assign(static_cast<std::size_t>(symbol.columns) * symbol.rows, false);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            symbol.dark[static_cast<std::size_t>(y + kQrQuiet) * symbol.columns + x + kQrQuiet] =
                code->data[y * code->width + x] & 1;
    const bool exact = code->version == version;
    // The code is freed before the version check, so the throw below leaks nothing.
    QRcode_free(code);
    if (!exact) throw std::runtime_error("text too long for the version");
    symbol.text = text;
    return symbol;
}

CodeSymbol code128Symbol(const std::string& text, int barRows) {
    return linearSymbol(ZXing::BarcodeFormat::Code128, text, barRows);
}

CodeSymbol ean13Symbol(const std::string& twelveDigits, int barRows) {
    int sum = 0;
    // Digits are weighted 1, 3, 1, 3 and so on from the left. For 319897833532 the sum is 113, so
    // the check digit is (10 − 3) % 10 = 7, giving 3198978335327.
    for (std::size_t i = 0; i < 12; ++i) sum += (twelveDigits[i] - '0') * (i % 2 ? 3 : 1);
    const std::string full = twelveDigits + static_cast<char>('0' + (10 - sum % 10) % 10);
    return linearSymbol(ZXing::BarcodeFormat::EAN13, full, barRows);
}

CodeSymbol codabarSymbol(const std::string& text, int barRows) {
    return linearSymbol(ZXing::BarcodeFormat::Codabar, text, barRows);
}

std::string randomText(std::mt19937& random, std::size_t length) {
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz0123456789-/:.";
    // sizeof minus 2 leaves out the terminating NUL, so every pick is a real character.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += kAlphabet[pick(random)];
    return text;
}

std::string randomDigits(std::mt19937& random, std::size_t length) {
    std::uniform_int_distribution<int> pick(0, 9);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + pick(random));
    return text;
}

}  // namespace scantest
