#pragma once

// The skinned backgrounds of toolbars (the UIToolbar(Background) category).

#include <cstdint>

#include "platform/ui/Toolbar.h"

// Marks a toolbar that draws the translucent background.
inline constexpr std::int64_t kTranslucentToolbarTag = 1999;

// The tab bar's background, stretched across the width, as this toolbar's background image.
void useCustomBackgroundImage(ui::Toolbar& toolbar);
// The translucent background, no tint, and the mark.
void useBlackTranslucentBackgroundImage(ui::Toolbar& toolbar);
// The drawing of every toolbar of the application (installed by installApplicationChrome).
void drawToolbarBackground(ui::Toolbar& toolbar, const cg::Rect& rect);
