#pragma once

// A folder of the application home replaced by a link into a folder anyone may write, as another
// user could leave it, and what the tests of the home's folders check then: what the application
// keeps lies in the real home, the link's target is left as it was (its files and its mode), and
// the link is moved aside and logged. The platform's folders (HomeLinksTest) and the caches of the
// layers above (the image caches', the attachments') are tested through it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "tests/platform/ns/FolderEntries.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace homelinks {

// When the link is put in place: before the home is first laid out (left by an earlier run or by
// someone else), or while the application runs, after its folders were made.
enum class Planted { BeforeLaunch, WhileRunning };

// One case of a table of links: the folder a link stands in place of, when it is planted, and
// where below the link's target its old and fresh files lie ("" for the target itself).
struct LinkCase {
    const char* link;
    Planted planted;
    const char* held;
};

// What a folder holds, entry by entry: each one's kind, mode, modification time and, for a file, its
// bytes; so that a file removed, added, rewritten or made another's mode shows as a difference.
using Snapshot = std::map<std::filesystem::path, std::string>;

inline Snapshot snapshotOf(const std::filesystem::path& folder) {
    Snapshot taken;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0) continue;
        std::string state = std::to_string(info.st_mode) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                            std::to_string(info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(entry.path(), std::ios::binary);
            state += " " + std::string(std::istreambuf_iterator<char>(in), {});
        }
        taken[std::filesystem::relative(entry.path(), folder)] = std::move(state);
    }
    return taken;
}

// What changed from one snapshot to the other: "added", "removed" or "changed" and the entry, the
// number of changes at the end when there are more than a few.
inline std::string changesBetween(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> changes;
    for (const auto& [entry, state] : after) {
        const auto found = before.find(entry);
        if (found == before.end()) {
            changes.push_back("added " + entry.string());
        } else if (found->second != state) {
            changes.push_back("changed " + entry.string());
        }
    }
    for (const auto& [entry, state] : before) {
        if (!after.contains(entry)) changes.push_back("removed " + entry.string());
    }
    std::string said;
    for (std::size_t i = 0; i < changes.size() && i < 5; ++i) said += (i ? ", " : "") + changes[i];
    if (changes.size() > 5) said += ", ... (" + std::to_string(changes.size()) + " changes)";
    return said;
}

// How many files lie below the folder (links not followed).
inline std::size_t regularFilesBelow(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink()) ++count;
    }
    return count;
}

// A fresh application home and, beside it, a folder anyone may write (0777) holding an old file
// (last read and changed thirty days ago, past every cache's age) and a fresh one, both in `held`
// within it: where the folder the link replaces would hold them, so that a clean-up reaching
// through the link finds them. The link goes from `link` (relative to the home) to that folder.
class LinkedHome {
public:
    LinkedHome(std::string link, Planted planted, const std::string& held = "")
        : link_(std::move(link)), planted_(planted) {
        namespace fs = std::filesystem;
        fs::create_directories(home());
        const fs::path files = held.empty() ? elsewhere() : elsewhere() / held;
        fs::create_directories(files);
        std::ofstream(files / "old", std::ios::binary) << "someone else's old file";
        std::ofstream(files / "fresh", std::ios::binary) << "someone else's fresh file";
        const auto monthAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 30);
        const timespec old{std::chrono::system_clock::to_time_t(monthAgo), 0};
        const timespec times[2] = {old, old};
        EXPECT_EQ(::utimensat(AT_FDCWD, (files / "old").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        EXPECT_EQ(::chmod(elsewhere().c_str(), 0777), 0);
        before_ = snapshotOf(elsewhere());
        ns::setApplicationHomeDirectory(home().string());
    }
    ~LinkedHome() { ns::setApplicationHomeDirectory(std::nullopt); }
    LinkedHome(const LinkedHome&) = delete;
    LinkedHome& operator=(const LinkedHome&) = delete;

    std::filesystem::path home() const { return std::filesystem::path(root_.path()) / "home"; }
    std::filesystem::path elsewhere() const { return std::filesystem::path(root_.path()) / "elsewhere"; }
    std::filesystem::path place() const { return home() / link_; }
    std::string description() const {
        return link_ + (planted_ == Planted::BeforeLaunch ? ", before launch" : ", while running");
    }

    // Plants the link before `start` (what makes the application's folders) or after it, in place
    // of the folder it made, as the case says.
    void launch(const std::function<void()>& start) {
        if (planted_ == Planted::BeforeLaunch) plant();
        start();
        if (planted_ == Planted::WhileRunning) plant();
    }

    // The file or folder `kept` (relative to the home) is there, reached through no link.
    void expectInRealHome(const std::string& kept) const {
        namespace fs = std::filesystem;
        EXPECT_TRUE(fs::exists(home() / kept)) << kept;
        std::error_code error;
        EXPECT_EQ(fs::canonical(home() / kept, error), fs::canonical(home()) / kept)
            << kept << ": reached through no link";
    }

    // The link's target holds what it held, as it was, and keeps its mode; the link was moved
    // aside, once, and logged; a folder of the owner's stands in its place.
    void expectLeftAlone(const ns::log::Capture& log) const {
        expectTargetUntouched();
        EXPECT_EQ(foldertest::linksMovedAsideFrom(place()).size(), 1u) << "the link is moved aside";
        EXPECT_TRUE(log.contains("a link, not a folder of its own")) << testing::PrintToString(log.messages());
        EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(place())));
        EXPECT_EQ(foldertest::permissionsOf(place()), 0700u) << "a folder of the owner's";
    }

    // The link's target holds what it held, as it was, and keeps its mode.
    void expectTargetUntouched() const {
        EXPECT_EQ(changesBetween(before_, snapshotOf(elsewhere())), "")
            << "the link's target is neither written nor cleaned";
        EXPECT_EQ(foldertest::permissionsOf(elsewhere()), 0777u) << "the link's target keeps its mode";
    }

private:
    // Whatever the application made at the place gives way to the link.
    void plant() const {
        namespace fs = std::filesystem;
        fs::remove_all(place());
        fs::create_directories(place().parent_path());
        fs::create_directory_symlink(elsewhere(), place());
    }

    TemporaryFolder root_;
    std::string link_;
    Planted planted_;
    Snapshot before_;
};

// Puts a link to `target` in place of the folder at `place` and takes it out again, over and over,
// on a thread of its own, for as long as it lives: each time, the folder standing there (the
// application's, or one it has made afresh) is moved aside under a name of its own first. It is
// made once the link has been put in place the first time.
class FlippingLink {
public:
    FlippingLink(std::filesystem::path place, std::filesystem::path target)
        : place_((std::filesystem::create_directories(place.parent_path()), std::move(place))),
          target_(std::move(target)),
          thread_([this] { flip(); }) {
        while (planted_ == 0) std::this_thread::yield();
    }
    ~FlippingLink() {
        stop_ = true;
        thread_.join();
    }
    FlippingLink(const FlippingLink&) = delete;
    FlippingLink& operator=(const FlippingLink&) = delete;

    // How many times the link was put in place.
    int planted() const { return planted_; }

private:
    void flip() {
        namespace fs = std::filesystem;
        for (int n = 0; !stop_; ++n) {
            std::error_code ignored;
            fs::rename(place_, place_.string() + ".flipped-" + std::to_string(n), ignored);
            fs::create_directory_symlink(target_, place_, ignored);
            if (!ignored) ++planted_;
            std::this_thread::yield();
            if (fs::is_symlink(fs::symlink_status(place_, ignored))) fs::remove(place_, ignored);
        }
    }

    std::filesystem::path place_, target_;
    std::atomic<bool> stop_{false};
    std::atomic<int> planted_{0};
    std::thread thread_;
};

}  // namespace homelinks
