/*
 * Tests writing a file atomically or in place and reading it back, including permissions, error
 * codes for missing paths, and the reader's refusal of non-regular files and of files over its
 * limit. Errors come back through an optional pointer to an Error reference.
 */
#include "platform/ns/DataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <algorithm>

#include "platform/ns/FileErrors.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

// Lists a folder's entry names in sorted order, used to show that no temporary file or partial
// output remains.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFileTest, WritesAndReadsBackBothWays) {
    TemporaryFolder tmp;
    std::string binary("a\0b\xff", 4);
    for (bool atomically : {true, false}) {
        SCOPED_TRACE(atomically);
        std::string path = tmp / (atomically ? "atomic" : "plain");
        // Older, longer content shows that the new write replaces the whole file instead of
        // leaving its tail; the binary text holds a NUL and a high byte.
        tmp.write(atomically ? "atomic" : "plain", "an older and longer content");
        ASSERT_TRUE(ns::writeToFile(binary, path, atomically));
        auto data = ns::dataWithContentsOfFile(path);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->view(), binary);
    }
    EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"atomic", "plain"})) << "no temporary file left";
}

TEST(DataFileTest, AtomicWriteAppliesPermissions) {
    TemporaryFolder tmp;
    std::string path = tmp / "secret";
    // The last two arguments are the error pointer and the mode given to the written file.
    ASSERT_TRUE(ns::writeToFile(std::string_view("s"), path, true, nullptr, 0600));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(DataFileTest, ReportsFailures) {
    TemporaryFolder tmp;
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(ns::writeToFile(std::string_view("x"), tmp / "missing/f", true, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::FileNoSuchFileError);
    // A failed write into a missing folder leaves nothing behind.
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{});

    error.reset();
    EXPECT_FALSE(ns::dataWithContentsOfFile(tmp / "missing", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::FileReadNoSuchFileError);

    error.reset();
    EXPECT_FALSE(ns::dataWithContentsOfFile(tmp.path(), &error)) << "a folder is not a file";
    EXPECT_TRUE(error);
}

TEST(DataFileTest, ReadsOnlyRegularFilesAndNoFurtherThanTheLimit) {
    TemporaryFolder tmp;
    std::string fifo = tmp / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", tmp / "zero");
    tmp.write("ten", "0123456789");
    std::filesystem::create_symlink(tmp / "ten", tmp / "link-to-ten");
    struct Case {
        const char* name;
        std::size_t limit;
        std::int64_t code;  // 0: read
    };
    // A FIFO and a link to /dev/zero get the unknown-error code. A ten-byte file passes a limit of
    // exactly ten but not nine, and a symbolic link to a regular file is followed.
    const Case cases[] = {
        {"fifo", 100, ns::FileReadUnknownError},  // once blocked for ever
        {"zero", 100, ns::FileReadUnknownError},  // once grew without end
        {"ten", 9, ns::FileReadTooLargeError},   {"ten", 10, 0}, {"link-to-ten", 10, 0},
    };
    for (const auto& c : cases) {
        ns::Ref<ns::Error> error;
        auto data = ns::dataWithContentsOfFile(tmp / c.name, &error, c.limit);
        EXPECT_EQ(error ? error->code() : 0, c.code) << c.name << " " << c.limit;
        EXPECT_EQ(static_cast<bool>(data), c.code == 0) << c.name;
        if (data) {
            EXPECT_EQ(data->view(), "0123456789");
        }
    }
}

}  // namespace
