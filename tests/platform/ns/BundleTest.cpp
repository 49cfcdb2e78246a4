/*
 * Tests how the main bundle finds resource files and builds its info dictionary from built-in
 * defaults, configured defaults and an Info.plist in the resource folder. The fixture points the
 * resource folder at a temporary directory and restores the global settings afterwards. It has to,
 * because setMainResourcePath, setDefaultInfoDictionary and the LZ_RESOURCES_DIR variable are
 * process-wide and each test calls mainBundle after changing them.
 */
#include "platform/ns/Bundle.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ns/Log.h"

#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using ns::Bundle;

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("LZ_RESOURCES_DIR");
        Bundle::setMainResourcePath(resources_.path());
    }
    void TearDown() override {
        // Clearing both settings sends the next test back to the environment variable and the
        // built-in defaults.
        Bundle::setMainResourcePath(std::nullopt);
        Bundle::setDefaultInfoDictionary({});
        ::unsetenv("LZ_RESOURCES_DIR");
    }
    TemporaryFolder resources_;
};

TEST_F(BundleTest, FindsResourcesByNameTypeAndFolder) {
    resources_.write("config.plist", "");
    resources_.write("city.txt", "");
    resources_.write("README", "");
    resources_.write("sounds/tap.wav", "");
    auto bundle = Bundle::mainBundle();

    struct Case {
        const char* name;
        const char* type;
        const char* directory;
        std::optional<std::string> expected;
    };
    // A type matches with or without its leading dot, and a name may carry its own extension when
    // the type is empty. A file in a subfolder is found only when that folder is named, and an
    // empty name finds nothing.
    const std::vector<Case> cases = {
        {"city", "txt", "", resources_ / "city.txt"},
        {"config", ".plist", "", resources_ / "config.plist"},
        {"config.plist", "", "", resources_ / "config.plist"},
        {"README", "", "", resources_ / "README"},
        {"tap", "wav", "sounds", resources_ / "sounds/tap.wav"},
        {"tap", "wav", "", std::nullopt},
        {"city", "dat", "", std::nullopt},
        {"", "txt", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "." + c.type + " in " + c.directory);
        EXPECT_EQ(bundle->pathForResource(c.name, c.type, c.directory), c.expected);
    }
    EXPECT_EQ(bundle->resourcePath(), resources_.path());
}

TEST_F(BundleTest, InfoDictionaryHasDefaultsThatConfigurationReplaces) {
    auto info = Bundle::mainBundle()->infoDictionary();
    for (const char* key : {ns::kBundleExecutableKey, ns::kBundleIdentifierKey, ns::kBundleVersionKey}) {
        auto value = ns::cast<ns::String>(info->objectForKey(key));
        ASSERT_TRUE(value) << key;
        EXPECT_FALSE(value->str().empty()) << key;
    }

    // Only the listed keys are replaced, and the executable key keeps its built-in value, as
    // checked below.
    Bundle::setDefaultInfoDictionary(ns::Dictionary::of({
        {ns::kBundleIdentifierKey, ns::str("com.example.exam")},
        {ns::kBundleVersionKey, ns::str("2.3.1")},
    }));
    auto bundle = Bundle::mainBundle();
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.exam");
    EXPECT_EQ(ns::cast<ns::String>(bundle->objectForInfoDictionaryKey(ns::kBundleVersionKey))->str(), "2.3.1");
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey(ns::kBundleExecutableKey)) << "defaults not replaced stay";
}

TEST_F(BundleTest, InfoPlistInTheResourcesWinsOverConfiguredDefaults) {
    resources_.write("Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.example.frenchexam</string>
  <key>CFBundleVersion</key><string>4.1.0</string>
</dict></plist>)");
    // Keys present in Info.plist win over these defaults, while keys it lacks, here the
    // executable, still come from them.
    Bundle::setDefaultInfoDictionary(
        ns::Dictionary::of({{ns::kBundleVersionKey, ns::str("0.1")}, {ns::kBundleExecutableKey, ns::str("Qadix")}}));
    auto bundle = Bundle::mainBundle();
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.frenchexam");
    EXPECT_EQ(ns::cast<ns::String>(bundle->objectForInfoDictionaryKey(ns::kBundleVersionKey))->str(), "4.1.0");
    EXPECT_EQ(ns::cast<ns::String>(bundle->objectForInfoDictionaryKey(ns::kBundleExecutableKey))->str(), "Qadix");

    // A truncated plist is not used: the version falls back to the configured 0.1, and the log
    // mentions Info.plist.
    resources_.write("Info.plist", "<plist version=\"1.0\"><dict><key>CFBundleVersion</key>");
    Bundle::setMainResourcePath(resources_.path());
    ns::log::Capture log;
    bundle = Bundle::mainBundle();
    EXPECT_EQ(ns::cast<ns::String>(bundle->objectForInfoDictionaryKey(ns::kBundleVersionKey))->str(), "0.1");
    EXPECT_TRUE(log.contains("Info.plist"));
}

TEST_F(BundleTest, DisplayNameFallsBackToTheNameThenTheExecutable) {
    struct Case {
        const char* displayName;
        const char* name;
        const char* expected;
    };
    // The display name is used when present and non-empty; otherwise the bundle name, then the
    // executable.
    const std::vector<Case> cases = {
        {"法语考试练习", "Exam", "法语考试练习"},
        {"", "Exam", "Exam"},
        {nullptr, "Exam", "Exam"},
        {nullptr, nullptr, "Qadix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.displayName ? c.displayName : "(none)") + " / " + (c.name ? c.name : "(none)"));
        auto info = ns::make<ns::MutableDictionary>();
        info->setObject(ns::str("Qadix"), ns::kBundleExecutableKey);
        if (c.displayName) info->setObject(ns::str(c.displayName), ns::kBundleDisplayNameKey);
        if (c.name) info->setObject(ns::str(c.name), ns::kBundleNameKey);
        Bundle::setDefaultInfoDictionary(info);
        EXPECT_EQ(Bundle::mainBundle()->displayName(), c.expected);
    }
}

TEST_F(BundleTest, ResourceFolderComesFromTheSettingThenTheEnvironment) {
    ::setenv("LZ_RESOURCES_DIR", "/from/env", 1);
    EXPECT_EQ(Bundle::mainBundle()->resourcePath(), resources_.path());
    Bundle::setMainResourcePath(std::nullopt);
    EXPECT_EQ(Bundle::mainBundle()->resourcePath(), "/from/env");
}

}  // namespace
