#pragma once

// Drawing the platform's image (the UIImage(Draw) category): into a rectangle the way an image
// view places it for a content mode, as an upright copy, and as a copy with text and pictures
// stamped on it.

#include <string>

#include "platform/cg/Context.h"
#include "platform/geometry/Geometry.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Array.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

// Where the image lands in the rectangle for the content mode. Aspect fit takes the side that
// fills from the image's own shape: a landscape image fills the width, any other the height.
cg::Rect convertRect(const ui::Image& image, const cg::Rect& rect, ui::ContentMode contentMode);
// Into the current context; nothing when there is none.
void drawInRect(const ui::Image& image, const cg::Rect& rect, ui::ContentMode contentMode);
// Aspect fit and aspect fill may spill out of the rectangle; every other mode is clipped to it.
void drawInRect(const ui::Image& image, const cg::Rect& rect, ui::ContentMode contentMode, cg::Context& context);
// An upright copy at scale 1; an image that is upright already comes back itself.
ns::Ref<ui::Image> fixOrientation(const ns::Ref<ui::Image>& image);

// Stamps answer a copy of the image at its scale with the stamps drawn over it.
// One line of text from the position to the image's right edge, truncated at the tail.
ns::Ref<ui::Image> drawText(const ui::Image& image, const std::string& text, const ns::Ref<ui::Font>& font,
                            const ns::Ref<ui::Color>& textColor, const cg::Point& position);
// The logo in its own size.
ns::Ref<ui::Image> drawImageLogo(const ui::Image& image, const ui::Image& logo, const cg::Point& position);
// Each LZImageDrawBatchObject of the array in order; other elements are skipped.
ns::Ref<ui::Image> drawWaterMarkWithBathObjects(const ui::Image& image, const ns::Array& objects);
