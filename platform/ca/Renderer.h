#pragma once

#include <string>

#include "platform/ca/Layer.h"
#include "platform/cg/Context.h"
#include "platform/cg/Image.h"

namespace ca {

// Draws layer trees as they look now: presentation values (running animations applied), contents
// by gravity, backgrounds, rounded corners, borders, shadows, masks and opacity groups. 3D
// transforms are drawn by their projection onto the screen plane.
class Renderer {
public:
    // Draws the layer at its frame into a context whose user space is top-left-origin points.
    static void render(Layer& layer, cg::Context& context);
    // The layer alone, its frame's top-left at the image's origin; empty for an empty frame.
    static ns::Ref<cg::Image> renderImage(Layer& layer, double scale);
    static bool writePNG(Layer& layer, double scale, const std::string& path);
};

}  // namespace ca
