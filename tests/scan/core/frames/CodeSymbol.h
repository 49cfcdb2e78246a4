#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace scantest {

// A code drawn as a grid of modules (true = dark), quiet zone included, and the text it carries.
struct CodeSymbol {
    int columns = 0;
    int rows = 0;
    std::vector<bool> dark;
    std::string text;

    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y) * columns + x]; }
};

enum class QrLevel { M, H };

// A QR code of exactly that version (libqrencode), with a four-module quiet zone.
CodeSymbol qrSymbol(const std::string& text, int version, QrLevel level);
// A Code 128 or EAN-13 symbol of the barcode library's writer, bars `barRows` modules high, with a
// ten-module quiet zone on both sides. For EAN-13 give twelve digits; the text gains its check digit.
CodeSymbol code128Symbol(const std::string& text, int barRows);
CodeSymbol ean13Symbol(const std::string& twelveDigits, int barRows);
// Codabar, start and stop characters included in the text (e.g. "A123456B").
CodeSymbol codabarSymbol(const std::string& text, int barRows);

std::string randomText(std::mt19937& random, std::size_t length);
std::string randomDigits(std::mt19937& random, std::size_t length);

}  // namespace scantest
