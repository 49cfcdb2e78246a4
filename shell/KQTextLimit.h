#pragma once

// Input limits by weight (lzt_asciiCount): whole characters come off, never half of a character
// that takes two UTF-16 units, and a cut weighs no more of a text than what it keeps and the one
// character that passes the limit, so that a paste of any length costs no more than what is kept.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/StringUtils.h"
#include "platform/ns/Range.h"
#include "platform/ui/TextField.h"

// How a cut weighs one character: lzt_characterWeight, unless a check counts what is weighed.
using KQCharacterWeight = std::int32_t (*)(char32_t);

// The text less its last character; the empty text stays empty.
std::string textWithoutLastCharacter(std::string_view text);
// The longest start of the text, in whole characters, whose weight is at most `limit`.
std::string textCutToWeight(std::string_view text, std::int32_t limit, KQCharacterWeight weigh = lzt_characterWeight);

// A change to a field with a weight limit, cut to fit: the text with the replacement cut to its
// longest start that keeps the weight within the limit (none of it when the rest of the text
// already weighs more), and the insertion point just after what was kept of it.
struct KQLimitedEdit {
    std::string text;
    std::size_t insertionPoint = 0;
};
// Nothing when the change fits as it is (a deletion always does); otherwise the change cut to fit.
std::optional<KQLimitedEdit> editWithinWeight(std::string_view text, ns::Range range, std::string_view replacement,
                                              std::int32_t limit, KQCharacterWeight weigh = lzt_characterWeight);

// The field (a text field or a text view) takes the cut change; setting its text tells nobody.
template <class Field>
void takeLimitedEdit(Field& field, const KQLimitedEdit& edit) {
    field.setText(edit.text);
    field.setInsertionPoint(edit.insertionPoint);
}

// A typing limit as a should-change question answers it: YES when the change fits; otherwise the
// field takes the change cut to fit, and the answer is NO.
template <class Field>
bool changeWithinWeight(Field& field, ui::TextRange range, const std::string& replacement, std::int32_t limit) {
    const auto edit = editWithinWeight(field.text(), {range.location, range.length}, replacement, limit);
    if (edit) takeLimitedEdit(field, *edit);
    return !edit;
}
