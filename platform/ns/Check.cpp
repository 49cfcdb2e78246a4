#include "platform/ns/Check.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace ns {

// The kernel's thread id is asked every time rather than cached, so that a forked child (death
// tests) still knows its main thread.
// Asked by every view call: the two system calls are made once per thread, not on each call.
bool isMainThread() {
    thread_local const bool isMain = ::gettid() == ::getpid();
    return isMain;
}

namespace detail {

// Written straight to standard error, unbuffered: the log may be what broke.
void checkFailed(const char* condition, const char* file, int line) noexcept {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace detail
}  // namespace ns
