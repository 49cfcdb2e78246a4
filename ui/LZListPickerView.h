#pragma once

// A bottom sheet of three wheels over a tree of named, coded entries (provinces, their cities,
// the cities' districts), under a toolbar with "取消" and "确定". Each wheel lists the children of
// the row chosen on the wheel before it. The sheet slides up over a dimmed backdrop on the
// application's window and reports the choice, or nil on "取消", to its delegate after it has
// started to slide away. The tree and the result being built outlive the showings.

#include <cstdint>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/WeakProtocol.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/PickerView.h"

class LZListPickerView;

class LZListPickerViewDelegate {
public:
    virtual ~LZListPickerViewDelegate() = default;
    // The picked item, or nil after "取消".
    virtual void listPickFinished(LZListPickerView& picker, const ns::Ref<ns::Dictionary>& items) = 0;
};

class LZListPickerView : public ui::Control, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
    NS_OBJECT(LZListPickerView, ui::Control)
public:
    static constexpr std::int64_t kComponentCount = 3;
    static constexpr double kToolbarHeight = 44;
    // How far the sheet slides: the toolbar and the wheels.
    static constexpr double kSheetHeight = 256;
    static constexpr double kSlideSeconds = 0.3;

    LZListPickerView(const cg::Rect& frame, ns::Ref<ns::Array> pickerData);

    const ns::Ref<ns::Array>& pickerData() const { return pickerData_; }
    ns::Id delegate() const { return delegate_.object(); }
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    // Kept for the owner; the wheels never read it.
    std::int32_t selectedRow() const { return selectedRow_; }
    void setSelectedRow(std::int32_t row) { selectedRow_ = row; }
    const ns::Ref<ns::MutableDictionary>& selectedItem() const { return selectedItem_; }
    void setSelectedItem(ns::Ref<ns::MutableDictionary> item) { selectedItem_ = std::move(item); }
    const cg::Rect& pickerFrame() const { return pickerFrame_; }
    const ns::Ref<ui::PickerView>& thePickerView() const { return thePickerView_; }

    // Slides up over a new dimmed backdrop on the application's window; nothing while shown.
    void showPickerAuto();
    // Slides away and then takes the backdrop off the window; nothing while hidden.
    void hidePicker();
    void hideFinished();
    bool isShowingPicker() const { return tag() != 0; }

    void doneButtonPressed(const ns::Id& sender);
    void cancelButtonPressed(const ns::Id& sender);
    // Hides, then reports the item (nil for none) to the delegate.
    void finishSelectedItems(const ns::Ref<ns::Dictionary>& items);
    // A toolbar item of a custom button with the title, at least 50 points wide.
    ns::Ref<ui::BarButtonItem> getToolbarButton(const std::string& title,
                                                void (LZListPickerView::*action)(const ns::Id& sender));

    std::int64_t selectedRowInComponent(std::int64_t component) const;
    void reloadComponent(std::int64_t component);
    void reloadAllComponents();
    // Selects on the wheel and reloads the next one; tells nobody.
    void selectRow(std::int64_t row, std::int64_t component, bool animated);

    std::int64_t numberOfComponentsInPickerView(ui::PickerView&) override { return kComponentCount; }
    std::int64_t pickerViewNumberOfRowsInComponent(ui::PickerView& picker, std::int64_t component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView& picker, std::int64_t row,
                                                     std::int64_t component) override;
    // Reloads the wheels after the turned one.
    void pickerViewDidSelectRow(ui::PickerView& picker, std::int64_t row, std::int64_t component) override;

protected:
    // The cities of the province row and the districts of the city row (nil past their lists).
    ns::Ref<ns::Array> citiesOfProvince(std::int64_t province) const;
    ns::Ref<ns::Array> districtsOfCity(std::int64_t province, std::int64_t city) const;

private:
    ns::Ref<ns::Array> pickerData_;
    ns::WeakProtocol<LZListPickerViewDelegate> delegate_;
    ns::Ref<ns::MutableDictionary> selectedItem_ = ns::make<ns::MutableDictionary>();
    std::int32_t selectedRow_ = 0;
    cg::Rect pickerFrame_;
    ns::Ref<ui::PickerView> thePickerView_;
};
