#pragma once

// A picker whose data holds one array per wheel of {"title"} entries; a turn records the title of
// the turned wheel's row as "gender".

#include "ui/LZListPickerView.h"

class LZGenderListPickerView final : public LZListPickerView {
    NS_OBJECT(LZGenderListPickerView, LZListPickerView)
public:
    using LZListPickerView::LZListPickerView;

    void pickerViewDidSelectRow(ui::PickerView& picker, std::int64_t row, std::int64_t component) override;
};
