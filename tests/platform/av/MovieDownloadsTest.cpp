// The movie downloads' folder with a folder on its way replaced by a link into a folder anyone may
// write: the downloads lie in the real home's caches, the launch's clearing removes nothing of the
// link's target, and the link is moved aside and logged.

#include "platform/av/MovieDownloads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/ns/Log.h"
#include "tests/platform/ns/FolderEntries.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

namespace fs = std::filesystem;

using foldertest::entriesBelow;
using foldertest::linksMovedAsideFrom;
using foldertest::permissionsOf;

// The file and the folders it lies in.
std::set<fs::path> plantedTree(const fs::path& file) {
    std::set<fs::path> tree;
    for (fs::path part = file; !part.empty(); part = part.parent_path()) tree.insert(part);
    return tree;
}

TEST(MovieDownloadsLinks, TheDownloadsLieInTheRealHomeAndTheLinksTargetIsLeftAlone) {
    struct Case {
        const char* link;
        const char* leftover;  // where the target holds a file the clearing would reach through the link
    };
    for (const Case& c : {Case{"Library", "Caches/MovieDownloads/movie-planted"},
                          Case{"Library/Caches", "MovieDownloads/movie-planted"},
                          Case{"Library/Caches/MovieDownloads", "movie-planted"}}) {
        SCOPED_TRACE(c.link);
        TemporaryFolder elsewhere;
        elsewhere.write(c.leftover, "someone else's");
        ASSERT_EQ(::chmod(elsewhere.path().c_str(), 0777), 0);
        TemporaryHome home;
        const fs::path link = home / c.link;
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(elsewhere.path(), link);

        ns::log::Capture log;
        av::removeLeftoverMovieDownloads();
        const std::string folder = av::movieDownloadsFolder();

        const fs::path downloads = fs::path(home.path()) / "Library/Caches/MovieDownloads";
        EXPECT_EQ(folder, downloads.string());
        EXPECT_TRUE(fs::is_directory(downloads));
        EXPECT_EQ(fs::canonical(downloads), fs::canonical(home.path()) / "Library/Caches/MovieDownloads")
            << "reached through no link";
        EXPECT_EQ(permissionsOf(downloads), 0700u);
        EXPECT_EQ(elsewhere.read(c.leftover), "someone else's");
        EXPECT_EQ(entriesBelow(elsewhere.path()), plantedTree(c.leftover)) << "nothing made in the link's target";
        EXPECT_EQ(permissionsOf(elsewhere.path()), 0777u) << "the link's target keeps its mode";
        EXPECT_EQ(linksMovedAsideFrom(link).size(), 1u);
        EXPECT_TRUE(log.contains("a link, not a folder of its own")) << testing::PrintToString(log.messages());
    }
}

// The name GStreamer is handed for a download (movieDownloadTemplate) reaches the folder the walk
// opened, even when a link into a folder anyone may write has been put in place of it, or of a
// folder above it, since: the file is made there, as GStreamer makes it (mkstemp), and removed
// there, as GStreamer removes it (remove by the name), and nothing is made in the link's target.
TEST(MovieDownloadsLinks, TheDownloadsNameReachesTheOpenedFolderWhateverIsPutInItsPlace) {
    struct Case {
        const char* swapped;
        const char* below;  // the downloads' folder, relative to the swapped one
    };
    for (const Case& c : {Case{"Library", "Caches/MovieDownloads"}, Case{"Library/Caches", "MovieDownloads"},
                          Case{"Library/Caches/MovieDownloads", ""}}) {
        SCOPED_TRACE(c.swapped);
        TemporaryHome home;
        const auto downloads = av::openMovieDownloadsFolder();
        ASSERT_TRUE(downloads.isOpen());
        // The target holds the folders a name walked through the home would reach.
        TemporaryFolder elsewhere;
        fs::create_directories(fs::path(elsewhere.path()) / c.below);
        ASSERT_EQ(::chmod(elsewhere.path().c_str(), 0777), 0);
        const auto before = entriesBelow(elsewhere.path());
        const fs::path place = fs::path(home.path()) / c.swapped, walked = place.string() + ".walked";
        fs::rename(place, walked);
        fs::create_directory_symlink(elsewhere.path(), place);

        std::string name = av::movieDownloadTemplate(downloads);
        const int file = ::mkstemp(name.data());
        ASSERT_GE(file, 0) << name;
        EXPECT_EQ(::write(file, "movie", 5), 5);
        ::close(file);
        const fs::path opened = walked / c.below;
        EXPECT_EQ(entriesBelow(opened).size(), 1u) << "the download is made in the folder the walk opened";
        EXPECT_EQ(entriesBelow(elsewhere.path()), before) << "nothing is made in the link's target";
        EXPECT_EQ(::remove(name.c_str()), 0);
        EXPECT_TRUE(entriesBelow(opened).empty()) << "and removed from it";
        EXPECT_EQ(permissionsOf(elsewhere.path()), 0777u);
    }
}

}  // namespace
