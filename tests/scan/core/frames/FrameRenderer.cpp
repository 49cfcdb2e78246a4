/*
 * Draws a code symbol into a grey camera frame and degrades it, or draws a frame with no code at
 * all. renderFrame shrinks the module size until the turned, keystoned symbol fits. It then picks
 * a random centre and builds the projective map from the unit square onto the symbol's four
 * corners. Each pixel is shaded by 3×3 supersampling through the inverse of that map. Both
 * renderers pass their double-valued image to finish, which blurs it, adds a linear light gradient
 * and Gaussian noise, and rounds to 8-bit pixels. Every random draw comes from the caller's
 * generator, so a seed fixes the frame.
 */
#include "tests/scan/core/frames/FrameRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace scantest {

namespace {

using Matrix = std::array<double, 9>;

// Maps the unit square's corners (0,0), (1,0), (1,1), (0,1) onto the four points given.
Matrix squareTo(const std::array<double, 8>& p) {
    // Solves the square-to-quad projective map in closed form. The result is row-major [a b c; d e
    // f; g h 1], so (u,v) lands at ((a u + b v + c)/w, (d u + e v + f)/w) with w = g u + h v + 1.
    // For a parallelogram, sx and sy are 0, so g and h are 0 and the map is affine.
    const double x0 = p[0], y0 = p[1], x1 = p[2], y1 = p[3], x2 = p[4], y2 = p[5], x3 = p[6], y3 = p[7];
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    // Needs a non-degenerate quad: den is zero when the two edges meeting at corner 2 are
    // parallel, and g and h would then divide by zero.
    const double den = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / den, h = (dx1 * sy - sx * dy1) / den;
    return {x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
}

// Returns the adjugate rather than the true inverse. The two differ only by the determinant as a
// factor, and renderFrame divides u and v by w, so that factor cancels, even when it is negative.
Matrix inverse(const Matrix& m) {
    return {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
}

void gaussianBlur(std::vector<double>& image, int width, int height, double sigma) {
    if (sigma <= 0) return;
    // The kernel spans three sigmas on each side. Sigma 1.2 gives radius ceil(3.6) = 4 and nine
    // taps. Normalising by their sum keeps the level of a flat area unchanged.
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += kernel[static_cast<std::size_t>(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double& k : kernel) k /= total;
    std::vector<double> pass(image.size());
    // Clamped reads repeat the nearest edge pixel for taps that fall off the frame, so the rim is
    // not pulled toward zero.
    auto at = [&](const std::vector<double>& v, int x, int y) {
        return v[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
    };
    // Separable blur: a horizontal pass into a scratch buffer, then a vertical pass back into
    // image. The second loop must read pass, not image, for the two one-dimensional passes to make
    // a two-dimensional Gaussian.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += kernel[static_cast<std::size_t>(i + radius)] * at(image, x + i, y);
            pass[static_cast<std::size_t>(y) * width + x] = sum;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += kernel[static_cast<std::size_t>(i + radius)] * at(pass, x, y + i);
            image[static_cast<std::size_t>(y) * width + x] = sum;
        }
}

GreyFrame finish(std::vector<double>& image, int width, int height, const FrameLook& look, std::mt19937& random) {
    gaussianBlur(image, width, height, look.blurSigma);
    // The direction is drawn even when gradient is 0, so the generator advances the same way
    // whatever the look's gradient.
    const double direction = std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(random);
    // The offset from the centre, projected onto the unit direction, is at most half the diagonal.
    // Dividing by the diagonal therefore keeps the added level within ±gradient/2.
    const double diagonal = std::hypot(width, height);
    // normal_distribution needs a positive standard deviation, so 1 is used when noise is off; it
    // is then never drawn.
    std::normal_distribution<double> noise(0, look.noiseSigma > 0 ? look.noiseSigma : 1);
    GreyFrame frame{width, height, std::vector<std::uint8_t>(image.size())};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double v = image[static_cast<std::size_t>(y) * width + x];
            v += look.gradient * ((x - width / 2.0) * std::cos(direction) + (y - height / 2.0) * std::sin(direction)) /
                 diagonal;
            if (look.noiseSigma > 0) v += noise(random);
            // Rounding to nearest and clamping to 0..255 makes an overshooting gradient or noise
            // saturate instead of wrapping in the uint8 cast.
            frame.pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    return frame;
}

}  // namespace

GreyFrame renderFrame(const CodeSymbol& symbol, const FrameLook& look, std::mt19937& random, int width, int height) {
    const double angle = look.angleDegrees * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    // A module size that would push the turned symbol out of the frame is reduced until it fits.
    double module = look.modulePixels;
    std::array<double, 8> corners{};
    double halfX = 0, halfY = 0;
    for (;;) {
        // sx and sy are half-sizes at the centre line. The top edge is narrowed and the bottom
        // widened by keystone/2 each, so the centre-line width stays columns × module.
        const double sx = symbol.columns * module / 2, sy = symbol.rows * module / 2;
        const double top = sx * (1 - look.keystone / 2), bottom = sx * (1 + look.keystone / 2);
        // Corners run top-left, top-right, bottom-right, bottom-left, matching squareTo's (0,0),
        // (1,0), (1,1), (0,1), with v pointing down the rows.
        const std::array<double, 8> flat{-top, -sy, top, -sy, bottom, sy, -bottom, sy};
        halfX = halfY = 0;
        for (int i = 0; i < 4; ++i) {
            const double x = flat[2 * i] * c - flat[2 * i + 1] * s, y = flat[2 * i] * s + flat[2 * i + 1] * c;
            corners[2 * i] = x;
            corners[2 * i + 1] = y;
            halfX = std::max(halfX, std::abs(x));
            halfY = std::max(halfY, std::abs(y));
        }
        // Keeps a 2-pixel margin on each side. Example: 25 modules at 20 pixels, unturned, in
        // 640×480 gives halfY 250, and 504 > 480. The module drops to 19, halfY becomes 237.5, and
        // 479 fits.
        if (2 * halfX + 4 <= width && 2 * halfY + 4 <= height) break;
        module *= 0.95;
    }
    // The loop guarantees halfX + 2 ≤ width − halfX − 2, so the centre's range is never empty and
    // the quad lies at least 2 pixels inside.
    const double cx = std::uniform_real_distribution<double>(halfX + 2, width - halfX - 2)(random);
    const double cy = std::uniform_real_distribution<double>(halfY + 2, height - halfY - 2)(random);
    for (int i = 0; i < 4; ++i) corners[2 * i] += cx, corners[2 * i + 1] += cy;
    // back maps a pixel position to homogeneous unit-square coordinates, the reverse of squareTo.
    const Matrix back = inverse(squareTo(corners));

    std::vector<double> image(static_cast<std::size_t>(width) * height, look.light);
    // Only the quad's bounding box, widened by one pixel and clamped to the frame, is shaded;
    // every other pixel stays at the light level.
    const int x0 = std::max(0, static_cast<int>(cx - halfX) - 1),
              x1 = std::min(width - 1, static_cast<int>(cx + halfX) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - halfY) - 1),
              y1 = std::min(height - 1, static_cast<int>(cy + halfY) + 1);
    constexpr int kSamples = 3;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int darkSamples = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample points sit at 1/6, 1/2 and 5/6 of the pixel in each direction.
                    const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    const double w = back[6] * px + back[7] * py + back[8];
                    const double u = (back[0] * px + back[1] * py + back[2]) / w;
                    const double v = (back[3] * px + back[4] * py + back[5]) / w;
                    // Samples that map outside the unit square lie off the symbol and count as
                    // light.
                    if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
                    // u × columns truncates to the module column and v × rows to the row; the u, v
                    // < 1 check above keeps both indices below columns and rows.
                    if (symbol.at(static_cast<int>(u * symbol.columns), static_cast<int>(v * symbol.rows)))
                        ++darkSamples;
                }
            const double share = static_cast<double>(darkSamples) / (kSamples * kSamples);
            // Each dark sample moves the pixel a ninth of the way to dark. With dark 20 and light
            // 230, four dark samples give 230 − 4/9 × 210 ≈ 136.7.
            image[static_cast<std::size_t>(y) * width + x] = look.light + share * (look.dark - look.light);
        }
    return finish(image, width, height, look, random);
}

GreyFrame renderEmptyFrame(const FrameLook& look, std::mt19937& random, int width, int height) {
    std::vector<double> image(static_cast<std::size_t>(width) * height, look.light);
    // Draws 5 to 15 blocks, each side 5 to 80 pixels, with a top-left corner anywhere in the
    // frame. The level distribution requires dark ≤ light.
    std::uniform_int_distribution<int> count(5, 15), side(5, 80), px(0, width - 1), py(0, height - 1);
    std::uniform_int_distribution<int> level(look.dark, look.light);
    const int blocks = count(random);
    for (int b = 0; b < blocks; ++b) {
        const int x = px(random), y = py(random), w = side(random), h = side(random), v = level(random);
        // Blocks are clipped at the right and bottom edges, and later blocks overwrite earlier
        // ones where they overlap.
        for (int yy = y; yy < std::min(height, y + h); ++yy)
            for (int xx = x; xx < std::min(width, x + w); ++xx) image[static_cast<std::size_t>(yy) * width + xx] = v;
    }
    return finish(image, width, height, look, random);
}

}  // namespace scantest
