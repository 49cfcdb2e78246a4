#pragma once

// The address form pushed in a navigation stack, for an account signed in on the sample service.

#include <string>

#include "courier/KQAddUserInfoViewController.h"
#include "courier/model/KQUser.h"
#include "platform/ns/String.h"
#include "platform/ui/TextField.h"
#include "ui/LZProvinceListPickerView.h"
#include "tests/courier/CourierFixture.h"

class AddressFormFixture : public CourierFixture {
protected:
    void SetUp() override {
        CourierFixture::SetUp();
        signIn();
        startHost();
    }
    void TearDown() override {
        form_.reset();
        CourierFixture::TearDown();
    }

    ns::Ref<KQAddUserInfoViewController> open(bool isSender, const ns::Ref<KQUser>& user = nullptr) {
        form_ = ns::make<KQAddUserInfoViewController>();
        form_->setIsSender(isSender);
        form_->setIsModify(static_cast<bool>(user));
        form_->setUser(user);
        push(form_);
        return form_;
    }

    // Types into the input as the keyboard would, after what it holds.
    void typeInto(ui::View& input, const std::string& text) {
        ASSERT_TRUE(input.becomeFirstResponder());
        host_->type(text);
    }

    // The inputs filled in directly, as a stored record or an import would, and the region chosen.
    void fill(const std::string& name, const std::string& phone, const std::string& address) {
        form_->nameTextFiled()->setText(name);
        form_->phoneTextFiled()->setText(phone);
        form_->addressTextFiled()->setText(address);
    }
    void chooseRegion(const std::string& code, const std::string& name) {
        auto picker = ns::make<LZProvinceListPickerView>(cg::rectZero, nullptr);
        form_->listPickFinished(*picker, ns::Dictionary::of({{"code", ns::str(code)}, {"name", ns::str(name)}}));
    }

    ns::Ref<KQAddUserInfoViewController> form_;
};
