/*
 * Exercises the shared attachment manager inside a temporary home, against a local test server. It
 * checks that keys map to files under Library/Attachments and that cached keys are answered inside
 * the call. It checks that askers of one URL share a single request, and that refused or broken
 * replies fail and leave no file behind. Moves and clearing act on the cache folder. Recorders
 * append delegate callbacks as Events to one list owned by the fixture, and each test runs the
 * main run loop until enough events have arrived.
 */
#include "attachments/LZFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "attachments/DirectoryPaths.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

// One delegate callback as heard; received, total and progress are filled only for progress
// events, and onMain is taken at the moment of the call.
struct Event {
    std::string who;
    std::string what;  // "finish", "fail" or "progress"
    std::string key;
    std::string path;
    ns::Ref<ns::Error> error;
    double received = 0, total = 0, progress = 0;
    bool onMain = false;
};

// Appends what it hears, under its name, to a list shared with other recorders.
class Recorder : public ns::Object, public LZFileManagerDelegate {
public:
    // The recorder keeps a reference to the fixture's list, so it must not outlive the test that
    // made it; several recorders writing to one list give a single ordering of all askers' news.
    Recorder(std::string name, std::vector<Event>& events, bool wantsProgress = false)
        : name_(std::move(name)), events_(events), wantsProgress_(wantsProgress) {}

    void fileManagerDidFinishWithFile(LZFileManager&, const std::string& path, const std::string& key) override {
        events_.push_back({name_, "finish", key, path, {}, 0, 0, 0, ns::Thread::isMainThread()});
    }
    void fileManagerDidFailWithKey(LZFileManager&, const std::string& key, const ns::Ref<ns::Error>& error) override {
        events_.push_back({name_, "fail", key, "", error, 0, 0, 0, ns::Thread::isMainThread()});
    }
    void fileManagerDidUpdateDownloadProgressForKey(LZFileManager&, const std::string& key, double received,
                                                    double total, double progress) override {
        events_.push_back({name_, "progress", key, "", {}, received, total, progress, ns::Thread::isMainThread()});
    }
    // Only a recorder made with wantsProgress returns true here; the redirect test shows a
    // recorder answering false hears no progress at all.
    bool respondsToDidUpdateDownloadProgress() const override { return wantsProgress_; }

private:
    std::string name_;
    std::vector<Event>& events_;
    bool wantsProgress_;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file yields an empty string, so a comparison fails
    // instead of throwing.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Because the manager is the process-wide shared instance, files cached by one test would
// otherwise answer the next; SetUp clears the cache first.
class LZFileManagerTest : public testing::Test {
protected:
    // The store and the directory paths are made once per process, so the home is too.
    static void SetUpTestSuite() { home = new TemporaryHome(); }
    static void TearDownTestSuite() { delete home; }
    // Clearing before each test means every key starts absent, so a finish can only come from this
    // test's download or move.
    void SetUp() override { manager->clearCache(); }

    ns::Ref<Recorder> recorder(const std::string& name, bool wantsProgress = false) {
        return ns::make<Recorder>(name, events, wantsProgress);
    }
    std::size_t countOf(const std::string& what) const {
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.what == what; }));
    }
    bool waitFor(const std::string& what, std::size_t count) {
        // Runs the main loop until at least count events of that kind are recorded; false after 20
        // seconds without them.
        return ns::RunLoop::main()->runUntil([&] { return countOf(what) >= count; }, 20s);
    }
    void settle(std::chrono::milliseconds time = 500ms) {
        // The predicate is never true, so the loop always runs the full time, letting any late or
        // unexpected callback arrive before the test counts events.
        ns::RunLoop::main()->runUntil([] { return false; }, time);
    }
    // value() throws on a refused key, so this is only used with plain file names.
    std::string keyPath(const std::string& key) const { return manager->cachePathForKey(key).value(); }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    // Downloads wait outside the cache folder; none may be left there once a download has ended.
    static bool noDownloadLeftBehind() {
        // Any entry at all in the temporary directory, even one unrelated to a download, makes
        // this false.
        for (const auto& entry : std::filesystem::directory_iterator(ns::TemporaryDirectory())) {
            (void)entry;
            return false;
        }
        return true;
    }

    static inline TemporaryHome* home = nullptr;
    // Every test gets the same shared manager; only the server and the event list are fresh per
    // test.
    ns::Ref<LZFileManager> manager = LZFileManager::sharedManager();
    TestServer server;
    std::vector<Event> events;
};

TEST_F(LZFileManagerTest, TheCacheFolderIsAttachmentsInTheLibrary) {
    EXPECT_EQ(libraryDirectoryPath(), home->path() + "/Library");
    EXPECT_EQ(manager->diskCachePath(), home->path() + "/Library/Attachments");
    EXPECT_EQ(manager->cachePathForKey("a.pdf"), home->path() + "/Library/Attachments/a.pdf");
}

TEST_F(LZFileManagerTest, ACachedKeyIsServedAtOnceAndAttachmentIdsNeverDownload) {
    std::ofstream(keyPath("cached.pdf")) << "kept";
    auto a = recorder("a");
    // The URL is never routed: had a request gone out it would have been counted, and the test
    // checks below that none did.
    manager->downloadWithURL(server.url("/never"), "cached.pdf", a);
    manager->downloadWithFileID("id-1", "cached.pdf", a);
    manager->downloadWithFileID("id-2", "missing.pdf", a);
    // Four calls but only three events: the call without a file ID adds nothing to the list.
    manager->downloadWithFileID(std::nullopt, "cached.pdf", a);
    // Everything was answered inside the calls.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].what, "finish");
    EXPECT_EQ(events[0].path, keyPath("cached.pdf"));
    EXPECT_EQ(events[1].what, "finish");
    EXPECT_EQ(events[2].what, "fail");
    EXPECT_EQ(events[2].key, "missing.pdf");
    // A missing key asked for by file ID fails with a null error, since nothing was downloaded to
    // fail.
    EXPECT_FALSE(events[2].error);
    settle(200ms);
    // Zero requests proves the cached key was served from disk and neither file ID reached the
    // server.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(LZFileManagerTest, AskersOfOneURLShareOneDownloadAndTheLaterHearsFirst) {
    Reply reply = Reply::text("attachment body");
    reply.contentType = "application/pdf";
    // Held until both have asked.
    reply.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/doc", reply);
    auto first = recorder("first"), second = recorder("second");
    manager->downloadWithURL(server.url("/doc"), "doc.pdf", first);
    manager->downloadWithURL(server.url("/doc"), "doc.pdf", second);
    reply.hold->release();
    ASSERT_TRUE(waitFor("finish", 2));
    EXPECT_EQ(server.requestCount(), 1u);
    // The later asker is told first: second precedes first in the shared list.
    EXPECT_EQ(events[0].who, "second");
    EXPECT_EQ(events[1].who, "first");
    for (const auto& event : events) {
        EXPECT_EQ(event.key, "doc.pdf");
        EXPECT_EQ(event.path, keyPath("doc.pdf"));
        EXPECT_TRUE(event.onMain);
    }
    EXPECT_EQ(readFile(keyPath("doc.pdf")), "attachment body");
    EXPECT_TRUE(noDownloadLeftBehind());
    // Sent as a plain, unsigned GET that asks for the body as it stands.
    auto sent = server.requests().front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_FALSE(sent.header("Authorization"));
    // identity asks the server not to compress, so the stored file is the body byte for byte.
    EXPECT_EQ(sent.header("Accept-Encoding"), "identity");
}

TEST_F(LZFileManagerTest, RefusedRepliesFailWithoutErrorAndLeaveNoFile) {
    struct Case {
        const char* name;
        Reply reply;
    };
    Reply upperJson = Reply::text("{}");
    // Mixed case and a charset parameter still count as JSON, so matching ignores case and
    // parameters.
    upperJson.contentType = "Application/JSON; charset=utf-8";
    const std::vector<Case> cases = {
        {"json", Reply::json("{\"error\":\"gone\"}")},
        {"json-any-case", upperJson},
        {"not-found", Reply::text("no such file", 404)},
        {"server-error", Reply::text("oops", 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const std::string path = std::string("/") + c.name;
        server.route("GET", path, c.reply);
        manager->downloadWithURL(server.url(path), c.name, recorder(c.name));
        ASSERT_TRUE(waitFor("fail", 1));
        EXPECT_EQ(events.size(), 1u);
        // Refusals carry no error object; only a transport failure carries one, as the next test
        // shows.
        EXPECT_FALSE(events[0].error);
        EXPECT_EQ(events[0].key, c.name);
        EXPECT_FALSE(exists(keyPath(c.name)));
        EXPECT_TRUE(noDownloadLeftBehind());
    }
}

TEST_F(LZFileManagerTest, ABrokenDownloadLeavesNothingThatALaterRequestWouldTakeAsComplete) {
    Reply broken = Reply::text(std::string(60000, 'b'));
    // The server sends 10000 of the 60000 bytes and then drops the connection.
    broken.dropAfter = 10000;
    server.route("GET", "/big", broken);
    manager->downloadWithURL(server.url("/big"), "big.bin", recorder("a"));
    ASSERT_TRUE(waitFor("fail", 1));
    ASSERT_TRUE(events[0].error);
    EXPECT_EQ(events[0].error->domain(), ns::kURLErrorDomain);
    EXPECT_FALSE(exists(keyPath("big.bin")));
    EXPECT_TRUE(noDownloadLeftBehind());

    // The next asker downloads again instead of being served the broken part.
    server.route("GET", "/big", Reply::text("whole"));
    manager->downloadWithURL(server.url("/big"), "big.bin", recorder("b"));
    ASSERT_TRUE(waitFor("finish", 1));
    // Two requests, the broken one and this one, show the partial file was not kept as a cache
    // hit.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(readFile(keyPath("big.bin")), "whole");
}

TEST_F(LZFileManagerTest, CancellingOneAskerLeavesTheDownloadToTheOtherAndTheLastStopsIt) {
    // The askers of one download hear of its end in one turn of the main loop: the second asker's
    // news is the sign that the first would have had its own.
    Reply body = Reply::text(std::string(20000, 's'));
    // 20000 bytes in pieces of 2000 gives ten pieces, leaving time to cancel before the download
    // ends.
    body.chunkSize = 2000;
    server.route("GET", "/shared", body);
    auto leaving = recorder("leaving"), staying = recorder("staying");
    manager->downloadWithURL(server.url("/shared"), "shared.bin", leaving);
    manager->downloadWithURL(server.url("/shared"), "shared.bin", staying);
    // Only leaving is cancelled; the shared download continues and finishes for staying alone.
    manager->cancelForDelegate(leaving.get());
    ASSERT_TRUE(waitFor("finish", 1));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].who, "staying");
    EXPECT_EQ(readFile(keyPath("shared.bin")), std::string(20000, 's'));

    // The body's first piece goes out; the rest waits until the download has been cancelled, and
    // then finds the connection closed.
    events.clear();
    Reply held = body;
    held.hold = std::make_shared<sampleservice::ReplyHold>();
    // heldAfter equal to chunkSize lets exactly the first 2000-byte piece out before the hold.
    held.heldAfter = held.chunkSize;
    server.route("GET", "/alone", held);
    auto alone = recorder("alone");
    manager->downloadWithURL(server.url("/alone"), "alone.bin", alone);
    // Two requests in all: the earlier /shared one plus /alone, so /alone has reached the server.
    ASSERT_TRUE(server.waitForRequests(2));
    manager->cancelForDelegate(alone.get());
    // An empty synchronous block on the network queue returns only after work already queued there
    // has run, so the cancellation is handled before the body resumes.
    dispatch::sync(ns::URLConnection::networkThreadQueue(), [] {});
    held.hold->release();
    ASSERT_TRUE(server.waitForHangUp("/alone"));
    // Whatever the connection had read is on the main loop, before this mark.
    bool passed = false;
    // Work posted earlier to the main loop runs before this block, so once passed is true any late
    // callback would already be recorded.
    ns::RunLoop::main()->perform([&passed] { passed = true; });
    ASSERT_TRUE(ns::RunLoop::main()->runUntil([&] { return passed; }, 60s));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(exists(keyPath("alone.bin")));
    EXPECT_TRUE(noDownloadLeftBehind());
    // The URL is free again: a new asker starts a new download.
    manager->downloadWithURL(server.url("/alone"), "alone.bin", recorder("again"));
    ASSERT_TRUE(waitFor("finish", 1));
    // Three requests: /shared, the cancelled /alone, and this new one.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(LZFileManagerTest, KeysThatAreNotPlainFileNamesAreRefused) {
    server.route("GET", "/file", Reply::text("payload"));
    const std::string outside = libraryDirectoryPath() + "/secret";
    std::ofstream(outside) << "not an attachment";
    const std::string moved = home->write("to-move", "x");
    const std::vector<std::string> keys = {
        "", ".", "..", "../secret", "../../escape", "a/b", "/abs", std::string("nul\0x", 5)};
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        events.clear();
        EXPECT_FALSE(manager->cachePathForKey(key));
        EXPECT_FALSE(manager->moveFileAtPath(moved, key));
        manager->downloadWithURL(server.url("/file"), key, recorder("url"));
        manager->downloadWithFileID("id", key, recorder("id"));
        // Both downloads fail inside the calls, one event each, before any request is sent.
        ASSERT_EQ(events.size(), 2u);
        for (const auto& event : events) {
            EXPECT_EQ(event.what, "fail");
            EXPECT_FALSE(event.error);
        }
    }
    settle(300ms);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(exists(moved));
    // "../secret" would resolve from Library/Attachments to Library/secret, the file written
    // above, which stays untouched.
    EXPECT_EQ(readFile(outside), "not an attachment");
    EXPECT_FALSE(exists(libraryDirectoryPath() + "/b"));
    // "../../escape" would resolve from Library/Attachments up to the home itself.
    EXPECT_FALSE(exists(home->path() + "/escape"));
}

TEST_F(LZFileManagerTest, ARedirectedDownloadReportsProgressToThoseWhoAnswerIt) {
    const std::string body(30000, 'p');
    Reply file = Reply::text(body);
    // 30000 bytes in pieces of 5000 gives six pieces, 10 ms apart, so several progress reports can
    // be seen.
    file.chunkSize = 5000;
    file.chunkDelay = 10ms;
    server.route("GET", "/old", Reply::redirect("/new"));
    server.route("GET", "/new", file);
    auto watcher = recorder("watcher", true), quiet = recorder("quiet");
    // Both asks use the redirecting URL, so the two share one download that follows the redirect.
    manager->downloadWithURL(server.url("/old"), "moved.bin", watcher);
    manager->downloadWithURL(server.url("/old"), "moved.bin", quiet);
    ASSERT_TRUE(waitFor("finish", 2));
    std::vector<Event> progress;
    std::copy_if(events.begin(), events.end(), std::back_inserter(progress),
                 [](const Event& e) { return e.what == "progress"; });
    ASSERT_FALSE(progress.empty());
    for (const auto& event : progress) {
        EXPECT_EQ(event.who, "watcher");
        EXPECT_EQ(event.key, "moved.bin");
        EXPECT_EQ(event.total, static_cast<double>(body.size()));
        // For example 15000 received of 30000 gives progress 0.5.
        EXPECT_DOUBLE_EQ(event.progress, event.received / event.total);
    }
    // The last report carries the full 30000 bytes.
    EXPECT_EQ(progress.back().received, static_cast<double>(body.size()));
    EXPECT_EQ(readFile(keyPath("moved.bin")), body);
}

TEST_F(LZFileManagerTest, FilesMoveIntoTheCacheAndClearingEmptiesIt) {
    const std::string source = home->write("incoming.txt", "moved in");
    EXPECT_TRUE(manager->moveFileAtPath(source, "in.txt"));
    EXPECT_EQ(readFile(keyPath("in.txt")), "moved in");
    // A move, not a copy: the source is gone afterwards.
    EXPECT_FALSE(exists(source));
    // A key already taken is not overwritten by a move.
    const std::string other = home->write("other.txt", "other");
    // Refused because in.txt already exists; the first content stays.
    EXPECT_FALSE(manager->moveFileAtPath(other, "in.txt"));
    EXPECT_EQ(readFile(keyPath("in.txt")), "moved in");

    manager->clearCache();
    // Clearing removes the contents but keeps the folder itself.
    EXPECT_TRUE(std::filesystem::is_directory(manager->diskCachePath()));
    EXPECT_TRUE(std::filesystem::is_empty(manager->diskCachePath()));
}

}  // namespace
