/*
 * Caches a row count and a selected row for each component from the data source, and draws the
 * delegate's titles around each selection. reloadAllComponents fills the cache, and
 * reloadComponent refreshes one entry. Selection is kept inside each component's rows: -1 when a
 * component is empty. spinToRow stands in for the user and tells the delegate.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/Text.h"

namespace ui {

double PickerViewDelegate::pickerViewWidthForComponent(PickerView& picker, std::int64_t) {
    // Zero components count as one, so the division never fails. A 320-wide picker with 3
    // components gives about 106.7 each.
    auto count = std::max<std::int64_t>(1, picker.numberOfComponents());
    return picker.bounds().size.width / static_cast<double>(count);
}

PickerView::PickerView() : PickerView(cg::rectZero) {}

PickerView::PickerView(const cg::Rect& frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
    // A zero-height frame gets kHeight, and also 320 width if its width was 0.
    if (frame.size.height == 0) {
        auto f = this->frame();
        f.size = {f.size.width > 0 ? f.size.width : 320, kHeight};
        setFrame(f);
    }
}

std::int64_t PickerView::numberOfRowsInComponent(std::int64_t component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rows_[static_cast<std::size_t>(component)];
}

void PickerView::reloadAllComponents() {
    ns::Ref<PickerView> keep = ns::retained(this);
    auto source = dataSource_.lock();
    // With no data source there are no components; a negative count becomes 0.
    auto count = source ? std::max<std::int64_t>(0, source->numberOfComponentsInPickerView(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(count), 0);
    // resize keeps the selections of components that remain, and new ones start at 0; rows_ is
    // filled next by reloadComponent.
    selected_.resize(static_cast<std::size_t>(count), 0);
    for (std::int64_t c = 0; c < count; ++c) reloadComponent(c);
    setNeedsDisplay();
}

void PickerView::reloadComponent(std::int64_t component) {
    if (component < 0 || component >= numberOfComponents()) return;
    auto source = dataSource_.lock();
    auto index = static_cast<std::size_t>(component);
    rows_[index] = source ? std::max<std::int64_t>(0, source->pickerViewNumberOfRowsInComponent(*this, component)) : 0;
    // The selection is re-clamped to the new count. A selection of 7 with 5 rows becomes 4; an
    // empty component gives -1.
    selected_[index] = rows_[index] == 0 ? -1 : std::clamp<std::int64_t>(selected_[index], 0, rows_[index] - 1);
    setNeedsDisplay();
}

void PickerView::selectRow(std::int64_t row, std::int64_t component, bool) {
    if (component < 0 || component >= numberOfComponents()) return;
    auto index = static_cast<std::size_t>(component);
    // An empty component keeps its -1. Otherwise the row is clamped: 10 with 5 rows gives 4, and
    // -2 gives 0.
    if (rows_[index] == 0) return;
    selected_[index] = std::clamp<std::int64_t>(row, 0, rows_[index] - 1);
    setNeedsDisplay();
}

std::int64_t PickerView::selectedRowInComponent(std::int64_t component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::spinToRow(std::int64_t row, std::int64_t component) {
    selectRow(row, component, true);
    auto selected = selectedRowInComponent(component);
    // The delegate hears the clamped row, and is not called for an empty or out-of-range
    // component.
    if (selected < 0) return;
    ns::Ref<PickerView> keep = ns::retained(this);
    if (auto delegate = delegate_.lock()) delegate->pickerViewDidSelectRow(*this, selected, component);
}

cg::Size PickerView::sizeThatFits(const cg::Size& size) const {
    return {size.width > 0 ? size.width : 320, kHeight};
}

void PickerView::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    auto delegate = delegate_.lock();
    if (!context || !delegate) return;
    const auto& b = bounds();
    auto font = Font::systemFontOfSize(21);
    double x = 0;
    for (std::int64_t c = 0; c < numberOfComponents(); ++c) {
        double width = delegate->pickerViewWidthForComponent(*this, c);
        double rowHeight = delegate->pickerViewRowHeightForComponent(*this, c);
        auto selected = selectedRowInComponent(c);
        // The selected row in the middle, its neighbours above and below, fading.
        for (std::int64_t offset = -3; offset <= 3 && selected >= 0; ++offset) {
            auto row = selected + offset;
            if (row < 0 || row >= numberOfRowsInComponent(c)) continue;
            auto title = delegate->pickerViewTitleForRow(*this, row, c);
            if (!title) continue;
            // Each row's text is centred on its slot, and the slots are rowHeight apart from the
            // middle of the bounds.
            double y = b.size.height / 2 + static_cast<double>(offset) * rowHeight - font->lineHeight() / 2;
            drawText(*title, {{x, y}, {width, font->lineHeight()}},
                     TextStyle{font.get(), LineBreakMode::TailTruncation, TextAlignment::Center, 1},
                     cg::Color::white(0, offset == 0 ? 1 : 0.35));
        }
        x += width;
    }
    // Two half-point lines, 16 points above and below the middle, frame the selected row across
    // every component.
    if (showsSelectionIndicator_) {
        context->setFillColor(cg::Color::white(0.8));
        context->fillRect({{0, b.size.height / 2 - 16}, {b.size.width, 0.5}});
        context->fillRect({{0, b.size.height / 2 + 16}, {b.size.width, 0.5}});
    }
}

}  // namespace ui
