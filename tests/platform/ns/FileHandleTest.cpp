/*
 * Exercises ns::FileHandle on a temporary ten-byte file "0123456789". A reading handle keeps an
 * offset that reads advance and seeks move. A writing handle overwrites in place and fails once
 * closed. An updating handle truncates, writes and reads back. All three factories give an empty
 * result for a path that does not exist.
 */
#include "platform/ns/FileHandle.h"

#include <gtest/gtest.h>

#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using ns::FileHandle;

TEST(FileHandleTest, ReadsInChunksFromAnOffset) {
    TemporaryFolder tmp;
    std::string path = tmp.write("f", "0123456789");
    auto handle = FileHandle::fileHandleForReadingAtPath(path);
    ASSERT_TRUE(handle);
    // A read of 3 bytes from offset 0 returns "012" and leaves the offset at 3.
    EXPECT_EQ(handle->readDataOfLength(3)->view(), "012");
    EXPECT_EQ(handle->offsetInFile(), 3u);
    ASSERT_TRUE(handle->seekToFileOffset(7));
    // Asking for 100 bytes at offset 7 returns only the 3 that are left, and the next read at end
    // of file returns empty data instead of failing.
    EXPECT_EQ(handle->readDataOfLength(100)->view(), "789");
    EXPECT_EQ(handle->readDataOfLength(1)->length(), 0u);
    handle->seekToFileOffset(4);
    EXPECT_EQ(handle->readDataToEndOfFile()->view(), "456789");
    // seekToEndOfFile returns the new offset, which is the file's length of 10.
    EXPECT_EQ(handle->seekToEndOfFile(), 10u);
    EXPECT_FALSE(handle->writeData(std::string_view("x"))) << "opened for reading only";
}

TEST(FileHandleTest, WritesTruncatesAndUpdates) {
    TemporaryFolder tmp;
    std::string path = tmp.write("f", "0123456789");

    auto writer = FileHandle::fileHandleForWritingAtPath(path);
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->writeData(std::string_view("ab")));  // overwrites in place, keeps the rest
    writer->seekToEndOfFile();
    EXPECT_TRUE(writer->writeData(std::string_view("!")));
    writer->closeFile();
    // "ab" replaced "01" at offset 0, and "!" landed at offset 10 after the seek to the end.
    EXPECT_EQ(tmp.read("f"), "ab23456789!");
    EXPECT_FALSE(writer->writeData(std::string_view("late"))) << "closed";

    auto updater = FileHandle::fileHandleForUpdatingAtPath(path);
    ASSERT_TRUE(updater);
    // Truncating to 4 keeps "ab23" and moves the offset to 4, so the following write appends "XY".
    ASSERT_TRUE(updater->truncateFileAtOffset(4));
    EXPECT_EQ(updater->offsetInFile(), 4u);
    EXPECT_TRUE(updater->writeData(std::string_view("XY")));
    updater->seekToFileOffset(0);
    EXPECT_EQ(updater->readDataToEndOfFile()->view(), "ab23XY");
    EXPECT_TRUE(updater->synchronizeFile());
}

TEST(FileHandleTest, OpeningAMissingFileGivesNothing) {
    TemporaryFolder tmp;
    EXPECT_FALSE(FileHandle::fileHandleForReadingAtPath(tmp / "missing"));
    EXPECT_FALSE(FileHandle::fileHandleForWritingAtPath(tmp / "missing"));
    EXPECT_FALSE(FileHandle::fileHandleForUpdatingAtPath(tmp / "missing"));
}

}  // namespace
