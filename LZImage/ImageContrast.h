#pragma once

// Per-channel contrast and brightness (the UIImage(Contrast) category).

#include "platform/cg/UIImage.h"

// The image itself for contrast 1. Otherwise every red, green and blue value v of the
// premultiplied pixels becomes clamp(round((v - 127.5) x contrast) + 128); alpha stays; scale 1.
ns::Ref<ui::Image> imageWithContrast(const ns::Ref<ui::Image>& image, double contrast);
// As above, each value first brightened to min(255, max(0, round(v + v x brightness))); the image
// itself for contrast 1 and brightness 0.
ns::Ref<ui::Image> imageWithContrast(const ns::Ref<ui::Image>& image, double contrast, double brightness);
