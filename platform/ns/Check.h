#pragma once

// Checks that stay on in every build. A broken invariant ends the process at once, naming the
// condition, file and line, rather than letting it run on with state nobody can reason about.
//
//   NS_CHECK(index < count_);
//   NS_CHECK(!queue->isCurrent() && "sync onto a queue from its own block would never return");
//   NS_ASSERT_MAIN_THREAD();   // views, layout, display and controllers live on the main thread

namespace ns {

// True on the process's main thread (the one main() runs on).
bool isMainThread();

namespace detail {
[[noreturn]] void checkFailed(const char* condition, const char* file, int line) noexcept;
}  // namespace detail

}  // namespace ns

#define NS_CHECK(condition) \
    (static_cast<bool>(condition) ? void(0) : ::ns::detail::checkFailed(#condition, __FILE__, __LINE__))

#define NS_ASSERT_MAIN_THREAD() \
    (::ns::isMainThread() ? void(0) : ::ns::detail::checkFailed("called on the main thread", __FILE__, __LINE__))
