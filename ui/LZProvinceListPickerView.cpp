/*
 * Turns the picker's wheels into a region value on the selected item. After the base class handles
 * the turn, it reads the rows of up to three wheels, collects the "Code" and "Name" of the chosen
 * province, city and district, and writes both joined strings to the selected item. A missing key
 * adds an empty string.
 */
#include "ui/LZProvinceListPickerView.h"

#include <string>
#include <vector>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/String.h"

namespace {

// The separator goes only after non-empty text, so {"", "b"} gives "b", while {"a", "", "c"} with
// "-" gives "a--c".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

void LZProvinceListPickerView::pickerViewDidSelectRow(ui::PickerView& picker, std::int64_t row,
                                                      std::int64_t component) {
    LZListPickerView::pickerViewDidSelectRow(picker, row, component);
    const ns::Ref<ns::Array>& provinces = pickerData();
    // With no list, or fewer than two provinces, the item keeps its earlier code and name.
    if (!provinces || provinces->count() < 2) return;

    const std::int64_t province = selectedRowInComponent(0);
    const std::int64_t city = selectedRowInComponent(1);
    const std::int64_t district = selectedRowInComponent(2);
    std::vector<std::string> codes;
    std::vector<std::string> names;
    const auto take = [&](const ns::Ref<ns::Dictionary>& entry) {
        codes.push_back(lz_stringForKey(entry.get(), "Code").value_or(std::string()));
        names.push_back(lz_stringForKey(entry.get(), "Name").value_or(std::string()));
    };
    // A negative province row is read as row 0.
    take(lz_dictAtIndex(provinces.get(), static_cast<std::size_t>(std::max<std::int64_t>(province, 0))));
    const ns::Ref<ns::Array> cities = citiesOfProvince(province);
    // The district part is looked at only when a valid city row was taken, so the parts stay in
    // province, city, district order.
    if (cities && city >= 0 && city < static_cast<std::int64_t>(cities->count())) {
        take(lz_dictAtIndex(cities.get(), static_cast<std::size_t>(city)));
        const ns::Ref<ns::Array> districts = districtsOfCity(province, city);
        if (districts && district >= 0 && district < static_cast<std::int64_t>(districts->count())) {
            take(lz_dictAtIndex(districts.get(), static_cast<std::size_t>(district)));
        }
    }
    // Example: codes "11" and "1101" become "11-1101"; the names are joined by single spaces.
    setSafeObject(*selectedItem(), ns::str(joined(codes, "-")), "code");
    setSafeObject(*selectedItem(), ns::str(joined(names, " ")), "name");
}
