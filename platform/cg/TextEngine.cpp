/*
 * Holds the engine a test installs, guarded by a mutex; `current()` answers `pango()` while none
 * is installed, including after an empty install.
 */
#include "platform/cg/TextEngine.h"

#include <atomic>
#include <mutex>

namespace cg {

namespace {

std::mutex installedMutex;
std::shared_ptr<TextEngine> installed;

}  // namespace

TextEngine& TextEngine::current() {
    std::lock_guard lock(installedMutex);
    return installed ? *installed : pango();
}

void TextEngine::install(std::shared_ptr<TextEngine> engine) {
    std::lock_guard lock(installedMutex);
    installed = std::move(engine);
}

}  // namespace cg
