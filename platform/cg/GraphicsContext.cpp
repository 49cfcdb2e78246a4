#include "platform/cg/GraphicsContext.h"

#include <vector>

namespace cg {

namespace {

struct Entry {
    ns::Ref<Context> context;
    bool imageContext = false;
};

std::vector<Entry>& stack() {
    thread_local std::vector<Entry> contexts;
    return contexts;
}

}  // namespace

void pushContext(ns::Ref<Context> context) {
    stack().push_back({std::move(context), false});
}

void popContext() {
    if (!stack().empty()) stack().pop_back();
}

ns::Ref<Context> currentContext() {
    return stack().empty() ? ns::Ref<Context>() : stack().back().context;
}

void beginImageContext(Size size, bool opaque, double scale) {
    stack().push_back({Context::createImageContext(size, opaque, scale > 0 ? scale : 1), true});
}

ns::Ref<ui::Image> imageFromCurrentImageContext() {
    if (stack().empty() || !stack().back().imageContext || !stack().back().context) return {};
    const Context& context = *stack().back().context;
    return ui::Image::withCGImage(context.makeImage(), context.scale());
}

void endImageContext() {
    if (!stack().empty() && stack().back().imageContext) stack().pop_back();
}

}  // namespace cg
