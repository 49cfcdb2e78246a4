#pragma once

// An open file with a current offset. Reads and writes at the offset and moves it on; failures
// answer false or empty data instead of raising.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ns/Data.h"
#include "platform/ns/Object.h"

namespace ns {

class FileHandle : public Object {
    NS_OBJECT_NAMED(FileHandle, "NSFileHandle", Object)
public:
    // Each answers empty when the file does not exist or cannot be opened that way; none of them
    // creates or truncates the file.
    static Ref<FileHandle> fileHandleForReadingAtPath(const std::string& path);
    static Ref<FileHandle> fileHandleForWritingAtPath(const std::string& path);
    static Ref<FileHandle> fileHandleForUpdatingAtPath(const std::string& path);

    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() override;

    // Up to `length` bytes; fewer at the end of the file, none past it or on failure.
    Ref<Data> readDataOfLength(std::size_t length);
    Ref<Data> readDataToEndOfFile();
    bool writeData(std::string_view bytes);
    bool writeData(const Data& data) { return writeData(data.view()); }

    std::uint64_t offsetInFile() const;
    bool seekToFileOffset(std::uint64_t offset);
    // Answers the new offset, the file's size.
    std::uint64_t seekToEndOfFile();
    // Cuts or extends the file to `offset` and moves there.
    bool truncateFileAtOffset(std::uint64_t offset);
    bool synchronizeFile();
    // Later calls on a closed handle fail.
    void closeFile();

private:
    int fd_;
};

// Writes every byte to the descriptor, going on after short and interrupted writes; false (with
// errno set) when a write fails.
bool writeAll(int fd, std::string_view bytes);

}  // namespace ns
