#pragma once

// The courier screens that hold addresses, for an account signed in on the sample service: stored
// addresses made in the account's table, screens pushed in the host's navigation stack, rows read
// and tapped, and the fixed-metric text engine for tests that pin heights.

#include <memory>
#include <optional>
#include <string>

#include "courier/model/KQUser.h"
#include "platform/cg/TextEngine.h"
#include "platform/cg/UIImage.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "shell/KQAccountManager.h"
#include "tests/courier/CourierFixture.h"
#include "ui/ImageSkin.h"

// The sample service's route of the account's senders, which the sender list and the send screen load.
inline constexpr const char* kListSenderRoute = "POST /customer/mine/list_sender";

class CourierScreenFixture : public CourierFixture {
protected:
    void SetUp() override {
        CourierFixture::SetUp();
        signIn();
        startHost();
    }
    void TearDown() override {
        cg::TextEngine::install(nullptr);
        CourierFixture::TearDown();
    }

    // An address stored in the current account's table.
    static ns::Ref<KQUser> storeAddress(const std::string& id, bool isSender, const std::string& name,
                                        std::optional<std::string> code = std::string("110000-110100-110105"),
                                        const std::string& address = "朝阳区建国路 88 号") {
        auto user = ns::make<KQUser>();
        user->setUserID(id);
        user->setName(name);
        user->setPhoneNumber(std::string("13800000009"));
        user->setAddress(address);
        user->setCode(std::move(code));
        user->setCity(std::string("北京市 北京市 朝阳区"));
        user->setIsSender(isSender);
        EXPECT_TRUE(user->saveToDatabase());
        return user;
    }

    // The user IDs of the stored senders or receivers, in table order, joined by spaces.
    static std::string storedIDs(bool isSender) {
        auto users = isSender ? KQUser::getAllSenders() : KQUser::getAllReceivers();
        std::string ids;
        for (const auto& user : *users) {
            if (!ids.empty()) ids += " ";
            ids += ns::cast<KQUser>(user)->userID().value_or("(none)");
        }
        return ids;
    }

    // Pushed without animation, as a host would place the screen.
    template <class Screen>
    ns::Ref<Screen> open(ns::Ref<Screen> screen) {
        push(screen);
        return screen;
    }

    ns::Ref<ui::ViewController> topScreen() const { return navigation_->topViewController(); }

    template <class Cell>
    static ns::Ref<Cell> cellAt(ui::TableView& table, std::int64_t row) {
        table.layoutIfNeeded();
        return ns::cast<Cell>(table.cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, 0)));
    }

    // Taps the row as a finger would and lets a pushed screen come in.
    void tapRow(ui::TableView& table, std::int64_t row) {
        table.layoutIfNeeded();
        auto cell = table.cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell) << "row " << row;
        ASSERT_TRUE(host_->tap(*cell)) << "row " << row;
        pass(0.6);
    }

    // YES when the image is the skin image of the name, pixel for pixel.
    static bool isSkinImage(const ns::Ref<ui::Image>& image, const char* name) {
        auto skin = skinImageNamed(name);
        if (!image || !skin) return false;
        auto shown = ui::pngRepresentation(*image);
        auto expected = ui::pngRepresentation(*skin);
        return shown && expected && shown->bytes() == expected->bytes();
    }

    // Taps the view as a finger would, once the window has laid out (the bars place their items'
    // views when they lay out).
    bool tapView(const ui::View& view) {
        window_->layoutIfNeeded();
        return host_->tap(view);
    }

    static void useFixedTextEngine() { cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>()); }
};
