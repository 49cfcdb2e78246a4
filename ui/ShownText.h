#pragma once

// What a HUD or an alert shows of a text that came from elsewhere (a reply, a scanned code): its
// first kMostShownCharacters characters, and "…" in place of the rest. Laying out a text of
// megabytes would hold the main thread for seconds, and nobody reads past a screenful.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kMostShownCharacters = 1000;

// Cut at a character, never inside one; a text within the bound is kept whole.
std::string shownPartOfText(std::string_view text);
std::optional<std::string> shownPartOfText(const std::optional<std::string>& text);
