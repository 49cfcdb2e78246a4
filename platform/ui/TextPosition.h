#pragma once

// Positions in UTF-8 text as the editing keys count them: in UTF-16 units from the start (a
// character outside the basic plane is two), always between whole characters.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

// UTF-16 length of UTF-8 text.
std::size_t utf16Length(std::string_view text);
// The byte offset of a position (the end of the text for one past it).
std::size_t byteOffsetOfUnits(std::string_view text, std::size_t units);
// The positions of the character boundaries just before and just after a position, which stay
// put at the start and at the end.
std::size_t characterStartBefore(std::string_view text, std::size_t units);
std::size_t characterEndAfter(std::string_view text, std::size_t units);
// The position of `text` whose place, as `placeOf` gives it, lies nearest `x` (the first of two
// as near): where a click or a move up or down puts the insertion point on a line.
std::size_t positionNearest(std::string_view text, double x, const std::function<double(std::size_t)>& placeOf);

}  // namespace ui
