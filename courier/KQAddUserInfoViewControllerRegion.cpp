// The address form's region: the bundle's region tree, the first region text, the province
// picker with the stored region preselected, and the region taken from the picker.

#include "courier/KQAddUserInfoViewController.h"
#include "courier/KQRegionTree.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

void KQAddUserInfoViewController::getPlace() {
    placeData_ = loadRegionTree();
}

void KQAddUserInfoViewController::configPlaceButtonTitle() {
    // Whatever of the region the record holds stays, so that a save that leaves the region alone
    // keeps it.
    code_ = user_ ? user_->code().value_or("") : "";
    placeName_ = user_ ? user_->city().value_or("") : "";
    if (!placeName_.empty()) {
        showRegionText(placeName_, "LoginTextFieldTextColor");
    } else {
        showRegionText("点击选择城市", "LoginTextFieldPlaceholderTextColor");
    }
}

void KQAddUserInfoViewController::showRegionText(const std::string& text, const char* colorKey) {
    realCityLabel_->setText(text);
    realCityLabel_->setTextColor(skinColorForKey(colorKey));
    realCityLabel_->sizeToFit();
    setLeft(*realCityLabel_, left(*cityButton_) + 1);
    setCenterY(*realCityLabel_, centerY(*cityLabel_));
}

void KQAddUserInfoViewController::cityAction(const ns::Id&) {
    resignInputs();
    getCityData();
}

void KQAddUserInfoViewController::getCityData() {
    if (provinceListPickerView_ && provinceListPickerView_->isShowingPicker()) return;
    const std::optional<std::string> source =
        provinceListPickerView_ ? std::optional<std::string>(code_) : (user_ ? user_->code() : std::nullopt);
    const auto rows = regionRowsForCode(placeData_, source);
    if (!provinceListPickerView_) {
        const double viewWidth = width(*view());
        provinceListPickerView_ = ns::make<LZProvinceListPickerView>(
            cg::makeRect(0, 420, viewWidth, LZListPickerView::kSheetHeight), placeData_);
        setTop(*provinceListPickerView_, height(*view()));
        provinceListPickerView_->setDelegate(ns::retained(this));
        view()->addSubview(provinceListPickerView_);
    }
    for (std::int64_t component = 0; component < LZListPickerView::kComponentCount; ++component) {
        provinceListPickerView_->selectRow(rows[static_cast<std::size_t>(component)], component, false);
    }
    provinceListPickerView_->showPickerAuto();
}

void KQAddUserInfoViewController::listPickFinished(LZListPickerView&, const ns::Ref<ns::Dictionary>& items) {
    const auto code = lz_stringForKey(items, "code");
    if (!code || code->empty()) return;
    hasLocation_ = true;
    code_ = *code;
    placeName_ = lz_stringForKey(items, "name").value_or("");
    showRegionText(placeName_, "LoginTextFieldTextColor");
}
