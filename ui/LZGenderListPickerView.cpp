/*
 * Lets the list picker handle a turn first. It then reads the turned wheel's array and that row's
 * dictionary from pickerData, and copies the entry's "title" into selectedItem under "gender".
 */
#include "ui/LZGenderListPickerView.h"

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/String.h"

void LZGenderListPickerView::pickerViewDidSelectRow(ui::PickerView& picker, std::int64_t row, std::int64_t component) {
    LZListPickerView::pickerViewDidSelectRow(picker, row, component);
    // Negative indexes stop here, before the casts to size_t would wrap them into huge values.
    if (component < 0 || row < 0) return;
    const ns::Ref<ns::Array> wheel = lz_arrayAtIndex(pickerData().get(), static_cast<std::size_t>(component));
    const ns::Ref<ns::Dictionary> entry = lz_dictAtIndex(wheel.get(), static_cast<std::size_t>(row));
    if (const std::optional<std::string> title = lz_stringForKey(entry.get(), "title")) {
        setSafeObject(*selectedItem(), ns::str(*title), "gender");
    }
}
