/*
 * Checks how the open-url manager turns links into entries of its preset table. SetUp points the
 * bundle at the source resources, resets the shared manager and fills its table with a small tree
 * of scheme, host and path nodes, whose leaves leaf builds; createKeyFor looks up a link and
 * returns its leaf's create key. The tests cover normalising links, case in the lookup, the
 * manager's own schemes, query parsing, parameter lookup across sources, copying preset values
 * into entries, and the table read from the bundle. TearDown resets the shared manager again so
 * its table does not reach other tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "navigation/LZOpenUrlManager.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Number.h"
#include "platform/ns/Text.h"
#include "tests/support/TreePaths.h"

namespace {

using ns::str;

// A leaf has a create key, eject 1 and invoke 3 unless given another; the onlycreate node below
// has only a create key and is never found as an entry.
ns::Ref<ns::Dictionary> leaf(const char* create, std::int64_t invoke = 3) {
    return ns::Dictionary::of(
        {{"create", str(create)}, {"eject", ns::Number::withInt(1)}, {"invoke", ns::Number::withInt(invoke)}});
}

class LZOpenUrlPresetTest : public testing::Test {
protected:
    void SetUp() override {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        // The reset comes before the main resource path is used, so the new manager is built
        // against the source resources.
        LZOpenUrlManager::resetSharedManagerForTesting();
        router_ = LZOpenUrlManager::sharedManager();
        // The table is emptied first, so the tree below is all it holds.
        router_->presetDict()->removeAllObjects();
        LZUniversalOpenUrlManager::resetPresetDictionary(
            router_->presetDict(), ns::Dictionary::of({
                                       {"tolvmivra", ns::Dictionary::of({
                                                         {"browser", leaf("Browser")},
                                                         {"userinfo", leaf("UserInfo")},
                                                         {"Capital", leaf("Capital")},
                                                         {"a", ns::Dictionary::of({{"b", leaf("AB")}})},
                                                         {"onlycreate", ns::Dictionary::of({{"create", str("X")}})},
                                                         {"ignored", str("not a node")},
                                                     })},
                                       {"tolvmivrasso", ns::Dictionary::of({{"x", leaf("Sso")}})},
                                       {"http", ns::Dictionary::of({{"h", leaf("Web")}})},
                                   }));
    }
    void TearDown() override { LZOpenUrlManager::resetSharedManagerForTesting(); }

    std::optional<std::string> createKeyFor(const std::string& link, bool native = false) const {
        // With native set, web links are looked up as they are instead of being wrapped in the
        // browser link.
        const ns::Ref<LZOpenUrlData> entry = router_->checkPresetDataByString(link, native);
        return entry ? entry->createKey() : std::nullopt;
    }

    host::Host host_;
    ns::Ref<LZOpenUrlManager> router_;
};

TEST_F(LZOpenUrlPresetTest, NormalisesLinksStepByStep) {
    struct Case {
        std::string link;
        bool keepNative;
        std::optional<std::string> normalised;
    };
    const std::vector<Case> cases = {
        {"tolvmivra://userinfo/uid=12", false, "tolvmivra://userinfo/?uid=12"},
        {"tolvmivra://browser/?url=x", false, "tolvmivra://browser/?url=x"},
        {"tolvmivra://a/b=1?x=2", false, "tolvmivra://a/b=1?x=2"},
        {"userinfo?uid=1", false, "tolvmivra://userinfo?uid=1"},
        {"http%3A%2F%2Fh%2Fp", false, "tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp"},
        {"http://h/p", false, "tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp"},
        {"http://h/p", true, "http://h/p"},
        {"HTTP://h/p", false, "HTTP://h/p"},
        {"mivrasso://x", false, "tolvmivrasso://x"},
        {"MivRa://x", false, "tolvMivRa://x"},
        // Web links keep their paths: "=" in a path segment is no query.
        {"http://h/a=b/c", true, "http://h/a=b/c"},
        {"http://h/a=b/c", false, "tolvmivra://browser/?url=http%3A%2F%2Fh%2Fa%3Db%2Fc"},
        {"https://h/a=b", true, "https://h/a=b"},
    };
    for (const Case& c : cases) {
        const ns::Ref<ns::URL> url = ns::URL::withString(c.link);
        ASSERT_TRUE(url) << c.link;
        const ns::Ref<ns::URL> valid = LZUniversalOpenUrlManager::getValidUrl(url, c.keepNative);
        EXPECT_EQ(valid ? std::optional(valid->absoluteString()) : std::nullopt, c.normalised) << c.link;
    }
    // A null URL gives null, not a link.
    EXPECT_FALSE(LZUniversalOpenUrlManager::getValidUrl({}, false));
}

TEST_F(LZOpenUrlPresetTest, LooksUpLowerCasedSchemeHostAndPath) {
    struct Case {
        std::string link;
        bool native;
        std::optional<std::string> createKey;
    };
    const std::vector<Case> cases = {
        {"tolvmivra://BROWSER/", false, "Browser"},
        {"tolvmivra://browser", false, "Browser"},
        {"tolvmivra://browser/?url=x#f", false, "Browser"},
        {"TolvMivra://A/b", false, "AB"},
        {"  tolvmivra://userinfo/uid=3\n", false, "UserInfo"},
        {"userinfo?uid=1", false, "UserInfo"},
        {"mivrasso://x", false, "Sso"},
        {"http://h/p", false, "Browser"},
        {"http://h", true, "Web"},
        {"http://h/p", true, std::nullopt},
        {"tolvmivra://a/b/c", false, std::nullopt},
        {"tolvmivra://a", false, std::nullopt},
        {"tolvmivra://capital", false, std::nullopt},
        {"tolvmivra://Capital", false, std::nullopt},
        {"tolvmivra://onlycreate", false, std::nullopt},
        {"tolvmivra://ignored", false, std::nullopt},
        {"tolvmivra://nothing", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(createKeyFor(c.link, c.native), c.createKey) << c.link;

    const ns::Ref<LZOpenUrlData> found = router_->checkPresetDataByString(std::string("TolvMivra://A/b"));
    ASSERT_TRUE(found);
    // The entry's key is the last lowercased path component, b, not the create key.
    EXPECT_EQ(found->key(), "b");
    EXPECT_FALSE(router_->checkPresetDataByString(std::nullopt));
}

TEST_F(LZOpenUrlPresetTest, TellsOwnSchemesCaseSensitively) {
    // Own schemes are compared case-sensitively, so TolvMivra is not one of them. The messaging
    // callback scheme counts as one, and setting another scheme replaces the earlier one rather
    // than adding to it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"tolvmivra://x", true}, {"tolvmivrasso://x", true},         {"mivra://x", true},
        {"mivrasso://x", true},  {"wxb4e7d1a05c83f9e2://pay", true}, {"TolvMivra://x", false},
        {"http://x", false},     {"wxother://pay", false},
    };
    for (const auto& [link, own] : cases)
        EXPECT_EQ(router_->isMivRaSchemeWithUrl(ns::URL::withString(link)), own) << link;

    router_->setMessagingCallbackScheme("wxother");
    EXPECT_TRUE(router_->isMivRaSchemeWithUrl(ns::URL::withString("wxother://pay")));
    EXPECT_FALSE(router_->isMivRaSchemeWithUrl(ns::URL::withString("wxb4e7d1a05c83f9e2://pay")));
    EXPECT_FALSE(router_->isMivRaSchemeWithUrl({}));
}

TEST_F(LZOpenUrlPresetTest, ReadsTheQueryAsADictionary) {
    struct Case {
        std::string link;
        std::optional<std::vector<std::pair<std::string, std::string>>> entries;
    };
    // Keys are lowercased, "+" becomes a space and percent escapes are decoded. A later duplicate
    // key overwrites the earlier one, a part without "=" is dropped, an escape that is not valid
    // UTF-8 stays as written, and a link without a query gives null rather than an empty
    // dictionary.
    const std::vector<Case> cases = {
        {"", std::nullopt},
        {"tolvmivra://a", std::nullopt},
        {"tolvmivra://a?X=1&y=a+b&z=%E4%B8%AD", {{{"x", "1"}, {"y", "a b"}, {"z", "中"}}}},
        {"tolvmivra://a?k=1&k=2", {{{"k", "2"}}}},
        {"tolvmivra://a?novalue&k=v", {{{"k", "v"}}}},
        {"tolvmivra://a?k=%FF", {{{"k", "%FF"}}}},
        {"tolvmivra://a?k=", {{{"k", ""}}}},
        // A value holding "=" stays whole.
        {"tolvmivra://browser/?url=http://h/p?a=b", {{{"url", "http://h/p?a=b"}}}},
    };
    for (const Case& c : cases) {
        const ns::Ref<ns::Dictionary> query = LZUniversalOpenUrlManager::dictionaryWithOpenUrlLink(c.link);
        ASSERT_EQ(static_cast<bool>(query), c.entries.has_value()) << c.link;
        if (!query) continue;
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& [key, value] : *query) {
            entries.emplace_back(ns::cast<ns::String>(key)->str(), ns::cast<ns::String>(value)->str());
        }
        EXPECT_EQ(entries, *c.entries) << c.link;
    }
}

TEST_F(LZOpenUrlPresetTest, FindsAParameterInItsSourcesInOrder) {
    // The item serves as each in-app dictionary's createUrlParaDict, the source looked at after
    // the in-app keys.
    const ns::Ref<ns::Dictionary> item = ns::Dictionary::of({{"k", str("item")}, {"n", str("item")}});
    struct Case {
        const char* name;
        ns::Ref<ns::MutableDictionary> inApp;
        ns::Ref<ns::Dictionary> scheme;
        std::optional<std::string> url;
        std::optional<std::string> value;
    };
    // The in-app dictionary beats its createUrlParaDict, and an empty string there does not hide
    // the next source. A number comes back as its text. The scheme dictionary beats the URL's
    // query, whose value is percent-decoded, so v%20w gives "v w". A key found nowhere gives
    // nullopt.
    const std::vector<Case> cases = {
        {"in-app first", ns::MutableDictionary::of({{"k", str("app")}, {"createUrlParaDict", item}}), {}, {}, "app"},
        {"empty does not hide",
         ns::MutableDictionary::of({{"k", str("")}, {"createUrlParaDict", item}}),
         {},
         {},
         "item"},
        {"number as text", ns::MutableDictionary::of({{"k", ns::Number::withInt(7)}}), {}, {}, "7"},
        {"query dictionary", {}, ns::Dictionary::of({{"k", str("scheme")}}), "http://x?k=url", "scheme"},
        {"URL query", {}, {}, "http://x?a=1&k=v%20w", "v w"},
        {"nowhere", ns::MutableDictionary::of({{"other", str("x")}}), {}, "http://x?a=1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LZUniversalOpenUrlManager::paraValueWithKey("k", c.scheme, c.inApp, c.url), c.value) << c.name;
    }
    // An empty key finds nothing, even when the in-app dictionary holds it.
    EXPECT_EQ(LZUniversalOpenUrlManager::paraValueWithKey("", {}, ns::MutableDictionary::of({{"", str("x")}}), {}),
              std::nullopt);
}

TEST_F(LZOpenUrlPresetTest, MakesEntriesFromLeavesAndCopiesOnlyPresetValues) {
    // Eject and invoke given as strings are read as numbers; with invoke 2 the invoke type reads
    // as one-shot. Unknown keys such as other are ignored.
    const LZOpenUrlData entry("e", *ns::Dictionary::of({{"create", str("C")},
                                                        {"eject", str("1")},
                                                        {"response", str("R")},
                                                        {"invoke", str("2")},
                                                        {"other", str("x")}}));
    EXPECT_EQ(entry.key(), "e");
    EXPECT_EQ(entry.createKey(), "C");
    EXPECT_EQ(entry.responseUIKey(), "R");
    EXPECT_EQ(entry.ejectViewType(), 1);
    EXPECT_EQ(entry.invokeAllowed(), 2);
    EXPECT_EQ(entry.invokeType(), LZOpenUrlInvokeTypeOneShot);
    // An invoke value that is not a number gives 0.
    EXPECT_EQ(LZOpenUrlData("e", *ns::Dictionary::of({{"create", str("C")}, {"eject", str("0")}, {"invoke", str("x")}}))
                  .invokeAllowed(),
              0);

    // setValuesFromPresetData copies the create key, key, eject type and invoke type from the
    // preset, but keeps the entry's own invokeAllowed and url: the preset's invoke 3 does not
    // replace the entry's 1.
    const ns::Ref<LZOpenUrlData> preset = ns::make<LZOpenUrlData>("e", *leaf("C", 3));
    preset->setInvokeType(2);
    const ns::Ref<LZOpenUrlData> data = ns::make<LZOpenUrlData>();
    data->setInvokeAllowed(1);
    data->setUrl("tolvmivra://mine");
    data->setValuesFromPresetData(preset);
    EXPECT_EQ(data->createKey(), "C");
    EXPECT_EQ(data->key(), "e");
    EXPECT_EQ(data->ejectViewType(), 1);
    EXPECT_EQ(data->invokeType(), 2);
    EXPECT_EQ(data->invokeAllowed(), 1);
    EXPECT_EQ(data->url(), "tolvmivra://mine");
}

// The table read from the bundle maps appstore and messagecenter links but no web link. Every key
// at every depth must be lowercase, and no leaf may carry a response UI key; the walk keeps its
// own stack of dictionaries still to visit.
TEST_F(LZOpenUrlPresetTest, TheBundledTableRoutesOnlyLinksThatNeedNoScreen) {
    router_->resetPresetDictionaryFromFile();
    EXPECT_EQ(createKeyFor("tolvmivra://appstore?appid=12"), "LZOpenUrlStoreKitContext");
    EXPECT_EQ(createKeyFor("tolvmivra://messagecenter"), "LZOpenUrlMessageCenterContext");
    EXPECT_EQ(createKeyFor("http://h/p"), std::nullopt);
    std::vector<ns::Ref<ns::Dictionary>> nodes{router_->presetDict()};
    while (!nodes.empty()) {
        const ns::Ref<ns::Dictionary> node = nodes.back();
        nodes.pop_back();
        for (const auto& [key, value] : *node) {
            const std::string& name = ns::cast<ns::String>(key)->str();
            EXPECT_EQ(name, ns::lowercaseString(name));
            if (const ns::Ref<ns::Dictionary> inner = ns::cast<ns::Dictionary>(value)) nodes.push_back(inner);
            if (const ns::Ref<LZOpenUrlData> entry = ns::cast<LZOpenUrlData>(value)) {
                EXPECT_FALSE(entry->responseUIKey()) << name;
            }
        }
    }

    // Read again from the tests folder, the table ends up with no entries: the table read before
    // is not kept.
    ns::Bundle::setMainResourcePath(testsupport::sourcePath("tests/navigation"));
    router_->resetPresetDictionaryFromFile();
    EXPECT_EQ(router_->presetDict()->count(), 0u);
}

}  // namespace
