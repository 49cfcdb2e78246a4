#include "scan/core/BarsAlongRow.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zxing {

namespace {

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

}  // namespace

BarsAlongRow::BarsAlongRow(const std::uint8_t* grey, int width, int height, int stride,
                           const std::array<Point, 4>& corners, int modules)
    : grey_(grey), width_(width), height_(height), stride_(stride), modules_(static_cast<float>(modules)) {
    if (width_ < 2 || height_ < 2 || modules < 1) return;
    const Point rowLeft{(corners[0].x + corners[3].x) / 2, (corners[0].y + corners[3].y) / 2};
    const Point rowRight{(corners[1].x + corners[2].x) / 2, (corners[1].y + corners[2].y) / 2};
    const float rowLength = std::hypot(rowRight.x - rowLeft.x, rowRight.y - rowLeft.y);
    if (!(rowLength >= modules_)) return;
    const Point middle{(rowLeft.x + rowRight.x) / 2, (rowLeft.y + rowRight.y) / 2};
    float ux = (rowRight.x - rowLeft.x) / rowLength, uy = (rowRight.y - rowLeft.y) / rowLength;
    acrossBars(middle, std::max(6.0f, 4 * rowLength / modules_), ux, uy);
    const float length =
        rowLength * std::abs(ux * (rowRight.x - rowLeft.x) + uy * (rowRight.y - rowLeft.y)) / rowLength;
    const Point left{middle.x - ux * length / 2, middle.y - uy * length / 2};

    // The grey profile along the line, from the margin's width before its start to as far after its end.
    nominal_ = length / modules_;
    reach_ = (kMargin + 4) * nominal_ * 1.2f;
    const int samples = static_cast<int>((length + 2 * reach_) * kSamplesPerPixel) + 1;
    profile_.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / kSamplesPerPixel - reach_;
        float sum = 0;
        for (int k = -(kAcrossLines / 2); k <= kAcrossLines / 2; ++k)
            sum += greyAt(left.x + t * ux - static_cast<float>(k) * uy, left.y + t * uy + static_cast<float>(k) * ux);
        profile_[static_cast<std::size_t>(i)] = sum / kAcrossLines;
    }
    usable_ = true;
}

void BarsAlongRow::acrossBars(Point centre, float radius, float& ux, float& uy) const {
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

float BarsAlongRow::greyAt(float x, float y) const {
    x = std::clamp(x, 0.0f, static_cast<float>(width_ - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = std::min(static_cast<int>(x), width_ - 2);
    const int y0 = std::min(static_cast<int>(y), height_ - 2);
    const int x1 = x0 + 1, y1 = y0 + 1;
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [this](int px, int py) {
        return static_cast<float>(
            grey_[static_cast<std::size_t>(py) * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(px)]);
    };
    return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x1, y0)) + fy * ((1 - fx) * at(x0, y1) + fx * at(x1, y1));
}

float BarsAlongRow::greyAlong(float t) const {
    const int samples = static_cast<int>(profile_.size());
    const float s = std::clamp((t + reach_) * kSamplesPerPixel, 0.0f, static_cast<float>(samples - 1));
    const int i = std::min(static_cast<int>(s), std::max(0, samples - 2));
    const float f = s - static_cast<float>(i);
    return (1 - f) * profile_[static_cast<std::size_t>(i)] +
           f * profile_[static_cast<std::size_t>(std::min(i + 1, samples - 1))];
}

std::optional<BarsAlongRow::OuterBars> BarsAlongRow::outerBars() const {
    if (!usable_) return std::nullopt;
    // The mid-grey between the darkest and the lightest tenth of the line.
    std::vector<float> sorted = profile_;
    const auto tenth = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 10),
               ninth = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() * 9 / 10);
    std::nth_element(sorted.begin(), tenth, sorted.end());
    const float dark = *tenth;
    std::nth_element(sorted.begin(), ninth, sorted.end());
    const float mid = (dark + *ninth) / 2;
    const int samples = static_cast<int>(profile_.size());
    const auto isDark = [&](int i) { return profile_[static_cast<std::size_t>(i)] < mid; };
    int a = 0, b = samples - 1;
    while (a < samples && !isDark(a)) ++a;
    while (b >= 0 && !isDark(b)) --b;
    // A line that starts or ends on a bar shows no margin to end.
    if (a == 0 || b == samples - 1 || a >= b) return std::nullopt;
    int afterFirst = a, beforeLast = b;
    while (afterFirst < b && isDark(afterFirst)) ++afterFirst;
    while (beforeLast > a && isDark(beforeLast)) --beforeLast;
    // Where the grey crosses the mid-grey between a light sample and the dark one next to it.
    const auto crossing = [&](int light, int darkSample) {
        const float l = profile_[static_cast<std::size_t>(light)], d = profile_[static_cast<std::size_t>(darkSample)];
        const float at = static_cast<float>(light) + (l - mid) / (l - d) * static_cast<float>(darkSample - light);
        return at / kSamplesPerPixel - reach_;
    };
    OuterBars bars{crossing(a - 1, a), crossing(b + 1, b), 0, 0};
    bars.firstWidth = crossing(afterFirst, afterFirst - 1) - bars.start;
    bars.lastWidth = bars.end - crossing(beforeLast, beforeLast + 1);
    return bars;
}

BarsAlongRow::Placement BarsAlongRow::atRow(float shift, bool reversed) const {
    return {shift * nominal_, nominal_, 0, reversed};
}

std::vector<float> BarsAlongRow::moduleGreys(const Placement& placement) const {
    const int symbol = static_cast<int>(modules_);
    std::vector<float> greys(static_cast<std::size_t>(symbol + 2 * kMargin));
    for (int j = -kMargin; j < symbol + kMargin; ++j) {
        // Along the line, a reversed symbol's module j is the line's module count − 1 − j.
        const int k = placement.reversed ? symbol - 1 - j : j;
        greys[static_cast<std::size_t>(k + kMargin)] = greyAlong(placement.at(static_cast<float>(j) + 0.5f, modules_));
    }
    return greys;
}

BarsAlongRow::Placement BarsAlongRow::fit(const std::vector<bool>& symbol) const {
    const int total = static_cast<int>(symbol.size()) + 2 * kMargin;
    // How well the symbol's bars and spaces match the greys: their correlation, dark modules darker.
    const auto score = [&](const Placement& p) {
        const std::vector<float> greys = moduleGreys(p);
        double sum = 0, square = 0, cross = 0, darkCount = 0;
        for (int j = 0; j < total; ++j) {
            const double v = greys[static_cast<std::size_t>(j)];
            const int k = j - kMargin;
            const double d = k >= 0 && k < static_cast<int>(symbol.size()) && symbol[static_cast<std::size_t>(k)];
            sum += v, square += v * v, cross += v * d, darkCount += d;
        }
        const double n = total, mean = sum / n, variance = square / n - mean * mean;
        const double share = darkCount / n;
        if (variance <= 0) return -1.0;
        return -(cross / n - mean * share) / std::sqrt(variance * share * (1 - share));
    };

    double best = -2;
    Placement bestPlacement{0, nominal_, 0, false};
    for (const bool reversed : {false, true})
        for (float growth = -0.2f; growth <= 0.2001f; growth += 0.1f)
            for (float scale = 0.9f; scale <= 1.1001f; scale += 0.02f)
                for (float shift = -3; shift <= 3.001f; shift += 0.5f) {
                    const Placement p{shift * nominal_, nominal_ * scale, growth, reversed};
                    const double s = score(p);
                    if (s > best) best = s, bestPlacement = p;
                }
    // On a long symbol seen at a slant the grid places the module length's change too coarsely. The
    // outer bars' edges, where the light margins end, pin both ends instead, and the change is
    // searched finely between them.
    if (const std::optional<OuterBars> outer = outerBars()) {
        const float modules = static_cast<float>(symbol.size());
        for (const bool reversed : {false, true})
            for (float growth = -0.2f; growth <= 0.2001f; growth += 0.01f)
                for (float startShift = -0.25f; startShift <= 0.2501f; startShift += 0.25f)
                    for (float endShift = -0.25f; endShift <= 0.2501f; endShift += 0.25f) {
                        const float start = outer->start + startShift * nominal_,
                                    end = outer->end + endShift * nominal_;
                        const Placement p{start, (end - start) / (modules * (1 + growth)), growth, reversed};
                        const double s = score(p);
                        if (s > best) best = s, bestPlacement = p;
                    }
    }
    // Refined until the symbol's far end moves by a tenth of a module at most.
    std::array<float, 3> steps{0.25f * nominal_, 0.01f * nominal_, 0.05f};
    while (steps[0] * 4 > 0.1f * nominal_) {
        bool moved = false;
        for (std::size_t k = 0; k < steps.size(); ++k)
            for (const float sign : {1.0f, -1.0f}) {
                Placement p = bestPlacement;
                (k == 0 ? p.start : k == 1 ? p.module : p.growth) += sign * steps[k];
                const double s = score(p);
                if (s > best) best = s, bestPlacement = p, moved = true;
            }
        if (!moved)
            for (float& step : steps) step /= 2;
    }
    return bestPlacement;
}

bool BarsAlongRow::bearsOut(const std::vector<bool>& symbol, const Placement& placement) const {
    const std::vector<float> greys = moduleGreys(placement);
    const int total = static_cast<int>(greys.size());
    const auto darkAt = [&](int j) {
        const int k = j - kMargin;
        return k >= 0 && k < static_cast<int>(symbol.size()) && symbol[static_cast<std::size_t>(k)];
    };
    std::array<float, 2> mid{};  // the mid-grey at the symbol's first and last margin module
    for (int j = 0; j < total; ++j) {
        float dark = 0, light = 0;
        int darkCount = 0, lightCount = 0;
        for (int k = std::max(0, j - kLocalModules); k <= std::min(total - 1, j + kLocalModules); ++k) {
            if (darkAt(k))
                dark += greys[static_cast<std::size_t>(k)], ++darkCount;
            else
                light += greys[static_cast<std::size_t>(k)], ++lightCount;
        }
        if (darkCount == 0 || lightCount == 0) continue;
        dark /= static_cast<float>(darkCount);
        light /= static_cast<float>(lightCount);
        if (light - dark < kLeastContrast) return false;
        if (j == 0 || j == total - 1) mid[j == 0 ? 0 : 1] = (dark + light) / 2;
        const float share = (greys[static_cast<std::size_t>(j)] - dark) / (light - dark);
        if (darkAt(j) ? share > 0.5f + kUndecided : share < 0.5f - kUndecided) return false;
    }
    // The margins have no edges to blur or to place: from a module and a half off the outer bars
    // on, no point of them may be darker than the mid-grey, wherever the modules were laid.
    const float modules = modules_;
    const auto marginGrey = [&](float j) {
        return greyAlong(placement.at(placement.reversed ? modules - j : j, modules));
    };
    for (float j = 1.5f; j <= static_cast<float>(kMargin); j += 0.25f) {
        if (marginGrey(-j) < mid[0]) return false;
        if (marginGrey(modules + j) < mid[1]) return false;
    }
    return true;
}

}  // namespace zxing
