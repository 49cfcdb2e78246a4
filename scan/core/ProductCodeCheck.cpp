#include "scan/core/ProductCodeCheck.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace zxing {

namespace {

// The light margin looked at on each side, in modules: the least any of these symbols must have,
// and short of an add-on's gap. The data bars after an EAN-13 centre guard, which a false UPC-E
// symbol ends at, come within five.
constexpr int kMargin = 7;
// The profile is averaged over this many lines a pixel apart across the bars, against noise.
constexpr int kAcrossLines = 5;
// Samples per pixel along the line.
constexpr int kSamplesPerPixel = 4;
// Modules on each side whose colours set a module's mid-grey, so that a light gradient along the
// symbol does not move it.
constexpr int kLocalModules = 8;
// Below this difference between the local dark and light greys the image shows no symbol.
constexpr float kLeastContrast = 8;
// A module centre this close to the mid-grey, as a share of the local contrast, is taken as either
// colour: blur and the slant of a tilted symbol's outer bars leave the edge modules there, while a
// misread module lies well inside the other colour.
constexpr float kUndecided = 0.2f;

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
    try {
        const ZXing::BitMatrix bars =
            ZXing::MultiFormatWriter(format).setMargin(0).encode(text.substr(0, digits), 0, 1);
        std::vector<bool> modules(static_cast<std::size_t>(bars.width()));
        for (int x = 0; x < bars.width(); ++x) modules[static_cast<std::size_t>(x)] = bars.get(x, 0);
        return modules;
    } catch (const std::exception&) {
        return {};
    }
}

// Where module j's centre lies along the line: a start, a module length and a slow change of the
// length along the symbol, which a view at a slant gives.
struct Placement {
    float start;
    float module;
    float growth;  // the module length's change over the whole symbol, as a share of it
    float at(float j, float modules) const { return start + module * j * (1 + growth * j / modules); }
};

}  // namespace

bool ProductCodeCheck::checks(ZXing::BarcodeFormat format) {
    return symbolDigits(format) > 0;
}

void ProductCodeCheck::acrossBars(Point centre, float radius, float& ux, float& uy) const {
    // The grey gradient's prevailing direction around the centre: across the bars.
    double xx = 0, xy = 0, yy = 0;
    const int r = static_cast<int>(radius);
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    for (int y = std::max(1, cy - r); y <= std::min(height_ - 2, cy + r); ++y)
        for (int x = std::max(1, cx - r); x <= std::min(width_ - 2, cx + r); ++x) {
            const auto at = [this](int px, int py) {
                return static_cast<double>(grey_[static_cast<std::size_t>(py) * static_cast<std::size_t>(stride_) +
                                                 static_cast<std::size_t>(px)]);
            };
            const double gx = at(x + 1, y) - at(x - 1, y), gy = at(x, y + 1) - at(x, y - 1);
            xx += gx * gx, xy += gx * gy, yy += gy * gy;
        }
    if (xx + yy <= 0) return;
    const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
    float ax = static_cast<float>(std::cos(angle)), ay = static_cast<float>(std::sin(angle));
    if (ax * ux + ay * uy < 0) ax = -ax, ay = -ay;
    ux = ax, uy = ay;
}

float ProductCodeCheck::greyAt(float x, float y) const {
    x = std::clamp(x, 0.0f, static_cast<float>(width_ - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = std::min(static_cast<int>(x), width_ - 2 < 0 ? 0 : width_ - 2);
    const int y0 = std::min(static_cast<int>(y), height_ - 2 < 0 ? 0 : height_ - 2);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [this](int px, int py) {
        return static_cast<float>(
            grey_[static_cast<std::size_t>(py) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(px)]);
    };
    return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x1, y0)) + fy * ((1 - fx) * at(x0, y1) + fx * at(x1, y1));
}

bool ProductCodeCheck::confirms(ZXing::BarcodeFormat format, const std::string& text,
                                const std::array<Point, 4>& corners) const {
    if (width_ < 2 || height_ < 2) return false;
    const std::vector<bool> symbol = symbolModules(format, text);
    if (symbol.empty()) return false;
    const float modules = static_cast<float>(symbol.size());

    const Point rowLeft{(corners[0].x + corners[3].x) / 2, (corners[0].y + corners[3].y) / 2};
    const Point rowRight{(corners[1].x + corners[2].x) / 2, (corners[1].y + corners[2].y) / 2};
    const float rowLength = std::hypot(rowRight.x - rowLeft.x, rowRight.y - rowLeft.y);
    // Below a pixel a module no sample tells one module from the next.
    if (!(rowLength >= modules)) return false;
    // The library reads along rows, which cross a turned symbol's bars at a slant and may run out
    // of its bars towards one end. The symbol is looked at across its bars instead, through the middle
    // of the row read, which lies as far inside the bars as the row's ends do on average.
    const Point middle{(rowLeft.x + rowRight.x) / 2, (rowLeft.y + rowRight.y) / 2};
    float ux = (rowRight.x - rowLeft.x) / rowLength, uy = (rowRight.y - rowLeft.y) / rowLength;
    acrossBars(middle, std::max(6.0f, 4 * rowLength / modules), ux, uy);
    const float length =
        rowLength * std::abs(ux * (rowRight.x - rowLeft.x) + uy * (rowRight.y - rowLeft.y)) / rowLength;
    const Point left{middle.x - ux * length / 2, middle.y - uy * length / 2};

    // The grey profile along the line, from the margin's width before its start to as far after its end.
    const float nominal = length / modules;
    const float reach = (kMargin + 4) * nominal * 1.2f;
    const int samples = static_cast<int>((length + 2 * reach) * kSamplesPerPixel) + 1;
    std::vector<float> profile(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / kSamplesPerPixel - reach;
        float sum = 0;
        for (int k = -(kAcrossLines / 2); k <= kAcrossLines / 2; ++k)
            sum += greyAt(left.x + t * ux - static_cast<float>(k) * uy, left.y + t * uy + static_cast<float>(k) * ux);
        profile[static_cast<std::size_t>(i)] = sum / kAcrossLines;
    }
    const auto greyAlong = [&](float t) {
        const float s = std::clamp((t + reach) * kSamplesPerPixel, 0.0f, static_cast<float>(samples - 1));
        const int i = std::min(static_cast<int>(s), samples - 2 < 0 ? 0 : samples - 2);
        const float f = s - static_cast<float>(i);
        return (1 - f) * profile[static_cast<std::size_t>(i)] +
               f * profile[static_cast<std::size_t>(std::min(i + 1, samples - 1))];
    };

    // The module colours from the margin before to the margin after, read from either end.
    const int total = static_cast<int>(symbol.size()) + 2 * kMargin;
    const auto darkAt = [&](int j, bool reversed) {
        const int k = reversed ? static_cast<int>(symbol.size()) - 1 - j : j;
        return k >= 0 && k < static_cast<int>(symbol.size()) && symbol[static_cast<std::size_t>(k)];
    };
    std::vector<float> values(static_cast<std::size_t>(total));
    const auto sampleModules = [&](const Placement& p) {
        for (int j = -kMargin; j < static_cast<int>(symbol.size()) + kMargin; ++j)
            values[static_cast<std::size_t>(j + kMargin)] = greyAlong(p.at(static_cast<float>(j) + 0.5f, modules));
    };
    // How well the symbol's bars and spaces match the samples: their correlation, dark modules darker.
    const auto fit = [&](bool reversed) {
        double sum = 0, square = 0, cross = 0, darkCount = 0;
        for (int j = 0; j < total; ++j) {
            const double v = values[static_cast<std::size_t>(j)];
            const double d = darkAt(j - kMargin, reversed) ? 1 : 0;
            sum += v, square += v * v, cross += v * d, darkCount += d;
        }
        const double n = total, mean = sum / n, variance = square / n - mean * mean;
        const double share = darkCount / n;
        if (variance <= 0) return -1.0;
        return -(cross / n - mean * share) / std::sqrt(variance * share * (1 - share));
    };

    // The library's ends lie within a few modules of the symbol's: the placement is searched on a
    // coarse grid around them, both reading directions, then refined until the symbol's far end moves
    // by a tenth of a module at most.
    double best = -2;
    Placement bestPlacement{0, nominal, 0};
    bool bestReversed = false;
    const auto score = [&](const Placement& p, bool reversed) {
        sampleModules(p);
        return fit(reversed);
    };
    for (const bool reversed : {false, true})
        for (float growth = -0.2f; growth <= 0.2001f; growth += 0.1f)
            for (float scale = 0.9f; scale <= 1.1001f; scale += 0.02f)
                for (float shift = -3; shift <= 3.001f; shift += 0.5f) {
                    const Placement p{shift * nominal, nominal * scale, growth};
                    const double s = score(p, reversed);
                    if (s > best) best = s, bestPlacement = p, bestReversed = reversed;
                }
    std::array<float, 3> steps{0.25f * nominal, 0.01f * nominal, 0.05f};
    while (steps[0] * 4 > 0.1f * nominal) {
        bool moved = false;
        for (std::size_t k = 0; k < steps.size(); ++k)
            for (const float sign : {1.0f, -1.0f}) {
                Placement p = bestPlacement;
                (k == 0 ? p.start : k == 1 ? p.module : p.growth) += sign * steps[k];
                const double s = score(p, bestReversed);
                if (s > best) best = s, bestPlacement = p, moved = true;
            }
        if (!moved)
            for (float& step : steps) step /= 2;
    }
    sampleModules(bestPlacement);
    std::array<float, 2> mid{};  // the mid-grey at the first and the last module
    for (int j = 0; j < total; ++j) {
        float dark = 0, light = 0;
        int darkCount = 0, lightCount = 0;
        for (int k = std::max(0, j - kLocalModules); k <= std::min(total - 1, j + kLocalModules); ++k) {
            if (darkAt(k - kMargin, bestReversed))
                dark += values[static_cast<std::size_t>(k)], ++darkCount;
            else
                light += values[static_cast<std::size_t>(k)], ++lightCount;
        }
        if (darkCount == 0 || lightCount == 0) continue;
        dark /= static_cast<float>(darkCount);
        light /= static_cast<float>(lightCount);
        if (light - dark < kLeastContrast) return false;
        if (j == 0 || j == total - 1) mid[j == 0 ? 0 : 1] = (dark + light) / 2;
        const float share = (values[static_cast<std::size_t>(j)] - dark) / (light - dark);
        if (darkAt(j - kMargin, bestReversed) ? share > 0.5f + kUndecided : share < 0.5f - kUndecided) return false;
    }
    // The margins have no edges to blur or to place: from a module and a half off the outer bars
    // on, no point of them may be darker than the mid-grey, wherever the modules were laid.
    for (float j = 1.5f; j <= static_cast<float>(kMargin); j += 0.25f) {
        if (greyAlong(bestPlacement.at(-j, modules)) < mid[0]) return false;
        if (greyAlong(bestPlacement.at(modules + j, modules)) < mid[1]) return false;
    }
    return true;
}

}  // namespace zxing
