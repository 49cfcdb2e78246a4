/*
 * Covers hashing of strings, data and files, the stopwatch, file helpers, location masking,
 * request debug logging and the node tree. Tests that change global state undo it at the end; that
 * state is the clock, the application home directory, the user defaults or the log threshold.
 * Temporary paths include the process id, so concurrent processes use separate files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/Hash.h"
#include "foundation/LZLocationManager.h"
#include "foundation/LZMutableNode.h"
#include "foundation/MMStopwatch.h"
#include "foundation/Utilities.h"
#include "platform/ns/Clock.h"
#include "platform/ns/Log.h"
#include "platform/ns/Number.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"

namespace {

namespace fs = std::filesystem;

TEST(Hash, DigestsAndKeyedDigests) {
    EXPECT_EQ(Hash::md5WithString("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // md5WithString and md5WithData agree when given the same bytes.
    EXPECT_EQ(Hash::md5WithString("abc"), Hash::md5WithData(*ns::Data::fromString("abc")));
    struct Case {
        std::uint32_t algorithm;
        std::size_t digits;
    };
    // Each algorithm gives a fixed number of hex digits, two per digest byte, so 40 digits means
    // 20 bytes. Algorithm 6 has no mapping and yields null.
    const Case cases[] = {{0, 40}, {1, 32}, {2, 64}, {3, 96}, {4, 128}, {5, 56}};
    for (const Case& c : cases)
        EXPECT_EQ(Hash::hmacWithAlgo(c.algorithm, "data", "key")->size(), c.digits) << c.algorithm;
    EXPECT_EQ(Hash::hmacWithAlgo(2, "The quick brown fox jumps over the lazy dog", "key"),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
    EXPECT_FALSE(Hash::hmacWithAlgo(6, "data", "key"));
}

TEST(Hash, Files) {
    fs::path empty = fs::temp_directory_path() / ("lz-hash-" + std::to_string(::getpid()));
    { std::ofstream(empty.string()); }
    EXPECT_EQ(Hash::fileSHA1HashCreateWithPath(empty.string()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    { std::ofstream(empty.string()) << "abc"; }
    // The second argument, 1 or 0, gives the same digest for this file.
    EXPECT_EQ(Hash::fileMD5HashCreateWithPath(empty.string(), 1), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hash::fileMD5HashCreateWithPath(empty.string(), 0), "900150983cd24fb0d6963f7d28e17f72");
    fs::remove(empty);
    // Once the file is removed, hashing it yields null.
    EXPECT_FALSE(Hash::fileSHA1HashCreateWithPath(empty.string()));
}

TEST(Stopwatch, RunsAndPrints) {
    // The manual clock moves only when advanced, so the elapsed time is exact.
    auto clock = std::make_shared<ns::ManualClock>(1000);
    ns::Clock::install(clock);
    ns::log::Capture capture;
    MMStopwatch::stop(std::string("never"));
    EXPECT_TRUE(capture.contains("No stopwatch named [never] found"));
    MMStopwatch::start(std::string("load"));
    // 3725.5 seconds is 1 hour, 2 minutes and 5.5 seconds, printed as 1:2:5.500000, which is
    // 3725500 in milliseconds. print marks a running watch, and stop does not.
    clock->advanceSeconds(3725.5);
    MMStopwatch::print(std::string("load"));
    EXPECT_TRUE(capture.contains("Stopwatch: [load] runtime: [1:2:5.500000] (running)"));
    MMStopwatch::stop(std::string("load"));
    EXPECT_TRUE(capture.contains("Stopwatch: [load] runtime: [1:2:5.500000]"));
    auto item = MMStopwatch::sharedInstance()->get(std::string("load"));
    EXPECT_DOUBLE_EQ(item->runtimeMills(), 3725500);
    EXPECT_NE(item->fullDescription().find("\truntime:\t[1:2:5.500000]\n"), std::string::npos);
    EXPECT_EQ(MMStopwatch::randomName().size(), 20u);
    // A fresh item that never started reports zero runtime.
    EXPECT_EQ(ns::make<MMStopwatchItem>()->runtime(), 0);
    ns::Clock::install(nullptr);
}

TEST(Utilities, FileOperations) {
    fs::path home = fs::temp_directory_path() / ("lz-utilities-" + std::to_string(::getpid()));
    fs::create_directories(home);
    ns::setApplicationHomeDirectory(home.string());
    // Both paths are built from the configured home directory.
    EXPECT_EQ(Utilities::libraryPath(), home.string() + "/Library");
    EXPECT_EQ(Utilities::documentsPath(), home.string() + "/Documents");

    std::string folder = (home / "a/b/c").string();
    // Creating a folder that already exists still succeeds, but a path that is a file fails.
    EXPECT_TRUE(Utilities::createDictionary(folder));
    EXPECT_TRUE(Utilities::createDictionary(folder));
    std::string file = (home / "file.txt").string();
    { std::ofstream(file) << "0123456789"; }
    EXPECT_FALSE(Utilities::createDictionary(file));
    EXPECT_FALSE(Utilities::existItemAtPath(std::string()));
    EXPECT_TRUE(Utilities::existItemAtPath(file));

    // Overwrite true replaces an existing target, while false fails on one. An empty source fails
    // either way.
    EXPECT_TRUE(Utilities::copyItemAtPath(file, (home / "copy.txt").string(), true));
    EXPECT_FALSE(Utilities::copyItemAtPath(file, (home / "copy.txt").string(), false));
    EXPECT_TRUE(Utilities::copyItemAtPath(file, (home / "copy.txt").string(), true));
    EXPECT_FALSE(Utilities::copyItemAtPath("", (home / "x").string(), true));

    struct Case {
        std::uint64_t offset, length;
        std::string expected;
    };
    // Length 0 reads to the end, so 2,0 gives 23456789. A length past the end is cut short, so
    // 7,50 gives 789. An offset at the end gives empty data.
    const Case cases[] = {{2, 3, "234"}, {2, 0, "23456789"}, {7, 50, "789"}, {0, 10, "0123456789"}, {10, 1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Utilities::dataOfFile(file, c.offset, c.length)->view(), c.expected) << c.offset << "+" << c.length;
    }
    // A missing file yields null, not empty data.
    EXPECT_FALSE(Utilities::dataOfFile((home / "missing").string(), 0, 1));
    EXPECT_TRUE(Utilities::removeItemAtPath(file));
    EXPECT_FALSE(Utilities::removeItemAtPath(std::nullopt));
    EXPECT_EQ(Utilities::wm(), "Qadix");
    // The mask is seven characters and has the same value on every call.
    EXPECT_EQ(Utilities::antispamMaskI().size(), 7u);
    EXPECT_EQ(Utilities::antispamMaskI(), Utilities::antispamMaskI());
    ns::setApplicationHomeDirectory(std::nullopt);
    fs::remove_all(home);
}

TEST(Utilities, LocationDataUsesTheConfiguredMask) {
    fs::path home = fs::temp_directory_path() / ("lz-locationdata-" + std::to_string(::getpid()));
    fs::create_directories(home);
    ns::setApplicationHomeDirectory(home.string());
    // Starts from empty defaults so that no mask left by another test is present.
    ns::UserDefaults::resetStandardUserDefaults();
    auto manager = LZLocationManager::sharedManager();
    manager->markAsFinishedWithLocation(
        ns::make<cl::Location>(cl::LocationCoordinate2D{31.5, 121.25}, 10, ns::Date::now()));
    EXPECT_FALSE(Utilities::locationData());  // no mask configured
    // With mask 5, the result gives longitude first, then latitude, joined by an underscore.
    ns::UserDefaults::standardUserDefaults()->setInteger(5, kLocationDataMaskKey);
    // 121.250000 -> 121^5 . 250000^5 ; 31.500000 -> 31^5 . 500000^5
    EXPECT_EQ(Utilities::locationData(), "124.250005_26.500005");
    ns::UserDefaults::resetStandardUserDefaults();
    ns::setApplicationHomeDirectory(std::nullopt);
    fs::remove_all(home);
}

// The stub puts a secret in the URL query, an auth header, the body, a cookie and the response.
// Each secret contains SECRET, so a single count finds any leak.
class FakeRequest : public DebuggableRequest {
public:
    std::string url() const override { return "http://h/login?user=me&token=SECRET1&password=SECRET2"; }
    std::string requestMethod() const override { return "POST"; }
    ns::Ref<ns::Dictionary> requestHeaders() const override {
        return ns::Dictionary::of({{"Authorization", ns::str("Bearer SECRET3")}, {"Accept", ns::str("text/json")}});
    }
    ns::Ref<ns::Data> postData() const override { return ns::Data::fromString("password=SECRET4"); }
    ns::Ref<ns::Error> error() const override { return {}; }
    int responseStatusCode() const override { return 200; }
    std::string responseStatusMessage() const override { return "OK"; }
    ns::Ref<ns::Dictionary> responseHeaders() const override {
        return ns::Dictionary::of({{"Set-Cookie", ns::str("SECRET5")}});
    }
    std::optional<std::string> responseString() const override { return std::string(R"({"token":"SECRET6"})"); }
};

TEST(Utilities, DebugRequestKeepsSecretsOutOfTheLog) {
    // Lowers the threshold so debug lines reach the capture, then restores Info afterward.
    ns::log::setThreshold(ns::log::Level::Debug);
    ns::log::Capture capture;
    FakeRequest request;
    Utilities::debug_request(&request);
    Utilities::debug_request(nullptr);
    ns::log::setThreshold(ns::log::Level::Info);
    // The token and password values become <hidden>, while user keeps its value.
    EXPECT_TRUE(capture.contains("request url = http://h/login?user=me&token=<hidden>&password=<hidden>"));
    EXPECT_TRUE(capture.contains("Accept: text/json"));
    EXPECT_TRUE(capture.contains("request succeed! code = 200, message = OK"));
    EXPECT_TRUE(capture.contains("Debug Request End"));
    EXPECT_EQ(capture.count("SECRET"), 0u);
}

TEST(MutableNode, Tree) {
    auto root = ns::make<LZMutableNode>();
    // A node built with a parent and a key registers under that key. A second node with the same
    // key replaces the first.
    auto first = ns::make<LZMutableNode>(root, ns::str("one"), std::string("k"));
    auto second = ns::make<LZMutableNode>(root, ns::str("two"), std::string("k"));
    EXPECT_EQ(root->subNodes().size(), 1u);
    EXPECT_EQ(root->subNodeForKey(std::string("k")).get(), second.get());
    EXPECT_EQ(second->parentNode().get(), root.get());
    root->addSubNode(ns::make<LZMutableNode>());  // no key: ignored
    EXPECT_EQ(root->subNodes().size(), 1u);
    // removeNode detaches the child from root but leaves the child's parent pointer set.
    root->removeNode(second);
    EXPECT_FALSE(root->subNodeForKey(std::string("k")));
    EXPECT_EQ(second->parentNode().get(), root.get());
    second->releaseObject();
    EXPECT_FALSE(second->object());
    // The child does not keep its parent alive: once root's last reference goes, parentNode
    // reports null.
    root.reset();
    EXPECT_FALSE(second->parentNode());
}

}  // namespace
