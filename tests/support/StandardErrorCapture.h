/*
 * Points descriptor 2 at an anonymous temporary file and keeps a duplicate of the original;
 * `restore` puts it back once, and `written` reads the file from its start.
 */
#pragma once

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace testsupport {

// What this process, and the processes it starts meanwhile, write to the standard error while the
// capture lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : saved_(::dup(STDERR_FILENO)), file_(std::tmpfile()) {
        // Pending stderr text is flushed so it goes out before the switch.
        std::fflush(stderr);
        if (saved_ < 0 || !file_ || ::dup2(::fileno(file_), STDERR_FILENO) < 0) throw std::runtime_error("no capture");
    }
    ~StandardErrorCapture() {
        restore();
        if (file_) std::fclose(file_);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string written() {
        restore();
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        // Marks the restore done, so the destructor and repeated `written` calls skip it.
        saved_ = -1;
    }

    int saved_;
    std::FILE* file_;
};

}  // namespace testsupport
