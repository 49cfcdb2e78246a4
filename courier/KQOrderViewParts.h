#pragma once

// What the order screens' views share: clear labels in a font and a skin colour, the skin's line
// images stretched from their centre, and the width and way their texts are measured in.

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The width an order row's text is measured in: the main screen's width less 68.
double orderRowTextWidth();
// The height of the text wrapped in the width, at most 1000, in the system font of the size.
double orderTextHeight(const std::string& text, double fontSize, double width);

// A label with a clear background in the system font of the size and the skin colour.
ns::Ref<ui::Label> orderLabel(double fontSize, const char* colorKey);
// The skin image stretched from its centre in an image view sized to it.
ns::Ref<ui::ImageView> orderLineView(const char* imageName);
