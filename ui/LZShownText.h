#pragma once

// What a HUD, an alert or a row shows of a text that may come from a service: a text of any size
// would be laid out and drawn whole on the main thread, so a longer one is cut.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The most characters (UTF-16 units) shown.
inline constexpr std::size_t LZShownTextLimit = 500;

// The text as it is when it fits; else its first `limit` characters, cut between characters,
// and "…". Malformed UTF-8 is kept as it is.
std::string shownText(std::string_view text, std::size_t limit = LZShownTextLimit);

// The same of a text that may be missing, which stays missing.
std::optional<std::string> shownOptionalText(const std::optional<std::string>& text,
                                             std::size_t limit = LZShownTextLimit);
