#pragma once

// The current account's head image, round and 30 points across, as the left bar item of the
// courier root screens. Tapping it does nothing: no side panel stands behind these screens.

#include "platform/ui/BarButtonItem.h"

// The side of the head image; the send screen's own avatar button has it too.
inline constexpr double kAccountAvatarSide = 30;

// `placeholderName` is the skin image shown until the head image arrives, or without one.
ns::Ref<ui::BarButtonItem> accountAvatarItem(const char* placeholderName);
