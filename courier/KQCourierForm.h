#pragma once

// The look the courier's address and goods forms share: their font and their row titles.

#include <string>

#include "platform/ns/Object.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

inline constexpr double KQCourierFormRowTitleLeft = 15;

ns::Ref<ui::Font> courierFormFont();

// A row title in the form's title colour, sized to its text, 15 points in from the left of the
// panel it is added to.
ns::Ref<ui::Label> addCourierFormRowTitle(ui::View& panel, const std::string& text);
