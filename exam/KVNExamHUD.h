#pragma once

// How the exam screens report the outcome of a request in the HUD that showed it running: the
// text with a failure or success icon, shown, then hidden after the delay (at once for 0).

#include <optional>
#include <string>

#include "ui/LZProgressHUD.h"

enum class KVNExamHUDIcon { Failed, Success };

void showExamHUDOutcome(LZProgressHUD& hud, std::optional<std::string> text, KVNExamHUDIcon icon, double hideDelay = 0);
// A new HUD over the view showing that work runs with the text.
ns::Ref<LZProgressHUD> showExamProgressHUD(const ns::Ref<ui::View>& view, const std::string& text);
