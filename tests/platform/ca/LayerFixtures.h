/*
 * Makes a new layer with the given frame and optional background colour. It has no superlayer, so
 * the setters start no animation.
 */
#pragma once

#include <optional>

#include "platform/ca/Layer.h"

namespace layertest {

inline ns::Ref<ca::Layer> layerAt(const cg::Rect& frame, std::optional<cg::Color> background) {
    auto layer = ns::make<ca::Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(background);
    return layer;
}

}  // namespace layertest
