#pragma once

// Typed reads of colours. Kept apart from the other reads so that only code that reads colours
// (the UI layers) depends on the toolkit's colour class.

#include <cstddef>
#include <string_view>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ui/Color.h"

// A colour (or a subclass) itself, else the default.
inline ns::Ref<ui::Color> typeCastColor(const ns::Id& value, const ns::Ref<ui::Color>& defaultValue) {
    auto color = ns::cast<ui::Color>(value);
    return color ? color : defaultValue;
}

inline ns::Ref<ui::Color> lz_colorForKey(DictionaryReceiver dict, std::string_view key,
                                         const ns::Ref<ui::Color>& defaultValue) {
    return typeCastColor(lz_objectForKey(dict, key), defaultValue);
}

// The short form's default is white.
inline ns::Ref<ui::Color> lz_colorForKey(DictionaryReceiver dict, std::string_view key) {
    return typeCastColor(lz_objectForKey(dict, key), ui::Color::whiteColor());
}

inline ns::Ref<ui::Color> lz_colorAtIndex(ArrayReceiver array, std::size_t index,
                                          const ns::Ref<ui::Color>& defaultValue) {
    return typeCastColor(lz_safeObjectAtIndex(array, index), defaultValue);
}

inline ns::Ref<ui::Color> lz_colorAtIndex(ArrayReceiver array, std::size_t index) {
    return typeCastColor(lz_safeObjectAtIndex(array, index), ui::Color::whiteColor());
}
