#pragma once

// The labels of the exam screens: a clear background, the colour and the system font of the
// size; given a text, the label shows it sized to fit.

#include <optional>
#include <string>

#include "platform/ui/Label.h"

ns::Ref<ui::Label> makeExamLabel(const ns::Ref<ui::Color>& color, double fontSize,
                                 std::optional<std::string> text = std::nullopt);
// White at alpha 0.62, the colour of the secondary figures on the exam's dark panels.
ns::Ref<ui::Color> examDimWhite();
