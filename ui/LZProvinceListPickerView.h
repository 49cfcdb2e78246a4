#pragma once

// The region picker: every turn of a wheel records the chosen province, city and district as one
// "code" (the codes joined by "-") and one "name" (the names joined by blanks). A city without
// districts, or a wheel past its list, leaves that part out of both.

#include "ui/LZListPickerView.h"

class LZProvinceListPickerView final : public LZListPickerView {
    NS_OBJECT(LZProvinceListPickerView, LZListPickerView)
public:
    using LZListPickerView::LZListPickerView;

    void pickerViewDidSelectRow(ui::PickerView& picker, std::int64_t row, std::int64_t component) override;
};
