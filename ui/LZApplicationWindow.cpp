/*
 * Keeps one process-wide, replaceable callback that yields the application window; until a
 * non-empty source is set, reading returns an empty window reference.
 */
#include "ui/LZApplicationWindow.h"

namespace {

LZApplicationWindowSource& windowSource() {
    static LZApplicationWindowSource* const source = new LZApplicationWindowSource;  // lives as long as the process
    return *source;
}

}  // namespace

ns::Ref<ui::Window> applicationDelegateWindow() {
    const LZApplicationWindowSource& source = windowSource();
    return source ? source() : ns::Ref<ui::Window>();
}

void setApplicationDelegateWindowSource(LZApplicationWindowSource source) {
    windowSource() = std::move(source);
}
