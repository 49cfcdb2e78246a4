/*
 * Declares the goods screen's controller, which is the delegate of its own name field and remark
 * view. Each text has two limits: a typing limit applied on every change and a lower saving limit
 * that gates "保存". Accessors expose the built views and the current count; the views stay null
 * until `viewDidLoad`.
 */
#pragma once

// The goods of an order ("物品信息"): a name, a count from 1 to 99 and an optional remark. "保存"
// hands the goods back to the send form in KQAddCommodityNotification and closes the screen;
// nothing is sent or stored.

#include <cstdint>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "ui/LZTextField.h"
#include "ui/LZViewController.h"

class KQAddCommodityInfoViewController final : public LZViewController,
                                               public ui::TextFieldDelegate,
                                               public ui::TextViewDelegate {
    NS_OBJECT(KQAddCommodityInfoViewController, LZViewController)
public:
    // Typing limits are weights measured by `lzt_asciiCount` and the cut after each change.
    static constexpr std::int32_t kNameTypingLimit = 20;
    static constexpr std::int32_t kRemarkTypingLimit = 40;
    // Saving limits are display lengths from `textDisplayLength`. They gate the save button and
    // `loginAction`.
    static constexpr std::int32_t kNameSavingLimit = 10;
    static constexpr std::int32_t kRemarkSavingLimit = 20;
    // The upper end of the count; `addAction` never goes past it.
    static constexpr std::uint64_t kMaximumNumber = 99;

    KQAddCommodityInfoViewController();
    ~KQAddCommodityInfoViewController() override;

    // The goods the send form hands in, read once when the view loads.
    const ns::Ref<ns::Dictionary>& info() const { return info_; }
    // Set it before the view loads; a later call does not refill the fields.
    void setInfo(ns::Ref<ns::Dictionary> info) { info_ = std::move(info); }
    std::uint64_t theNumber() const { return theNumber_; }

    void viewDidLoad() override;

    void decreaseAction(const ns::Id& sender);
    void addAction(const ns::Id& sender);
    void clearAction(const ns::Id& sender);
    // "保存".
    void loginAction(const ns::Id& sender);

    void textFieldChanged();
    bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                         const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;

    const ns::Ref<LZTextField>& nameTextFiled() const { return nameTextFiled_; }
    const ns::Ref<ui::TextView>& addressTextFiled() const { return addressTextFiled_; }
    const ns::Ref<ui::Label>& numberLabel() const { return numberLabel_; }
    const ns::Ref<ui::Label>& textViewPlaceholderLabel() const { return textViewPlaceholderLabel_; }
    const ns::Ref<ui::Button>& decreaseButton() const { return decreaseButton_; }
    const ns::Ref<ui::Button>& addButton() const { return addButton_; }
    const ns::Ref<ui::Button>& clearButton() const { return clearButton_; }
    const ns::Ref<ui::Button>& nextButton() const { return nextButton_; }

private:
    void buildViews();
    void configInofo();
    void checkNumber();
    void checkNextButton();
    void configTextView();
    void showFailure(const std::string& text);
    ns::Ref<ui::Button> imageButton(const char* imageName,
                                    void (KQAddCommodityInfoViewController::*action)(const ns::Id&));

    ns::Ref<ns::Dictionary> info_;
    // `configInofo` raises any value below 1 to 1, and the decrease and add actions keep the count
    // within 1 to `kMaximumNumber`.
    std::uint64_t theNumber_ = 1;
    ns::Ref<LZTextField> nameTextFiled_;
    ns::Ref<ui::TextView> addressTextFiled_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Label> countLabel_;
    ns::Ref<ui::Label> addressLabel_;
    ns::Ref<ui::Label> numberLabel_;
    ns::Ref<ui::Button> decreaseButton_;
    ns::Ref<ui::Button> addButton_;
    ns::Ref<ui::Button> clearButton_;
    ns::Ref<ui::Button> nextButton_;
    ns::Ref<ui::Label> textViewPlaceholderLabel_;
    // The white panel at y 64 that holds all three rows and the clear button.
    ns::Ref<ui::View> commonBackgroundView_;
};
