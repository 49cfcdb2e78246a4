/*
 * Tests the text engines: the Pango-backed engine for real fonts and cg::FixedTextEngine for exact
 * sizes. measure takes a text, a style (font, line-break mode, alignment, line limit) and a
 * bounding size whose 0 height means no height limit. draw is expected to return what measure gave
 * and to put its ink only inside that box. Heights are checked in whole lines, and ink is found
 * through pixel alpha with inkBounds.
 */
#include "platform/cg/TextEngine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/cg/PixelTestSupport.h"

namespace {

// Eighteen CJK characters without spaces, so any wrapping has to break between characters.
const char* const kChinese = "法语考试练习法语考试练习法语考试练习";

// Bounds of the pixels that are not transparent, or a null rect.
cg::Rect inkBounds(const cg::Context& c) {
    cg::Rect box = cg::rectNull;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixelAt(x, y) >> 24) box = cg::unionRect(box, cg::makeRect(x, y, 1, 1));
    return box;
}

}  // namespace

TEST(TextTest, SystemFontsHaveSaneMetrics) {
    cg::TextEngine& engine = cg::TextEngine::pango();
    const cg::Font regular = cg::Font::system(17), bold = cg::Font::boldSystem(17);
    const double lineHeight = engine.metrics(regular).lineHeight;
    EXPECT_GT(lineHeight, 17);
    EXPECT_LT(lineHeight, 30);
    // A measured height is the line height rounded up to whole points.
    EXPECT_EQ(engine.measureLine("Hello", regular).height, std::ceil(lineHeight));
    // Counts pixels more than half opaque after drawing "Hello" in black; bold strokes must cover
    // more of them.
    auto inkOf = [&](const cg::Font& font) {
        auto context = cg::Context::createImageContext({80, 30}, false, 1);
        engine.draw(*context, "Hello", cg::makeRect(0, 0, 80, 30), {font}, cg::Color::black());
        int count = 0;
        for (int y = 0; y < context->height(); ++y)
            for (int x = 0; x < context->width(); ++x) count += (context->pixelAt(x, y) >> 24) > 128;
        return count;
    };
    EXPECT_GT(inkOf(bold), inkOf(regular));
    // Doubling the point size must about double the width, within 2 points.
    EXPECT_NEAR(engine.measureLine("Hello", regular.withSize(34)).width, 2 * engine.measureLine("Hello", regular).width,
                2);
    // A name with a -Bold or -BoldOblique suffix splits into the family and its style flags, and
    // fontName joins them back.
    EXPECT_EQ(cg::Font::named("Helvetica-Bold", 12), (cg::Font{"Helvetica", 12, true}));
    EXPECT_EQ(cg::Font::named("Helvetica-Bold", 12).fontName(), "Helvetica-Bold");
    EXPECT_EQ(cg::Font::named("Helvetica-BoldOblique", 12), (cg::Font{"Helvetica", 12, true, true}));
    EXPECT_EQ(cg::Font::named("Helvetica-Italic", 12).fontName(), "Helvetica-Italic");
    EXPECT_GT(engine.measureLine("Hello", cg::Font::named("Helvetica", 12)).width, 0);
}

TEST(TextTest, ChineseTextWrapsWithinTheWidth) {
    cg::TextEngine& engine = cg::TextEngine::pango();
    const cg::TextStyle style{cg::Font::system(17)};
    // One line's height in whole points, the unit that every expected height below is built from.
    const double line = std::ceil(engine.metrics(style.font).lineHeight);
    const cg::Size wrapped = engine.measure(kChinese, style, {60, 0});
    EXPECT_LE(wrapped.width, 60);
    // At 60 points wide the eighteen characters need at least five lines; the one point of slack
    // allows for rounding.
    EXPECT_GE(wrapped.height, 5 * line - 1);
    const cg::Size wide = engine.measure(kChinese, style, {1000, 0});
    EXPECT_LE(wide.height, line);
    // Wider than Pango can hold is no limit at all.
    EXPECT_EQ(engine.measure(kChinese, style, {1e12, 0}), wide);

    // Only whole lines that fit in the height count, and a line limit holds.
    EXPECT_LE(engine.measure(kChinese, style, {60, 2.5 * line}).height, 2 * line);
    // The fourth style field is a line limit: with 2, the text wraps to more than one line but
    // stops at two.
    const cg::TextStyle twoLines{style.font, cg::LineBreakMode::WordWrap, cg::TextAlignment::Left, 2};
    EXPECT_LE(engine.measure(kChinese, twoLines, {60, 0}).height, 2 * line);
    EXPECT_GT(engine.measure(kChinese, twoLines, {60, 0}).height, line);
}

TEST(TextTest, TruncationKeepsOneLineWithinTheWidth) {
    cg::TextEngine& engine = cg::TextEngine::pango();
    for (const auto mode : {cg::LineBreakMode::TruncateTail, cg::LineBreakMode::TruncateHead,
                            cg::LineBreakMode::TruncateMiddle, cg::LineBreakMode::Clip}) {
        // Every truncating mode, and Clip, keeps the text to a single line even across the
        // newline.
        const cg::TextStyle style{cg::Font::system(14), mode};
        const cg::Size size = engine.measure("a rather long line of text\nand a second one", style, {50, 0});
        EXPECT_LE(size.width, 50);
        EXPECT_EQ(size.height, std::ceil(engine.metrics(style.font).lineHeight));
    }
}

TEST(TextTest, TruncationLimitedToSeveralLinesWrapsAndCutsTheLastLine) {
    cg::TextEngine& engine = cg::TextEngine::pango();
    for (const auto mode :
         {cg::LineBreakMode::TruncateTail, cg::LineBreakMode::TruncateHead, cg::LineBreakMode::TruncateMiddle}) {
        // With a two-line limit the text wraps first and only the last line is cut, so the height
        // is about two lines, while one short character still takes one line.
        const cg::TextStyle style{cg::Font::system(14), mode, cg::TextAlignment::Left, 2};
        const double line = std::ceil(engine.metrics(style.font).lineHeight);
        const cg::Size two = engine.measure(kChinese, style, {70, 0});
        EXPECT_LE(two.width, 70);
        EXPECT_NEAR(two.height, 2 * line, 2) << "two lines, the rest cut off";
        const cg::Size fits = engine.measure("短", style, {70, 0});
        EXPECT_EQ(fits.height, line);
    }
}

TEST(TextTest, DrawingUsesTheMeasuredSize) {
    cg::TextEngine& engine = cg::TextEngine::pango();
    struct Case {
        const char* text;
        cg::TextStyle style;
        double width;
    };
    for (const Case& k :
         {Case{"Bonjour tout le monde", {cg::Font::system(17)}, 300}, Case{kChinese, {cg::Font::system(15)}, 70},
          Case{"Lorem ipsum dolor sit amet consectetur",
               {cg::Font::boldSystem(13), cg::LineBreakMode::TruncateTail},
               80},
          Case{"Lorem ipsum dolor sit amet consectetur", {cg::Font::system(13), cg::LineBreakMode::Clip}, 80},
          Case{"一二三 four five six seven",
               {cg::Font::system(12), cg::LineBreakMode::WordWrap, cg::TextAlignment::Center},
               60}}) {
        const cg::Size measured = engine.measure(k.text, k.style, {k.width, 0});
        // The context is drawn at scale 2, so one point is two pixels; the text goes into a rect
        // at (10, 10) with the width that was measured.
        auto context = cg::Context::createImageContext({200 + k.width, 300}, false, 2);
        const cg::Rect rect = cg::makeRect(10, 10, k.width, 280);
        const cg::Size drawn = engine.draw(*context, k.text, rect, k.style, cg::Color::black());
        EXPECT_EQ(drawn, measured) << k.text;
        const cg::Rect ink = inkBounds(*context);
        ASSERT_FALSE(cg::isNull(ink)) << k.text;
        // In pixels at scale 2: the ink sits inside the measured box, give or take antialiasing.
        const double left = k.style.alignment == cg::TextAlignment::Center ? 10 + (k.width - measured.width) / 2 : 10;
        EXPECT_TRUE(
            cg::contains(cg::inset(cg::makeRect(2 * left, 20, 2 * measured.width, 2 * measured.height), -2, -2), ink))
            << k.text << " ink " << cg::toString(ink) << " measured " << cg::toString(measured);
    }
}

TEST(TextTest, ShadowIsDrawnUnderTheText) {
    auto context = cg::Context::createImageContext({60, 30}, false, 1);
    cg::TextEngine::pango().draw(*context, "WWW", cg::makeRect(5, 5, 50, 20), {cg::Font::boldSystem(16)},
                                 cg::Color::rgba(0, 0, 1), cg::TextShadow{cg::Color::rgba(1, 0, 0), {3, 3}});
    // Red without blue can only come from the shadow showing past the glyphs, and blue without red
    // only from the text itself, so both must be found.
    bool red = false, blue = false;
    for (int y = 0; y < context->height(); ++y)
        for (int x = 0; x < context->width(); ++x) {
            const auto p = pixeltest::components(context->pixelAt(x, y));
            red = red || (p.r > 200 && p.b < 50);
            blue = blue || (p.b > 200 && p.r < 50);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

TEST(TextTest, FixedEngineGivesPredictableSizes) {
    cg::FixedTextEngine fixed;
    const cg::Font font = cg::Font::system(10);
    struct Case {
        const char* text;
        cg::LineBreakMode mode;
        double width;
        int lines;
        cg::Size expected;
    };
    for (const Case& k : {Case{"abc", cg::LineBreakMode::WordWrap, 0, 0, {15, 12}},
                          Case{"中文", cg::LineBreakMode::WordWrap, 0, 0, {20, 12}},
                          Case{"hello world", cg::LineBreakMode::WordWrap, 30, 0, {25, 24}},
                          Case{"helloworld", cg::LineBreakMode::CharWrap, 30, 0, {30, 24}},
                          Case{"中文中文中", cg::LineBreakMode::WordWrap, 25, 0, {20, 36}},
                          Case{"中文中文中", cg::LineBreakMode::WordWrap, 25, 2, {20, 24}},
                          Case{"hello world", cg::LineBreakMode::TruncateTail, 30, 0, {30, 12}},
                          Case{"one\ntwo three", cg::LineBreakMode::WordWrap, 100, 0, {45, 24}},
                          Case{"", cg::LineBreakMode::WordWrap, 100, 0, {0, 12}}}) {
        const cg::TextStyle style{font, k.mode, cg::TextAlignment::Left, k.lines};
        // A width of 0 in the table stands for no limit and is passed as infinity.
        EXPECT_EQ(fixed.measure(k.text, style, {k.width > 0 ? k.width : INFINITY, 0}), k.expected) << k.text;
    }
    // 5 + 5 + 5 for "ab " plus 10 for the CJK character gives 25.
    EXPECT_EQ(fixed.measureLine("ab 中", font), (cg::Size{25, 12}));
    auto context = cg::Context::createImageContext({40, 40}, false, 1);
    EXPECT_EQ(fixed.draw(*context, "hello world", cg::makeRect(0, 0, 30, 40), {font}, cg::Color::black()),
              (cg::Size{25, 24}));
}

TEST(TextTest, InstalledEngineAnswersFontMetrics) {
    // install changes the engine that Font asks for metrics, so the fixed engine's 12 for a
    // 10-point font shows through Font::lineHeight. After install(nullptr) the answer no longer
    // comes from the fixed engine. Leaving the fixed engine installed would change the metrics
    // seen by every later test.
    cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
    EXPECT_DOUBLE_EQ(cg::Font::system(10).lineHeight(), 12);
    cg::TextEngine::install(nullptr);
    EXPECT_NE(cg::Font::system(10).lineHeight(), 12);
}
