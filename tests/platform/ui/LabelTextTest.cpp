#include <gtest/gtest.h>

#include <memory>

#include "platform/cg/TextEngine.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

namespace {

// Labels and the string functions measure with whatever engine the graphics layer has installed,
// so layout numbers can be pinned with the fixed-metric one.
class FixedMetrics : public testing::Test {
protected:
    FixedMetrics() { cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>()); }
    ~FixedMetrics() override { cg::TextEngine::install(nullptr); }
};

TEST_F(FixedMetrics, LabelsAndStringsMeasureWithTheInstalledEngine) {
    auto font = ui::Font::systemFontOfSize(10);
    EXPECT_EQ(font->lineHeight(), 12);
    EXPECT_EQ(font->ascender(), 10);
    EXPECT_EQ(font->descender(), -2);
    EXPECT_EQ(ui::sizeWithFont("ab 中", *font), (cg::Size{25, 12}));
    EXPECT_EQ(ui::sizeWithFont("", *font), (cg::Size{0, 0}));
    EXPECT_EQ(ui::sizeWithFont("hello world", *font, {30, 100}, ui::LineBreakMode::WordWrap), (cg::Size{25, 24}));

    auto label = ns::make<ui::Label>();
    label->setFont(font);
    label->setText("hello world");
    EXPECT_EQ(label->sizeThatFits({30, 0}), (cg::Size{55, 12}));  // one line by default, however narrow
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    EXPECT_EQ(label->sizeThatFits({30, 0}), (cg::Size{25, 24}));
    label->setText("");
    EXPECT_EQ(label->sizeThatFits({30, 0}), (cg::Size{0, 0}));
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
        auto font = ui::Font::fontWithName(k.name, 12);
        EXPECT_EQ(font->fontName(), k.name);
        EXPECT_EQ(font->cgFont(), (cg::Font{k.family, 12, k.bold, k.italic})) << k.name;
        EXPECT_TRUE(font->fontWithSize(20)->isEqual(*ui::Font::fontWithName(k.name, 20))) << k.name;
    }
    EXPECT_EQ(ui::Font::italicSystemFontOfSize(9)->cgFont(), (cg::Font{cg::Font::systemFamily(), 9, false, true}));
    EXPECT_FALSE(ui::Font::systemFontOfSize(12)->isEqual(*ui::Font::boldSystemFontOfSize(12)));
}

}  // namespace
