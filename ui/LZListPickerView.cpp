/*
 * Builds a control with a toolbar at the top and a three-wheel picker below it, and serves as the
 * picker's own data source and delegate. Each wheel's rows are read live from the tree through the
 * "Children" arrays, using the rows now selected on the wheels before it, with "Name" as each
 * row's title. Turning a wheel reloads the wheels after it. Showing wraps the control in a new
 * full-screen backdrop on the application window and slides it up; hiding slides it down and then
 * removes the backdrop. The tag serves as the shown flag, 0 hidden and 1 shown, and guards both
 * directions.
 */
#include "ui/LZListPickerView.h"

#include <algorithm>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ns/Check.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/ViewAnimation.h"
#include "ui/ColorSkin.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZToolbar.h"

namespace {

constexpr double kButtonFontSize = 17;
constexpr double kMinimumButtonWidth = 50;
constexpr double kButtonTitlePadding = 20;
constexpr double kBackdropAlpha = 0.6;

cg::Size screenSize() {
    return ui::Application::sharedApplication()->screenSize();
}

std::int64_t countOf(const ns::Ref<ns::Array>& array) {
    return array ? static_cast<std::int64_t>(array->count()) : 0;
}

// True only for 0 ≤ row < count, so a nil array, which countOf counts as 0, has no rows.
bool isRowOf(std::int64_t row, const ns::Ref<ns::Array>& array) {
    return row >= 0 && row < countOf(array);
}

}  // namespace

LZListPickerView::LZListPickerView(const cg::Rect& frame, ns::Ref<ns::Array> pickerData)
    : ui::Control(frame), pickerData_(std::move(pickerData)) {
    const double width = screenSize().width;
    // The wheels sit one toolbar height below the control's top, and the toolbar fills the band
    // above them at y 0.
    pickerFrame_ = {{0, kToolbarHeight}, {width, ui::PickerView::kHeight}};

    const ns::Ref<ui::BarButtonItem> cancel =
        getToolbarButton(localizedStringNoComment("取消"), &LZListPickerView::cancelButtonPressed);
    const ns::Ref<ui::BarButtonItem> done =
        getToolbarButton(localizedStringNoComment("确定"), &LZListPickerView::doneButtonPressed);
    const ns::Ref<LZToolbar> toolbar =
        ns::make<LZToolbar>(cg::Rect{{0, pickerFrame_.origin.y - kToolbarHeight}, {width, kToolbarHeight}});
    toolbar->sizeToFit();
    // The flexible space pushes "取消" to the left edge and "确定" to the right edge.
    toolbar->setItems(
        {cancel, ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace, nullptr, {}), done}, true);
    addSubview(toolbar);

    thePickerView_ = ns::make<ui::PickerView>(pickerFrame_);
    thePickerView_->setDelegate(ns::retained(this));
    thePickerView_->setDataSource(ns::retained(this));
    thePickerView_->setShowsSelectionIndicator(true);
    addSubview(thePickerView_);
    setBackgroundColor(ui::Color::whiteColor());
}

ns::Ref<ui::BarButtonItem> LZListPickerView::getToolbarButton(const std::string& title,
                                                              void (LZListPickerView::*action)(const ns::Id& sender)) {
    const ns::Ref<ui::Button> button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    const ns::Ref<ui::Font> font = ui::Font::systemFontOfSize(kButtonFontSize);
    button->titleLabel()->setFont(font);
    button->setTitleColor(skinColorForKey("MainContentRetweetTextColor"), ui::ControlStateNormal);
    button->setTitleShadowColor(skinColorForKey("MainButtonShadowTextColorForDeepColorButton"), ui::ControlStateNormal);
    button->setTitle(title, ui::ControlStateNormal);
    button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
    button->sizeToFit();
    cg::Rect frame = button->frame();
    // Takes the largest of 50, the fitted width and the title's text width plus 20; e.g. a title
    // 34 wide gives 54, and one 20 wide gives 50 unless the fitted width is larger.
    frame.size.width =
        std::max({kMinimumButtonWidth, frame.size.width, ui::sizeWithFont(title, *font).width + kButtonTitlePadding});
    button->setFrame(frame);
    return ui::BarButtonItem::withCustomView(button);
}

void LZListPickerView::showPickerAuto() {
    NS_ASSERT_MAIN_THREAD();
    // Tag 1 means shown, so a second call while shown does nothing.
    if (tag() != 0) return;
    // The sheet shows on the application's window; before there is one there is nowhere to show it.
    const ns::Ref<ui::Window> window = applicationDelegateWindow();
    // This returns before the tag is set, so a later call can still show the sheet.
    if (!window) return;
    const cg::Size screen = screenSize();
    const ns::Ref<ui::View> backdrop = ns::make<ui::View>(cg::Rect{{0, 0}, screen});
    // White 0 is black, drawn here at 0.6 alpha behind the sheet.
    backdrop->setBackgroundColor(ui::Color::colorWithWhite(0, kBackdropAlpha));
    backdrop->addSubview(ns::retained(this));
    window->addSubview(backdrop);
    setTag(1);
    setAlpha(0);
    cg::Rect start = frame();
    // The sheet starts transparent, just below the bottom edge of the screen; on a screen 667 high
    // it slides from y 667 to 411 as it fades in.
    start.origin.y = screen.height;
    setFrame(start);
    // The block holds a strong reference, so the control lives until the slide ends.
    const ns::Ref<LZListPickerView> self = ns::retained(this);
    ui::ViewAnimation::animate(kSlideSeconds, [self] {
        cg::Rect shown = self->frame();
        shown.origin.y -= kSheetHeight;
        self->setFrame(shown);
        self->setAlpha(1);
    });
}

void LZListPickerView::hidePicker() {
    NS_ASSERT_MAIN_THREAD();
    if (tag() != 1) return;
    // The tag is cleared before the slide, so a second hide during it does nothing.
    setTag(0);
    const ns::Ref<LZListPickerView> self = ns::retained(this);
    // The backdrop, with the sheet inside it, leaves the window only once the slide has finished.
    ui::ViewAnimation::animate(
        kSlideSeconds,
        [self] {
            cg::Rect hidden = self->frame();
            hidden.origin.y += kSheetHeight;
            self->setFrame(hidden);
            self->setAlpha(0);
        },
        [self](bool) { self->hideFinished(); });
}

void LZListPickerView::hideFinished() {
    if (const ns::Ref<ui::View> backdrop = superview()) backdrop->removeFromSuperview();
}

void LZListPickerView::doneButtonPressed(const ns::Id&) {
    // Passes the dictionary held in selectedItem_, the same object on every press.
    finishSelectedItems(selectedItem_);
}

void LZListPickerView::cancelButtonPressed(const ns::Id&) {
    finishSelectedItems(nullptr);
}

void LZListPickerView::finishSelectedItems(const ns::Ref<ns::Dictionary>& items) {
    hidePicker();
    // The delegate is held weakly; if it is gone, the choice is dropped once the sheet has been
    // told to hide.
    if (auto delegate = delegate_.lock()) delegate->listPickFinished(*this, items);
}

std::int64_t LZListPickerView::selectedRowInComponent(std::int64_t component) const {
    return thePickerView_->selectedRowInComponent(component);
}

void LZListPickerView::reloadComponent(std::int64_t component) {
    thePickerView_->reloadComponent(component);
}

void LZListPickerView::reloadAllComponents() {
    thePickerView_->reloadAllComponents();
}

void LZListPickerView::selectRow(std::int64_t row, std::int64_t component, bool animated) {
    thePickerView_->selectRow(row, component, animated);
    // Only the next wheel is reloaded; wheel 2 has no next wheel.
    if (component + 1 < kComponentCount) reloadComponent(component + 1);
}

ns::Ref<ns::Array> LZListPickerView::citiesOfProvince(std::int64_t province) const {
    if (!isRowOf(province, pickerData_)) return nullptr;
    // A negative or past-the-end province gives nil, which every caller here counts as an empty
    // list.
    return lz_arrayForKey(lz_dictAtIndex(pickerData_.get(), static_cast<std::size_t>(province)).get(), "Children");
}

ns::Ref<ns::Array> LZListPickerView::districtsOfCity(std::int64_t province, std::int64_t city) const {
    const ns::Ref<ns::Array> cities = citiesOfProvince(province);
    if (!isRowOf(city, cities)) return nullptr;
    return lz_arrayForKey(lz_dictAtIndex(cities.get(), static_cast<std::size_t>(city)).get(), "Children");
}

std::int64_t LZListPickerView::pickerViewNumberOfRowsInComponent(ui::PickerView&, std::int64_t component) {
    const std::int64_t province = selectedRowInComponent(0);
    switch (component) {
        case 0: return countOf(pickerData_);
        case 1: return countOf(citiesOfProvince(province));
        case 2: {
            // Take a province with no cities: wheel 1 has 0 rows, so no city row is valid, and
            // wheel 2 gets one row whose title below is nil.
            const std::int64_t city = selectedRowInComponent(1);
            // A city row past the list shows one blank row.
            return isRowOf(city, citiesOfProvince(province)) ? countOf(districtsOfCity(province, city)) : 1;
        }
        default: return 0;
    }
}

std::optional<std::string> LZListPickerView::pickerViewTitleForRow(ui::PickerView&, std::int64_t row,
                                                                   std::int64_t component) {
    ns::Ref<ns::Array> entries;
    const std::int64_t province = selectedRowInComponent(0);
    switch (component) {
        case 0: entries = pickerData_; break;
        case 1: entries = citiesOfProvince(province); break;
        case 2: {
            const std::int64_t city = selectedRowInComponent(1);
            // With no valid city row, the single row that wheel 2 reports has no title.
            if (!isRowOf(city, citiesOfProvince(province))) return std::nullopt;
            entries = districtsOfCity(province, city);
            break;
        }
        default: return std::nullopt;
    }
    // A row past a list that changed under the wheel reads as its first entry.
    if (component > 0 && !isRowOf(row, entries)) row = 0;
    // Wheel 0 is not clamped, so its rows out of range have no title; wheels 1 and 2 arrive here
    // with row 0, which still fails on an empty list.
    if (!isRowOf(row, entries)) return std::nullopt;
    return lz_stringForKey(lz_dictAtIndex(entries.get(), static_cast<std::size_t>(row)).get(), "Name");
}

void LZListPickerView::pickerViewDidSelectRow(ui::PickerView&, std::int64_t, std::int64_t component) {
    if (component == 0) {
        // Cities are reloaded before districts, because the district list is read from the city
        // wheel's selected row.
        reloadComponent(1);
        reloadComponent(2);
    } else if (component == 1) {
        reloadComponent(2);
    }
}
