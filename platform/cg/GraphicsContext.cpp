/*
 * Keeps a per-thread stack of drawing contexts. Each entry holds either a context or a maker that
 * runs the first time currentContext() asks for it. Image-context entries are marked, so
 * imageFromCurrentImageContext and endImageContext act only on them.
 */
#include "platform/cg/GraphicsContext.h"

#include <utility>
#include <vector>

namespace cg {

namespace {

struct Entry {
    ns::Ref<Context> context;
    bool imageContext = false;
    // Set until an on-demand context is made.
    std::function<ns::Ref<Context>()> make;
};

std::vector<Entry>& stack() {
    thread_local std::vector<Entry> contexts;
    return contexts;
}

}  // namespace

void pushContext(ns::Ref<Context> context) {
    stack().push_back({std::move(context), false});
}

void pushContextOnDemand(std::function<ns::Ref<Context>()> make) {
    stack().push_back({nullptr, false, std::move(make)});
}

ns::Ref<Context> popContext() {
    if (stack().empty()) return {};
    ns::Ref<Context> context = std::move(stack().back().context);
    stack().pop_back();
    return context;
}

ns::Ref<Context> currentContext() {
    if (stack().empty()) return {};
    // Works by index rather than by a reference, because the maker may push onto this vector and
    // move its storage.
    const std::size_t top = stack().size() - 1;
    if (stack()[top].make) {
        // Taken first: a maker that asks for the current context must not make it twice.
        auto make = std::exchange(stack()[top].make, nullptr);
        auto made = make();
        // An empty result stays empty: the maker is gone, so it is not tried again.
        stack()[top].context = std::move(made);
    }
    return stack()[top].context;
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
    // Does nothing when the top entry is not an image context, so a context pushed some other way
    // stays in place.
    if (!stack().empty() && stack().back().imageContext) stack().pop_back();
}

}  // namespace cg
