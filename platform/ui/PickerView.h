#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual std::int64_t numberOfComponentsInPickerView(PickerView&) = 0;
    virtual std::int64_t pickerViewNumberOfRowsInComponent(PickerView&, std::int64_t component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> pickerViewTitleForRow(PickerView&, std::int64_t row, std::int64_t component) {
        (void)row, (void)component;
        return std::nullopt;
    }
    virtual double pickerViewWidthForComponent(PickerView& picker, std::int64_t component);
    virtual double pickerViewRowHeightForComponent(PickerView&, std::int64_t) { return 32; }
    virtual void pickerViewDidSelectRow(PickerView&, std::int64_t row, std::int64_t component) {
        (void)row, (void)component;
    }
};

// Spinning wheels of rows, one wheel per component. The selection is kept per component and
// clamped to the rows after a reload; a spin (from a finger or a test) tells the delegate.
class PickerView : public View {
    NS_OBJECT_NAMED(PickerView, "UIPickerView", View)
public:
    static constexpr double kHeight = 216;

    PickerView();
    explicit PickerView(const cg::Rect& frame);

    template <class T>
    void setDataSource(const ns::Ref<T>& dataSource) {
        dataSource_.set(dataSource);
        reloadAllComponents();
    }
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
        setNeedsDisplay();
    }
    ns::Id dataSource() const { return dataSource_.object(); }
    ns::Id delegate() const { return delegate_.object(); }
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

    std::int64_t numberOfComponents() const { return static_cast<std::int64_t>(rows_.size()); }
    std::int64_t numberOfRowsInComponent(std::int64_t component) const;
    void reloadAllComponents();
    void reloadComponent(std::int64_t component);
    // Programmatic selection tells the delegate nothing; -1 when the component has no rows.
    void selectRow(std::int64_t row, std::int64_t component, bool animated);
    std::int64_t selectedRowInComponent(std::int64_t component) const;
    // What the user's spin of a wheel does: selects and tells the delegate.
    void spinToRow(std::int64_t row, std::int64_t component);

    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

private:
    ns::WeakProtocol<PickerViewDataSource> dataSource_;
    ns::WeakProtocol<PickerViewDelegate> delegate_;
    std::vector<std::int64_t> rows_;
    std::vector<std::int64_t> selected_;
    bool showsSelectionIndicator_ = false;
};

}  // namespace ui
