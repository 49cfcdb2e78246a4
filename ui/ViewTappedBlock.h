#pragma once

// Running a block when a view is tapped, double-tapped or tapped with two fingers. Each kind has
// one recognizer and one block per view: giving a kind a new block replaces the old one, so one
// tap runs one block once. A single tap waits for the double tap to fail, and a two-finger tap
// keeps a single tap from firing.

#include <functional>

#include "platform/ui/View.h"

using ViewTappedBlock = std::function<void()>;

void whenTapped(ui::View& view, ViewTappedBlock block);
void whenDoubleTapped(ui::View& view, ViewTappedBlock block);
void whenTwoFingerTapped(ui::View& view, ViewTappedBlock block);
