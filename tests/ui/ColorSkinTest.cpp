/*
 * Checks how skin colours are read: parsing of comma-separated colour strings, lookups of keys in
 * the bundle's config.plist with their white or caller-supplied defaults, the table's reload when
 * the main resource path changes, and agreement between the code's list of colour keys and the
 * shipped table. Table tests write a property list into a temporary folder and point the main
 * bundle at it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Number.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/String.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "ui/ColorSkin.h"
#include "tests/support/TreePaths.h"

namespace {

struct ColorComponents {
    double r, g, b, a;
};

// The ASSERT ends only this helper on a null colour. The calling test then continues.
void expectColor(const ns::Ref<ui::Color>& color, ColorComponents expected) {
    ASSERT_TRUE(color);
    EXPECT_DOUBLE_EQ(color->red(), expected.r);
    EXPECT_DOUBLE_EQ(color->green(), expected.g);
    EXPECT_DOUBLE_EQ(color->blue(), expected.b);
    EXPECT_DOUBLE_EQ(color->alpha(), expected.a);
}

TEST(ColorSkinTest, ColourStrings) {
    struct Case {
        const char* text;
        bool parses;
        ColorComponents color;
    };
    // Red, green and blue are divided by 255 and alpha is taken as written: 510 gives 2 and alpha
    // 2 stays 2. Exactly three or four comma-separated parts are accepted, with surrounding spaces
    // and tabs ignored. An empty fourth part reads as alpha 0.
    const Case cases[] = {
        {"255, 0, 0", true, {1, 0, 0, 1}},
        {"255,255,255", true, {1, 1, 1, 1}},
        {"0,0,0,0.5", true, {0, 0, 0, 0.5}},
        {" 51,\t102 , 153 ,1", true, {0.2, 0.4, 0.6, 1}},
        {"red,51,102", true, {0, 0.2, 0.4, 1}},  // a part without a number reads 0
        {"510,0,0,2", true, {2, 0, 0, 2}},       // nothing is clamped
        {"1,2,3,", true, {1 / 255.0, 2 / 255.0, 3 / 255.0, 0}},
        {"255;0;0", false, {}},
        {"12,34", false, {}},
        {"1,2,3,4,5", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ns::Ref<ui::Color> color = colorWithRGBAString(c.text);
        if (!c.parses) {
            EXPECT_FALSE(color);
            continue;
        }
        expectColor(color, c.color);
    }
}

class SkinColorTableTest : public testing::Test {
protected:
    // Restores the default resource path so a later test does not read a temporary table.
    void TearDown() override { ns::Bundle::setMainResourcePath(std::nullopt); }

    // A bundle whose colour table holds the entries.
    void useTable(const TemporaryFolder& folder, const ns::Ref<ns::Dictionary>& entries) {
        folder.write("config.plist", *ns::PropertyListSerialization::stringWithPropertyList(entries));
        ns::Bundle::setMainResourcePath(folder.path());
    }
};

TEST_F(SkinColorTableTest, MissingOrMalformedEntriesGiveWhiteOrTheDefault) {
    TemporaryFolder folder;
    useTable(folder,
             ns::Dictionary::of(
                 {{"Blue", ns::str("51, 102, 153")}, {"Short", ns::str("1,2")}, {"Number", ns::Number::withInt(5)}}));
    const ns::Ref<ui::Color> fallback = ui::Color::redColor();

    expectColor(skinColorForKey("Blue"), {0.2, 0.4, 0.6, 1});
    expectColor(skinColorForKey("Blue", fallback), {0.2, 0.4, 0.6, 1});
    // A missing key, a string with too few parts and a non-string entry are all treated alike.
    for (const char* key : {"Absent", "Short", "Number"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(skinColorForKey(key)->isEqual(*ui::Color::whiteColor()));
        EXPECT_TRUE(skinColorForKey(key, true)->isEqual(*ui::Color::whiteColor()));
        // An explicit null default yields null rather than white.
        EXPECT_FALSE(skinColorForKey(key, ns::Ref<ui::Color>()));
        // With false and a fallback, the fallback object itself is returned.
        EXPECT_EQ(skinColorForKey(key, false, fallback).get(), fallback.get());
    }
}

TEST_F(SkinColorTableTest, FollowsTheBundleAndCopesWithoutATable) {
    TemporaryFolder first, second, empty, broken;
    useTable(first, ns::Dictionary::of({{"Key", ns::str("255,0,0")}}));
    expectColor(skinColorForKey("Key"), {1, 0, 0, 1});
    // Pointing the bundle at another folder is enough to read the new table; no stale value is
    // kept.
    useTable(second, ns::Dictionary::of({{"Key", ns::str("0,0,255")}}));
    expectColor(skinColorForKey("Key"), {0, 0, 1, 1});

    ns::Bundle::setMainResourcePath(empty.path());
    // A folder without config.plist gives no colour when the default is null.
    EXPECT_FALSE(skinColorForKey("Key", ns::Ref<ui::Color>()));
    broken.write("config.plist", "<plist><dict><key>Key</key>");
    ns::Bundle::setMainResourcePath(broken.path());
    // An unparsable file still yields white.
    EXPECT_TRUE(skinColorForKey("Key")->isEqual(*ui::Color::whiteColor()));
}

TEST_F(SkinColorTableTest, TheApplicationTableGivesEveryKeyAColourAndHoldsNoOtherKey) {
    const std::string resources = testsupport::sourcePath("resources");
    ns::Bundle::setMainResourcePath(resources);
    std::set<std::string> keys(LZSkinColorKeys.begin(), LZSkinColorKeys.end());
    // Equal sizes mean the key list holds no duplicates.
    EXPECT_EQ(keys.size(), LZSkinColorKeys.size());
    for (std::string_view key : LZSkinColorKeys) {
        EXPECT_TRUE(skinColorForKey(key, ns::Ref<ui::Color>())) << key;
    }
    // A key renamed in the code but not in the file would leave its old entry behind, unread.
    const ns::Ref<ns::Data> file = ns::dataWithContentsOfFile(resources + "/config.plist");
    ASSERT_TRUE(file);
    const auto table = ns::cast<ns::Dictionary>(ns::PropertyListSerialization::propertyListWithData(*file));
    ASSERT_TRUE(table);
    std::set<std::string> stored;
    for (const auto& entry : *table) stored.insert(ns::cast<ns::String>(entry.first)->str());
    // The file must hold exactly the code's keys, no more and no fewer.
    EXPECT_EQ(stored, keys);
}

TEST(ColorSkinTest, MaybeNilColour) {
    const ns::Ref<ui::Color> red = ui::Color::redColor();
    EXPECT_EQ(colorWithMaybeNilColor(red).get(), red.get());
    // A null colour becomes white; a non-null one is returned as the same object.
    EXPECT_TRUE(colorWithMaybeNilColor({})->isEqual(*ui::Color::whiteColor()));
}

}  // namespace
