/*
 * Checks the attachment file helpers against real files in a temporary folder: folder creation,
 * ranged reads, MD5 digests, recursive listings with case-insensitive extension matching, and the
 * documents and library paths. A temporary home is installed once for the suite, because those
 * directory paths are resolved once per process. Each test gets its own TemporaryFolder.
 */
#include "attachments/FileManagerFileExist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "attachments/DirectoryPaths.h"
#include "attachments/LZFileCrypto.h"
#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

class FileManagerFileExistTest : public testing::Test {
protected:
    // The directory paths are looked up once per process, so the home is set once too.
    static void SetUpTestSuite() { home = new TemporaryHome(); }
    static void TearDownTestSuite() { delete home; }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline TemporaryHome* home = nullptr;
    TemporaryFolder folder;
    ns::Ref<ns::FileManager> files = ns::FileManager::defaultManager();
};

// Renders the data as text, with <nil> for a null result, so a failed read differs from empty
// content.
std::string text(const ns::Ref<ns::Data>& data) {
    return data ? std::string(data->view()) : std::string("<nil>");
}

// Missing parents are made, an existing folder is accepted, and a plain file in the way is
// replaced by a directory. An unusable path fails and fills the error.
TEST_F(FileManagerFileExistTest, BuildFolderPathMakesMissingParentsAndReplacesAFile) {
    EXPECT_TRUE(buildFolderPath(*files, folder / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c"));
    EXPECT_TRUE(buildFolderPath(*files, folder / "a/b"));

    folder.write("plain", "a file in the way");
    EXPECT_TRUE(buildFolderPath(*files, folder / "plain"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "plain"));

    ns::Ref<ns::Error> error;
    EXPECT_FALSE(buildFolderPath(*files, "/proc/lz-no-such/folder", &error));
    EXPECT_TRUE(error);
}

TEST_F(FileManagerFileExistTest, DataOfFileReadsTheRangeOrTheRestOfTheFile) {
    const std::string path = folder.write("digits", "0123456789");
    struct Case {
        std::uint64_t offset, length;
        std::string expected;
    };
    // Length 0 reads to the end of the file. A length past the end is cut short, so 6+5 reads four
    // bytes. Offset 10 on the 10-byte file gives empty data, not null.
    const std::vector<Case> cases = {
        {0, 0, "0123456789"}, {4, 0, "456789"}, {2, 3, "234"}, {6, 4, "6789"}, {6, 5, "6789"}, {10, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
        EXPECT_EQ(text(dataOfFile(path, c.offset, c.length)), c.expected);
    }
    // Only a missing file gives null.
    EXPECT_FALSE(dataOfFile(folder / "missing", 0, 0));
}

TEST_F(FileManagerFileExistTest, FileMD5DigestsTheWholeContentAndNilForAMissingFile) {
    EXPECT_EQ(LZFileCrypto::fileMD5(folder.write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(LZFileCrypto::fileMD5(folder.write("abc", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    // Longer than one read: every piece counts, in order.
    EXPECT_EQ(LZFileCrypto::fileMD5(folder.write("long", std::string(1000000, 'a'))),
              "7707d6ae4e027c70eea2a935c2296f21");
    // An empty file still gets a digest; only a missing file gives null.
    EXPECT_FALSE(LZFileCrypto::fileMD5(folder / "missing"));
}

TEST_F(FileManagerFileExistTest, ListingsWalkDeeplyAndMatchExtensionsIgnoringCase) {
    folder.write("top.PNG", "");
    folder.write("notes.txt", "");
    folder.write("sub/inner.png", "");
    folder.write("sub/deeper/last.png", "");
    // A directory named album.png: filesInFolder lists only files, as sorted relative paths. The
    // extension match returns full paths, includes that directory, and matches top.PNG regardless
    // of case.
    std::filesystem::create_directories(folder / "album.png");

    EXPECT_EQ(filesInFolder(folder.path()),
              (std::vector<std::string>{"notes.txt", "sub/deeper/last.png", "sub/inner.png", "top.PNG"}));
    EXPECT_EQ(pathsForItemsMatchingExtension("png", folder.path()),
              (std::vector<std::string>{folder / "album.png", folder / "sub/deeper/last.png", folder / "sub/inner.png",
                                        folder / "top.PNG"}));
    EXPECT_TRUE(pathsForItemsMatchingExtension("gif", folder.path()).empty());
    EXPECT_EQ(pathForItemNamed("notes.txt", folder.path()), folder / "notes.txt");
    EXPECT_FALSE(pathForItemNamed("absent.txt", folder.path()));
}

TEST_F(FileManagerFileExistTest, DocumentsHelpersLookInTheUsersDocuments) {
    // Documents and Library resolve under the temporary home. The document lookups walk into
    // subfolders and match extensions regardless of case.
    EXPECT_EQ(documentsDirectoryPath(), home->path() + "/Documents");
    EXPECT_EQ(libraryDirectoryPath(), home->path() + "/Library");
    home->write("Documents/letters/a.pdf", "");
    home->write("Documents/b.PDF", "");
    EXPECT_EQ(pathForDocumentNamed("b.PDF"), home->path() + "/Documents/b.PDF");
    EXPECT_FALSE(pathForDocumentNamed("c.pdf"));
    EXPECT_EQ(pathsForDocumentsMatchingExtension("pdf"),
              (std::vector<std::string>{home->path() + "/Documents/b.PDF", home->path() + "/Documents/letters/a.pdf"}));
}

}  // namespace
