#include "scan/core/Code128Check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <ZXing/ReadBarcode.h>

#include "scan/core/WrittenSymbol.h"

namespace zxing {

namespace {

constexpr int kCharacterModules = 11;
constexpr int kStopModules = 13;
// Bar and space widths of the characters by value; 103 to 105 are the start characters.
constexpr std::array<const char*, 106> kCharacters{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr const char* kStop = "2331112";
constexpr std::size_t kFirstStart = 103;
// Characters a symbol needs for a text, at most: a code-set change, a shift or FNC4 before each one.
constexpr std::size_t kMostCharactersPerByte = 3;
// The sharp drawing that the library reads back: pixels a module, its light margin, its rows.
constexpr int kDrawnPixels = 2;
constexpr int kDrawnMargin = 10;
constexpr int kDrawnRows = 8;
// How far from the length the outer bars give other lengths are tried, in characters: a few, and a
// share of the length, as blur widens or narrows the outer bars by a fraction of a module.
constexpr float kLeastSpread = 2;
constexpr float kSpreadShare = 0.15f;
// Times the characters are read again where the symbol read last lies, before the length is given up.
constexpr int kRounds = 4;

void appendWidths(const char* widths, std::vector<bool>& modules) {
    bool bar = true;
    for (const char* w = widths; *w != '\0'; ++w, bar = !bar) modules.insert(modules.end(), *w - '0', bar);
}

// How well a slot's greys match a character's modules: their correlation, bars darker.
double fit(const float* greys, const std::vector<bool>& modules) {
    double sum = 0, square = 0, cross = 0, bars = 0;
    for (int j = 0; j < kCharacterModules; ++j) {
        const double v = greys[j], d = modules[static_cast<std::size_t>(j)] ? 1 : 0;
        sum += v, square += v * v, cross += v * d, bars += d;
    }
    const double n = kCharacterModules, mean = sum / n, variance = square / n - mean * mean, share = bars / n;
    if (variance <= 0) return -1;
    return -(cross / n - mean * share) / std::sqrt(variance * share * (1 - share));
}

// The symbol of `characters` characters, start and check included, whose slots best fit the greys
// of a placement (entry BarsAlongRow::kMargin + j for module j), and how well they fit.
std::vector<bool> readSymbol(const std::vector<float>& greys, int characters, double& score) {
    static const std::vector<std::vector<bool>> patterns = [] {
        std::vector<std::vector<bool>> all;
        for (const char* widths : kCharacters) appendWidths(widths, all.emplace_back());
        return all;
    }();
    std::vector<bool> symbol;
    score = 0;
    for (int slot = 0; slot < characters; ++slot) {
        const float* slotGreys = greys.data() + BarsAlongRow::kMargin + slot * kCharacterModules;
        // A start character begins the symbol and appears nowhere else.
        const std::size_t first = slot == 0 ? kFirstStart : 0, last = slot == 0 ? patterns.size() : kFirstStart;
        std::size_t best = first;
        double bestFit = -2;
        for (std::size_t value = first; value < last; ++value) {
            const double f = fit(slotGreys, patterns[value]);
            if (f > bestFit) bestFit = f, best = value;
        }
        symbol.insert(symbol.end(), patterns[best].begin(), patterns[best].end());
        score += bestFit;
    }
    appendWidths(kStop, symbol);
    return symbol;
}

// The library's reading of the symbol drawn sharp.
std::optional<std::string> drawnText(const std::vector<bool>& symbol) {
    const int width = (static_cast<int>(symbol.size()) + 2 * kDrawnMargin) * kDrawnPixels;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width), 255);
    for (std::size_t j = 0; j < symbol.size(); ++j)
        if (symbol[j])
            std::fill_n(row.begin() + static_cast<std::ptrdiff_t>((kDrawnMargin + static_cast<int>(j)) * kDrawnPixels),
                        kDrawnPixels, 0);
    std::vector<std::uint8_t> image;
    for (int y = 0; y < kDrawnRows; ++y) image.insert(image.end(), row.begin(), row.end());
    const ZXing::Result read =
        ZXing::ReadBarcode(ZXing::ImageView(image.data(), width, kDrawnRows, ZXing::ImageFormat::Lum),
                           ZXing::DecodeHints()
                               .setFormats(ZXing::BarcodeFormat::Code128)
                               .setIsPure(true)
                               .setTryHarder(false)
                               .setTryRotate(false)
                               .setTryDownscale(false));
    if (!read.isValid()) return std::nullopt;
    return read.text();
}

}  // namespace

bool Code128Check::confirms(const std::string& text, const std::array<Point, 4>& corners) const {
    const float rowLength = std::hypot((corners[1].x + corners[2].x - corners[0].x - corners[3].x) / 2,
                                       (corners[1].y + corners[2].y - corners[0].y - corners[3].y) / 2);
    // The symbol's length in characters depends on the code sets its printer chose. The library's
    // writer gives the usual length, tried first: most printers choose as it does. Other lengths are
    // tried where the outer bars, two modules wide each, put the symbol's length within a few
    // characters, as far as the text can need and the row can hold at a pixel a module or more.
    const std::vector<bool> usual = writtenSymbol(ZXing::BarcodeFormat::Code128, text);
    const int usualCharacters = (static_cast<int>(usual.size()) - kStopModules) / kCharacterModules;
    const int most = std::min(static_cast<int>(kMostCharactersPerByte * text.size()) + 2,
                              (static_cast<int>(rowLength) - kStopModules) / kCharacterModules);
    const int sized = usualCharacters > 0 ? usualCharacters : std::min(most, static_cast<int>(text.size()) + 2);
    std::vector<int> lengths;
    if (usualCharacters > 0) lengths.push_back(usualCharacters);
    const std::optional<BarsAlongRow::OuterBars> outer =
        sized > 0 ? BarsAlongRow(grey_, width_, height_, stride_, corners, sized * kCharacterModules + kStopModules)
                        .outerBars()
                  : std::nullopt;
    const float module = outer ? (outer->firstWidth + outer->lastWidth) / 4 : 0;
    if (module > 0) {
        const float estimate =
            ((outer->end - outer->start) / module - static_cast<float>(kStopModules)) / kCharacterModules;
        const float spread = kLeastSpread + estimate * kSpreadShare;
        for (int characters = 3; characters <= most; ++characters)
            if (characters != usualCharacters && std::abs(static_cast<float>(characters) - estimate) <= spread)
                lengths.push_back(characters);
        std::stable_sort(lengths.begin() + (usualCharacters > 0 ? 1 : 0), lengths.end(), [estimate](int a, int b) {
            return std::abs(static_cast<float>(a) - estimate) < std::abs(static_cast<float>(b) - estimate);
        });
    }

    for (const int characters : lengths) {
        const int modules = characters * kCharacterModules + kStopModules;
        const BarsAlongRow bars(grey_, width_, height_, stride_, corners, modules);
        if (!bars.usable()) continue;
        // The placement is fitted to a first guess of the symbol, the characters are read where it
        // lies, and again where the symbol so read lies, until they no longer change. The writer's
        // symbol is the guess for its length; for another length the characters are first read
        // where they fit best around the library's ends, which lie within a module or two of the
        // symbol's.
        std::vector<bool> symbol;
        if (characters == usualCharacters) {
            symbol = usual;
        } else {
            double best = -1e9;
            for (const bool reversed : {false, true})
                for (float shift = -2; shift <= 2.001f; shift += 0.5f) {
                    double score = 0;
                    std::vector<bool> read =
                        readSymbol(bars.moduleGreys(bars.atRow(shift, reversed)), characters, score);
                    if (score > best) best = score, symbol = std::move(read);
                }
        }
        for (int round = 0; round < kRounds; ++round) {
            const BarsAlongRow::Placement placement = bars.fit(symbol);
            double score = 0;
            const std::vector<bool> read = readSymbol(bars.moduleGreys(placement), characters, score);
            if (read != symbol) {
                symbol = read;
                continue;
            }
            if (bars.bearsOut(symbol, placement) && drawnText(symbol) == text) return true;
            break;
        }
    }
    return false;
}

}  // namespace zxing
