// The attachments' folder ("Library/Attachments"), or the home's "Library" above it, replaced by a
// link into a folder anyone may write that holds an old file and a fresh one: an attachment
// downloaded or moved in lies in the real home, the clearing removes nothing of the link's target,
// and the link is moved aside and logged.

#include "attachments/LZFileManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Log.h"
#include "tests/platform/ns/HomeLinks.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using homelinks::LinkCase;
using homelinks::LinkedHome;
using homelinks::Planted;

// Counts the attachments it is told are there.
class LinkedAttachmentWaiter : public ns::Object, public LZFileManagerDelegate {
public:
    void fileManagerDidFinishWithFile(LZFileManager&, const std::string&, const std::string&) override { ++finished; }
    void fileManagerDidFailWithKey(LZFileManager&, const std::string&, const ns::Ref<ns::Error>&) override { ++failed; }
    int finished = 0, failed = 0;
};

std::string writtenAttachmentSource(const LinkedHome& linked, const std::string& name) {
    const auto source = linked.home() / name;
    std::ofstream(source, std::ios::binary) << "moved in";
    return source.string();
}

TEST(LZFileManagerLinks, DownloadsMovesAndTheClearingKeepToTheRealFolder) {
    const LinkCase cases[] = {
        {"Library/Attachments", Planted::BeforeLaunch, ""},
        {"Library/Attachments", Planted::WhileRunning, ""},
        {"Library", Planted::WhileRunning, "Attachments"},
    };
    testsupport::TestServer server;
    server.route("GET", "/attachment", testsupport::Reply::text("downloaded"));
    for (const LinkCase& c : cases) {
        LinkedHome linked(c.link, c.planted, c.held);
        SCOPED_TRACE(linked.description());
        ns::log::Capture log;
        ns::Ref<LZFileManager> manager;
        linked.launch([&] { manager = ns::make<LZFileManager>(); });

        const auto waiter = ns::make<LinkedAttachmentWaiter>();
        manager->downloadWithURL(server.url("/attachment"), "downloaded.pdf", waiter);
        ASSERT_TRUE(ns::RunLoop::main()->runUntil([&] { return waiter->finished + waiter->failed > 0; }, 20s));
        EXPECT_EQ(waiter->finished, 1);
        EXPECT_TRUE(manager->moveFileAtPath(writtenAttachmentSource(linked, "incoming"), "moved.pdf"));
        linked.expectInRealHome("Library/Attachments/downloaded.pdf");
        linked.expectInRealHome("Library/Attachments/moved.pdf");
        // Asked again, each is found where it was kept.
        manager->downloadWithFileID("id", "moved.pdf", waiter);
        manager->downloadWithURL(server.url("/attachment"), "downloaded.pdf", waiter);
        EXPECT_EQ(waiter->finished, 3);
        manager->clearCache();
        std::error_code error;
        EXPECT_TRUE(std::filesystem::is_empty(linked.home() / "Library/Attachments", error));
        linked.expectLeftAlone(log);
    }
}

// The folder swapped for the link and back again, over and over, while attachments are moved in:
// each lands in a folder of the home, never in the link's target.
TEST(LZFileManagerLinks, ALinkFlippedInAndOutWhileAttachmentsMoveInGetsNoneOfThem) {
    LinkedHome linked("Library/Attachments", Planted::WhileRunning);
    const auto manager = ns::make<LZFileManager>();
    constexpr int kFlippedMoves = 500;
    {
        const homelinks::FlippingLink flipping(linked.place(), linked.elsewhere());
        for (int i = 0; i < kFlippedMoves; ++i) {
            manager->moveFileAtPath(writtenAttachmentSource(linked, "incoming"), "moved-" + std::to_string(i));
        }
        EXPECT_GT(flipping.planted(), 0);
    }
    linked.expectTargetUntouched();
    EXPECT_GT(homelinks::regularFilesBelow(linked.home() / "Library"), 1u) << "writes landed in the home";
}

}  // namespace
