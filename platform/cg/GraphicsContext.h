#pragma once

#include <functional>

#include "platform/cg/Context.h"
#include "platform/cg/UIImage.h"

namespace cg {

// Each thread has its own stack of current contexts.
void pushContext(ns::Ref<Context> context);
// Pushes a context that is made only when currentContext() is first asked for it, so that drawing
// which turns out to draw nothing costs no bitmap.
void pushContextOnDemand(std::function<ns::Ref<Context>()> make);
// Answers the context it pops: empty when an on-demand context was never asked for.
ns::Ref<Context> popContext();
ns::Ref<Context> currentContext();

// Pushes a new image context of the size in points; a scale of 0 or less means 1.
void beginImageContext(Size size, bool opaque, double scale);
// The current image context's picture at its scale; empty when the current context is not an image context.
ns::Ref<ui::Image> imageFromCurrentImageContext();
// Pops the image context pushed by beginImageContext.
void endImageContext();

}  // namespace cg
