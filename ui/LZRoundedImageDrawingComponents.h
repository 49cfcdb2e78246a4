#pragma once

#include <optional>
#include <vector>

#include "platform/cg/Gradient.h"
#include "platform/cg/Path.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

// Everything a rounded image view's drawing reads, taken on the main thread as a drawing starts,
// so that a drawing on a background queue never touches the view.
class LZRoundedImageDrawingComponents final : public ns::Object {
    NS_OBJECT(LZRoundedImageDrawingComponents, ns::Object)
public:
    LZRoundedImageDrawingComponents() = default;

    ns::Ref<ui::Image> image;
    ns::Ref<ui::Color> fillColor;
    std::optional<cg::Gradient> gradient;
    ns::Ref<ui::Color> maskColor;
    // Only when the corners are shown.
    std::optional<cg::Path> roundPath;
    double borderWidth = 0;
    cg::Color borderColor = cg::Color::rgba(0, 0, 0, 0.5);
    std::optional<cg::Path> borderPath;
    ui::ContentMode contentMode = ui::ContentMode::ScaleToFill;
    double screenScale = 1;
};
