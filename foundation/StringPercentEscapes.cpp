/*
 * Escaping first decodes, so escapes already in the text are not escaped a second time; text that
 * fails to decode is escaped as given.
 */
#include "foundation/StringPercentEscapes.h"

#include "foundation/URLUtilities.h"

std::string stringByReplacingPercentEscapesOnce(std::string_view text) {
    return percentDecodedString(text).value_or(std::string(text));
}

std::string stringByAddingPercentEscapesOnce(std::string_view text) {
    return urlPlainEscapedString(stringByReplacingPercentEscapesOnce(text));
}
