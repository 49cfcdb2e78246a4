/*
 * Pins text measurement and label layout in three parts. With the fixed-metric engine installed,
 * font metrics, string sizes and a label's fitted size come out as exact numbers. With the real
 * engine, a label's text rectangle is checked against the lines its height and line count allow.
 * Font names are checked to choose family, weight and slant. The fixture installs its engine for
 * one test and removes it afterwards, so the other tests measure with whatever engine is otherwise
 * installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/cg/TextEngine.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

namespace {

// Labels and the string functions measure with whatever engine the graphics layer has installed,
// so layout numbers can be pinned with the fixed-metric one.
class FixedMetrics : public testing::Test {
protected:
    // Installed in the constructor, the engine is in place before the test body makes its first
    // font or measures anything.
    FixedMetrics() { cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>()); }
    // Installing null takes the fixed engine away again, so tests that follow do not inherit its
    // metrics.
    ~FixedMetrics() override { cg::TextEngine::install(nullptr); }
};

TEST_F(FixedMetrics, LabelsAndStringsMeasureWithTheInstalledEngine) {
    auto font = ui::Font::systemFontOfSize(10);
    EXPECT_EQ(font->lineHeight(), 12);
    EXPECT_EQ(font->ascender(), 10);
    EXPECT_EQ(font->descender(), -2);
    // The expected widths trace as 55 for the eleven characters of "hello world" on one line, 5
    // each, while "ab 中" is 25, its wide character counting for more than the others; an empty
    // string measures zero by zero, not one line high.
    EXPECT_EQ(ui::sizeWithFont("ab 中", *font), (cg::Size{25, 12}));
    EXPECT_EQ(ui::sizeWithFont("", *font), (cg::Size{0, 0}));
    EXPECT_EQ(ui::sizeWithFont("hello world", *font, {30, 100}, ui::LineBreakMode::WordWrap), (cg::Size{25, 24}));

    auto label = ns::make<ui::Label>();
    label->setFont(font);
    label->setText("hello world");
    EXPECT_EQ(label->sizeThatFits({30, 0}), (cg::Size{55, 12}));  // one line by default, however narrow
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // With no line limit and word wrap, the label fits to the same wrapped size as the string
    // function above.
    EXPECT_EQ(label->sizeThatFits({30, 0}), (cg::Size{25, 24}));
    label->setText("");
    EXPECT_EQ(label->sizeThatFits({30, 0}), (cg::Size{0, 0}));
}

// With the real engine: a truncating label on as many lines as fit (0) wraps to the lines its
// height holds, cutting only the last of them short.
TEST(LabelLines, TruncatingOnAsManyLinesAsFitWrapsToTheHeight) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again until the lines run out";
    auto font = ui::Font::systemFontOfSize(12);
    const double line = font->lineHeight();
    auto wrapped = ns::make<ui::Label>();
    wrapped->setFont(font);
    wrapped->setText(text);
    wrapped->setNumberOfLines(0);
    wrapped->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Counts the lines the whole text takes at width 100 by dividing the fitted height by one line
    // height and rounding; more than three are required so the heights of 2.5 and 3.2 lines below
    // really cut the text.
    const double allLines = std::round(wrapped->sizeThatFits({100, 0}).height / line);
    ASSERT_GT(allLines, 3);
    struct Case {
        int numberOfLines;
        ui::LineBreakMode mode;
        double heightInLines;
        double linesShown;
    };
    // With 0 lines the expected lines are the whole lines the height holds (2.5 gives 2, 1.5 gives
    // 1, 3.2 gives 3), or all of them in a height of 20, while a count of 1 or 2 caps the lines
    // even in that tall frame.
    for (const Case& c :
         {Case{0, ui::LineBreakMode::TailTruncation, 2.5, 2}, Case{0, ui::LineBreakMode::TailTruncation, 1.5, 1},
          Case{0, ui::LineBreakMode::TailTruncation, 20, allLines},
          Case{0, ui::LineBreakMode::MiddleTruncation, 3.2, 3}, Case{1, ui::LineBreakMode::TailTruncation, 20, 1},
          Case{2, ui::LineBreakMode::TailTruncation, 20, 2}, Case{0, ui::LineBreakMode::WordWrap, 2.5, 2}}) {
        SCOPED_TRACE(std::to_string(c.numberOfLines) + " lines in " + std::to_string(c.heightInLines));
        auto label = ns::make<ui::Label>(cg::makeRect(0, 0, 100, c.heightInLines * line));
        label->setFont(font);
        label->setText(text);
        label->setNumberOfLines(c.numberOfLines);
        label->setLineBreakMode(c.mode);
        // Compared within one point of the whole lines expected, because the line height need not
        // be a whole number.
        EXPECT_NEAR(label->textRectForBounds(label->bounds(), c.numberOfLines).size.height, c.linesShown * line, 1);
    }
    auto label = ns::make<ui::Label>();
    label->setFont(font);
    label->setText(text);
    label->setNumberOfLines(0);
    // A label with 0 lines and its default break mode fits to the same size as the word-wrapping
    // one.
    EXPECT_EQ(label->sizeThatFits({100, 0}), wrapped->sizeThatFits({100, 0}));
}

TEST(FontFaces, NamesChooseFamilyWeightAndSlant) {
    struct Case {
        const char* name;
        const char* family;
        bool bold, italic;
    };
    for (const Case& k :
         {Case{"Helvetica", "Helvetica", false, false}, Case{"Helvetica-Bold", "Helvetica", true, false},
          Case{"Helvetica-Oblique", "Helvetica", false, true}, Case{"Helvetica-BoldOblique", "Helvetica", true, true},
          Case{".SystemFont-Bold", cg::Font::systemFamily(), true, false}}) {
        // A -Bold, -Oblique or -BoldOblique suffix sets weight and slant on the family before it,
        // the leading-dot system name maps to the system family, and the name is kept as given.
        auto font = ui::Font::fontWithName(k.name, 12);
        EXPECT_EQ(font->fontName(), k.name);
        EXPECT_EQ(font->cgFont(), (cg::Font{k.family, 12, k.bold, k.italic})) << k.name;
        EXPECT_TRUE(font->fontWithSize(20)->isEqual(*ui::Font::fontWithName(k.name, 20))) << k.name;
    }
    EXPECT_EQ(ui::Font::italicSystemFontOfSize(9)->cgFont(), (cg::Font{cg::Font::systemFamily(), 9, false, true}));
    EXPECT_FALSE(ui::Font::systemFontOfSize(12)->isEqual(*ui::Font::boldSystemFontOfSize(12)));
}

}  // namespace
