/*
 * Tests the address form in its four modes (new or edit, sender or receiver), driving the form
 * that `AddressFormFixture` keeps in `form_` through its `open`, `fill`, `typeInto` and
 * `chooseRegion`. A sender goes to the sample service first, and only its reply updates the
 * account's table, the user defaults and the notices. A receiver is stored on the device alone.
 * Replies are steered with service faults, a `ReplyHold`, a local `TestServer` set as the client's
 * base URL, or `HeldCourierRequests`, so a test can look at the form while a request is still
 * under way. `TearDown` takes the holder off the shared client, so a holder installed by one test
 * does not stay for the next.
 */
#include "courier/KQAddUserInfoViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "courier/KQCourierNotifications.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierRequest.h"
#include "tests/courier/AddressFormFixture.h"
#include "tests/courier/HeldCourierRequests.h"
#include "tests/courier/NoticeRecorder.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestServer.h"

namespace {

// Saves a record with a fixed name and phone to the current account's table. A failed save shows
// as a failed expectation without stopping the test. The code and the city may be absent, to test
// records that lack them.
ns::Ref<KQUser> storedUser(const std::string& id, bool isSender, std::optional<std::string> code,
                           std::optional<std::string> city, const std::string& address = "建国路 88 号") {
    auto user = ns::make<KQUser>();
    user->setUserID(id);
    user->setName(std::string("小林"));
    user->setPhoneNumber(std::string("13800000001"));
    user->setAddress(address);
    user->setCode(std::move(code));
    user->setCity(std::move(city));
    user->setIsSender(isSender);
    EXPECT_TRUE(user->saveToDatabase());
    return user;
}

// Gives "(absent)" for a null dictionary or a missing key, so a missing parameter fails the
// comparison with a readable value.
std::string text(const ns::Ref<ns::Dictionary>& dictionary, const char* key) {
    auto value = dictionary ? dictionary->objectForKey(key) : nullptr;
    return value ? value->description() : "(absent)";
}

class AddressForm : public AddressFormFixture {
protected:
    void TearDown() override {
        HeldCourierRequests::remove();
        AddressFormFixture::TearDown();
    }

    // The id of the first sender the service keeps for the account.
    std::string firstServiceSenderID() {
        // A new view controller serves only as the request's owner. If the sender list is empty,
        // the id stays empty and the wait's condition never holds, so the expectation fails.
        // Clearing the service log afterwards leaves only the test's own requests for later
        // lookups.
        std::string id;
        auto owner = ns::make<ui::ViewController>();
        KQCourierRequest::send(*owner, KQCourierPath::ListSender, nullptr, [&](const KQCourierReply& reply) {
            auto list = lz_arrayForKey(reply.result, "sender_list");
            if (list && list->count() > 0) id = lz_stringForKey(lz_dictAtIndex(list, 0), "id").value_or("");
        });
        EXPECT_TRUE(runUntil([&] { return !id.empty(); }));
        service_->log().clear();
        return id;
    }

    std::string defaultsText(const std::string& key) {
        return ns::UserDefaults::standardUserDefaults()->stringForKey(key).value_or("(none)");
    }

    void save() {
        // `loginAction` is the form's save. One run of the host loop lets what it schedules take
        // place.
        form_->loginAction(nullptr);
        host_->runOnce();
    }

    bool formIsUp() const { return navigation_->topViewController() == form_; }

    // The id of the one stored sender, or how many there are.
    static std::string onlySenderID() {
        auto senders = KQUser::getAllSenders();
        // With any count other than one, the text is the count, such as "0 senders", so a
        // comparison with an id fails and shows how many senders were stored.
        if (senders->count() != 1) return std::to_string(senders->count()) + " senders";
        return ns::cast<KQUser>(senders->objectAtIndex(0))->userID().value_or("(none)");
    }

    // Taps the bar's "添加" or "保存" as a finger would, once the bar has placed it.
    void tapSave() {
        window_->layoutIfNeeded();
        // The tap's result is ignored, so a tap on a disabled button does nothing and the tests
        // check its effects instead.
        host_->tap(*form_->nextButton());
        host_->runOnce();
    }

    // The form pushed over a screen standing for the send form, over the opener.
    ns::Ref<ui::ViewController> openOverASendForm(bool isSender) {
        // A plain screen under the form makes the stack three deep: opener, plain screen, form. A
        // save that pops only the form leaves two, with the plain screen on top.
        auto sendForm = ns::make<LZViewController>();
        push(sendForm);
        open(isSender);
        typeInto(*form_->nameTextFiled(), "小林");
        typeInto(*form_->phoneTextFiled(), "13800000009");
        typeInto(*form_->addressTextFiled(), "建国路 88 号");
        form_->addressTextFiled()->resignFirstResponder();
        chooseRegion("110000-110100-110105", "北京市 北京市 朝阳区");
        return sendForm;
    }
};

TEST_F(AddressForm, EachModeHasItsTexts) {
    struct Case {
        bool isSender;
        bool isModify;
        std::string title, name, phone, address, rowTitle, button;
    };
    // An edit mode is opened with a stored record that has no code or city. Even so, `hasLocation`
    // is true, the city label keeps its prompt, the delete view is there, the save button is
    // enabled and the address placeholder is hidden.
    const std::vector<Case> cases = {
        {true, false, "新建寄件人地址", "寄件人姓名", "寄件人手机号", "请填写寄件人地址", "寄件人", "添加"},
        {false, false, "新建收件人地址", "收件人姓名", "收件人手机号", "请填写收件人地址", "收件人", "添加"},
        {true, true, "编辑寄件人地址", "寄件人姓名", "寄件人手机号", "请填写寄件人地址", "寄件人", "保存"},
        {false, true, "编辑收件人地址", "收件人姓名", "收件人手机号", "请填写收件人地址", "收件人", "保存"},
    };
    for (const auto& c : cases) {
        auto form = open(c.isSender, c.isModify ? storedUser("9", c.isSender, std::nullopt, std::nullopt) : nullptr);
        // The title serves as the failure label, since each mode's title differs.
        const std::string mode = c.title;
        EXPECT_EQ(form->title(), c.title) << mode;
        EXPECT_EQ(form->nameTextFiled()->placeholder(), c.name) << mode;
        EXPECT_EQ(form->phoneTextFiled()->placeholder(), c.phone) << mode;
        EXPECT_EQ(form->textViewPlaceholderLabel()->text(), c.address) << mode;
        EXPECT_EQ(form->nextButton()->titleForState(ui::ControlStateNormal), c.button) << mode;
        EXPECT_EQ(form->nextButton()->isEnabled(), c.isModify) << mode;
        EXPECT_EQ(form->hasLocation(), c.isModify) << mode;
        EXPECT_EQ(static_cast<bool>(form->deleteBackgroundView()), c.isModify) << mode;
        EXPECT_EQ(form->textViewPlaceholderLabel()->isHidden(), c.isModify) << mode;
        EXPECT_EQ(form->realCityLabel()->text(), "点击选择城市") << mode;
        EXPECT_EQ(form->addressTextFiled()->returnKeyType(), ui::ReturnKeyType::Done);
        EXPECT_TRUE(form->addressTextFiled()->enablesReturnKeyAutomatically());
        // Each case pops its form and runs the host once, so the next one opens over the opener
        // again.
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(AddressForm, TypingStopsAtEachLimit) {
    struct Case {
        const char* input;
        std::string typed;
        std::string kept;
    };
    const std::string eight = "一二三四五六七八";
    const std::string forty = eight + eight + eight + eight + eight;
    // The name takes 8 Chinese characters or 16 letters, a letter counting half. 一二三四五六七a is 7.5,
    // and 九 would make 8.5, so 九 is refused. The phone takes 11 digits, the address 40 characters.
    const std::vector<Case> cases = {
        {"name", eight, eight},
        {"name", eight + "九", eight},
        {"name", "abcdefghijklmnop", "abcdefghijklmnop"},
        {"name", "abcdefghijklmnopq", "abcdefghijklmnop"},
        {"name", "一二三四五六七a九", "一二三四五六七a"},
        {"phone", "13800000001", "13800000001"},
        {"phone", "138000000012", "13800000001"},
        {"address", forty, forty},
        {"address", forty + "多", forty},
    };
    for (const auto& c : cases) {
        auto form = open(true);
        ui::View& input = std::string(c.input) == "name"    ? static_cast<ui::View&>(*form->nameTextFiled())
                          : std::string(c.input) == "phone" ? static_cast<ui::View&>(*form->phoneTextFiled())
                                                            : static_cast<ui::View&>(*form->addressTextFiled());
        typeInto(input, c.typed);
        const std::string held = std::string(c.input) == "name"    ? form->nameTextFiled()->text()
                                 : std::string(c.input) == "phone" ? form->phoneTextFiled()->text()
                                                                   : form->addressTextFiled()->text();
        EXPECT_EQ(held, c.kept) << c.input << " " << c.typed;
        // Typing is stopped at each limit and never cut back afterwards, so no over-limit message
        // appears.
        EXPECT_FALSE(shownHUDText(form->view())) << "typing never goes past a limit: " << c.typed;
        input.resignFirstResponder();
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

// A pasted name is cut to the limit, never left past it.
TEST_F(AddressForm, APastedNameIsCutToTheLimit) {
    auto form = open(true);
    // An empty string only makes the name field first responder, so that the paste goes into it.
    typeInto(*form->nameTextFiled(), "");
    ui::Pasteboard::generalPasteboard()->setString("一二三四五六七八九十");
    ASSERT_TRUE(host_->paste());
    // Of the ten pasted characters, the eight the limit allows are kept.
    EXPECT_EQ(form->nameTextFiled()->text(), "一二三四五六七八");
    EXPECT_FALSE(shownHUDText(form->view())) << "the name before the paste was within its limit";
}

TEST_F(AddressForm, TextsOverTheLimitsShowTheirMessages) {
    auto form = open(true);
    // Imported texts bypass the typing limits: the next change reports and shortens them.
    fill("一二三四五六七八九十", "1380000000123", "");
    // A change notice for the phone field alone makes the form check both fields. The name's
    // message comes first, then the phone's.
    ns::NotificationCenter::defaultCenter()->postNotificationName(ui::TextFieldTextDidChangeNotification,
                                                                  form->phoneTextFiled());
    auto shown = huds(form->view());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->text(), "名字最长不能超过8个字");
    EXPECT_EQ(shown[1]->text(), "手机号码最长不能超过11位数字");
    EXPECT_EQ(form->nameTextFiled()->text(), "一二三四五六七八") << "two characters at most go";
    // The 13 digits are cut to the first 11.
    EXPECT_EQ(form->phoneTextFiled()->text(), "13800000001");
    // At 0.9 s both messages are still up; by 1.5 s both are gone.
    pass(0.9);
    EXPECT_EQ(huds(form->view()).size(), 2u);
    pass(0.6);
    EXPECT_TRUE(huds(form->view()).empty()) << "1.0 s and the fade";
    navigation_->popViewControllerAnimated(false);

    // A stored address of display length 41 says so as soon as the form opens, for 1.5 s.
    std::string longAddress;
    // 41 characters put the address at 41, one past its limit of 40.
    for (int i = 0; i < 41; ++i) longAddress += "路";
    form = open(true, storedUser("9", true, std::string("110000-110100-110105"), std::string("北京市 北京市 朝阳区"),
                                 longAddress));
    EXPECT_EQ(shownHUDText(form->view()), "地址最长不能超过40个字");
    // The long stored address does not switch the save off; it is caught when saving.
    EXPECT_TRUE(form->nextButton()->isEnabled());
    // The message is still up at 1.4 s and gone by 2.0 s.
    pass(1.4);
    EXPECT_TRUE(shownHUDText(form->view()));
    pass(0.6);
    EXPECT_FALSE(shownHUDText(form->view()));
    // A request sent is held before it leaves, so that it stays among the form's requests.
    HeldCourierRequests::install();
    // The address message shows again, and with the holder in place a request count of zero means
    // the save stopped before sending anything.
    save();
    EXPECT_EQ(shownHUDText(form->view()), "地址最长不能超过40个字");
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*form), 0u);
}

TEST_F(AddressForm, SavingChecksInOrder) {
    struct Case {
        std::string name, phone, address;
        bool region;
        std::string message;
    };
    // The first case breaks the name, the phone and the region, yet the name's message shows, so
    // the name is checked first. The phone cases are 10 digits, a leading 0, a space and a dash.
    // 81 letters come to 40.5, over 40, and with no region chosen the address message still comes
    // before the region's.
    const std::vector<Case> cases = {
        {"一二三四五六七八九", "0380000000", "建国路", false, "您输入的名字有误"},
        {"小林", "1380000000", "建国路", true, "您输入的手机号有误"},
        {"小林", "03800000001", "建国路", true, "您输入的手机号有误"},
        {"小林", "1380000 001", "建国路", true, "您输入的手机号有误"},
        {"小林", "138-0000001", "建国路", true, "您输入的手机号有误"},
        {"小林", "13800000001", std::string(81, 'a'), false, "地址最长不能超过40个字"},
        {"小林", "13800000001", "建国路", false, "请选择地址"},
    };
    for (const auto& c : cases) {
        auto form = open(false);
        fill(c.name, c.phone, c.address);
        if (c.region) chooseRegion("110000-110100-110105", "北京市 北京市 朝阳区");
        save();
        EXPECT_EQ(shownHUDText(form->view()), c.message) << c.name << " " << c.phone;
        // Every refused save leaves the form up and stores no receiver.
        EXPECT_TRUE(formIsUp());
        EXPECT_EQ(KQUser::getAllReceivers()->count(), 0u);
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(AddressForm, AddingASenderGoesToTheServiceThenTheTable) {
    NoticeRecorder notices({KQAddUserInfoNotification, KQDefaultSenderDidChangeNotification});
    auto form = open(true);
    typeInto(*form->nameTextFiled(), "小林");
    typeInto(*form->phoneTextFiled(), "13800000009");
    typeInto(*form->addressTextFiled(), "建国路 88 号");
    chooseRegion("110000-110100-110105", "北京市 北京市 朝阳区");
    EXPECT_TRUE(form->nextButton()->isEnabled());
    // The reply is held until the HUD under way has been looked at.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/mine/add_sender", sampleservice::Fault::held(hold));
    save();
    EXPECT_EQ(shownHUDText(form->view()), "正在添加");
    hold->release();

    auto request = waitForRequest("mine/add_sender");
    // The account's token goes in the query, not among the parameters.
    EXPECT_EQ(request.query, "token=" + token_);
    auto params = paramsOf(request);
    EXPECT_EQ(text(params, "name"), "小林");
    EXPECT_EQ(text(params, "phone"), "13800000009");
    // Only the last part of the stored code is sent: 110000-110100-110105 gives 110105.
    EXPECT_EQ(text(params, "region_code"), "110105");
    EXPECT_EQ(text(params, "address"), "建国路 88 号");
    // Exactly these four parameters are sent. The city text and the full code stay on the device.
    ASSERT_EQ(params->count(), 4u);

    auto senders = KQUser::getAllSenders();
    ASSERT_EQ(senders->count(), 1u);
    auto sender = ns::cast<KQUser>(senders->objectAtIndex(0));
    // The stored sender takes its id from the reply and keeps the full code and the city chosen on
    // the form.
    EXPECT_FALSE(sender->userID().value_or("").empty());
    EXPECT_EQ(sender->code(), "110000-110100-110105");
    EXPECT_EQ(sender->city(), "北京市 北京市 朝阳区");
    EXPECT_TRUE(sender->isSender());
    // The default sender is kept under a key ending in 13800000001, not the sender's own
    // 13800000009.
    EXPECT_EQ(defaultsText("DefaultSendUserID_13800000001"), sender->userID());
    EXPECT_EQ(notices.names(),
              (std::vector<std::string>{KQDefaultSenderDidChangeNotification, KQAddUserInfoNotification}))
        << "both before the HUD hides";
    EXPECT_EQ(shownHUDText(form->view()), "添加成功");
    // The form is still up at 1.4 s and popped by 2.4 s.
    pass(1.4);
    EXPECT_TRUE(formIsUp());
    pass(1.0);
    EXPECT_FALSE(formIsUp()) << "popped once the HUD has hidden";
}

TEST_F(AddressForm, EditingASenderKeepsItsStoredRegion) {
    // An id the service knows, so that the edit is accepted.
    const std::string id = firstServiceSenderID();
    NoticeRecorder notices({KQAddUserInfoNotification, KQDefaultSenderDidChangeNotification});
    // A record with a code but no region name keeps the code it has.
    auto user = storedUser(id, true, std::string("420000-420100-420111"), std::nullopt);
    auto form = open(true, user);
    // The form keeps the record's code even though the record has no region name.
    EXPECT_EQ(form->code(), "420000-420100-420111");
    form->nameTextFiled()->setText("小林（公司）");
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/mine/edit_sender", sampleservice::Fault::held(hold));
    save();
    EXPECT_EQ(shownHUDText(form->view()), "正在修改");
    hold->release();
    auto params = paramsOf(waitForRequest("mine/edit_sender"));
    EXPECT_EQ(text(params, "id"), id);
    // An edit sends `is_default` as "0" and the last part of the kept code, 420111.
    EXPECT_EQ(text(params, "is_default"), "0");
    EXPECT_EQ(text(params, "region_code"), "420111");
    EXPECT_EQ(text(params, "name"), "小林（公司）");

    auto stored = KQUser::contactByUserID(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), "小林（公司）");
    EXPECT_EQ(stored->code(), "420000-420100-420111");
    // The form edits the very record it was opened with, so the opener's copy changes too.
    EXPECT_EQ(user->name(), "小林（公司）") << "the opener's record is the one edited";
    EXPECT_EQ(notices.names(), std::vector<std::string>{KQAddUserInfoNotification}) << "no default is marked";
    EXPECT_EQ(shownHUDText(form->view()), "修改成功");
    pass(2.0);
    EXPECT_FALSE(formIsUp());
}

TEST_F(AddressForm, DeletingASenderAsksFirst) {
    const std::string id = firstServiceSenderID();
    NoticeRecorder notices({KQAddUserInfoNotification});
    auto form =
        open(true, storedUser(id, true, std::string("110000-110100-110105"), std::string("北京市 北京市 朝阳区")));
    form->deleteAction(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "确定要删除该地址？删除后将无法恢复。");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    // The service holds its answer from here on: a deletion sent stays among the form's requests.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/mine/del_sender", sampleservice::Fault::held(hold));
    // Button 0 is the cancel. Any deletion sent would stay counted for the form, because the
    // service holds its answer.
    alert->tapButtonAtIndex(0);
    pass(0.5);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*form), 0u) << "cancelled";

    form->deleteAction(nullptr);
    ASSERT_TRUE(shownAlert());
    shownAlert()->tapButtonAtIndex(1);
    host_->runOnce();
    // With the answer held, the progress text can be read before it is released.
    EXPECT_EQ(shownHUDText(form->view()), "正在删除...");
    hold->release();
    auto params = paramsOf(waitForRequest("mine/del_sender"));
    EXPECT_EQ(text(params, "id"), id);
    // Only the id is sent for a deletion.
    EXPECT_EQ(params->count(), 1u);
    EXPECT_FALSE(KQUser::contactByUserID(id));
    EXPECT_EQ(notices.names(), std::vector<std::string>{KQAddUserInfoNotification});
    EXPECT_EQ(shownHUDText(form->view()), "删除成功");
    // The form is still up at 0.9 s and popped by 1.5 s.
    pass(0.9);
    EXPECT_TRUE(formIsUp());
    pass(0.6);
    EXPECT_FALSE(formIsUp()) << "1.0 s, then the pop";
}

TEST_F(AddressForm, AReceiverStaysOnTheDevice) {
    NoticeRecorder notices({KQAddUserInfoNotification, KQDefaultReceiverDidChangeNotification});
    // A request sent is held before it leaves, so that it stays among the form's requests.
    HeldCourierRequests::install();
    auto form = open(false);
    fill("王芳", "13800000002", "徐汇区漕溪北路 1 号");
    chooseRegion("310000-310100-310104", "上海市 上海市 徐汇区");
    // The holder keeps any request from leaving, so a request count of zero below means the
    // receiver was stored without one.
    save();
    auto receivers = KQUser::getAllReceivers();
    ASSERT_EQ(receivers->count(), 1u);
    auto receiver = ns::cast<KQUser>(receivers->objectAtIndex(0));
    const std::string id = receiver->userID().value_or("");
    // A receiver's id is made on the device: "zvq" followed by 36 more characters.
    EXPECT_TRUE(id.starts_with("zvq"));
    EXPECT_EQ(id.size(), 3u + 36u);
    EXPECT_FALSE(receiver->isSender());
    // The new receiver becomes the default receiver under the key that ends in 13800000001.
    EXPECT_EQ(defaultsText("DefaultReceiveUserID_13800000001"), id);
    EXPECT_EQ(notices.names(), std::vector<std::string>{KQDefaultReceiverDidChangeNotification})
        << "adding a receiver is announced by its default mark only";
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*form), 0u);
    EXPECT_EQ(shownHUDText(form->view()), "添加成功");
    pass(2.0);
    EXPECT_FALSE(formIsUp());

    // Editing and deleting a receiver are announced.
    notices.notices.clear();
    form = open(false, receiver);
    form->addressTextFiled()->setText("徐汇区漕溪北路 2 号");
    save();
    // The edited address reaches the table at once, with no request.
    EXPECT_EQ(KQUser::contactByUserID(id)->address(), "徐汇区漕溪北路 2 号");
    pass(2.0);
    form = open(false, receiver);
    form->deleteAction(nullptr);
    // Button 1 confirms the deletion, and one run of the host carries it out.
    shownAlert()->tapButtonAtIndex(1);
    host_->runOnce();
    EXPECT_FALSE(KQUser::contactByUserID(id));
    // One add-user notice for the edit and one for the deletion.
    EXPECT_EQ(notices.names(), (std::vector<std::string>{KQAddUserInfoNotification, KQAddUserInfoNotification}));
}

TEST_F(AddressForm, AReceiverThatCannotBeStoredIsNotReported) {
    NoticeRecorder notices({KQAddUserInfoNotification, KQDefaultReceiverDidChangeNotification});
    // Dropping the `userlist` table makes the form's store fail.
    KQAccountManager::sharedManager()->currentDatabaseQueue()->inDatabase(
        [](const ns::Ref<db::Database>& db) { ASSERT_TRUE(db->executeStatements("DROP TABLE userlist")); });
    auto form = open(false);
    fill("王芳", "13800000002", "徐汇区漕溪北路 1 号");
    chooseRegion("310000-310100-310104", "上海市 上海市 徐汇区");
    save();
    // The failure shows "保存失败", marks no default and posts nothing, and the form stays up.
    EXPECT_EQ(shownHUDText(form->view()), "保存失败");
    EXPECT_EQ(defaultsText("DefaultReceiveUserID_13800000001"), "(none)");
    EXPECT_TRUE(notices.names().empty());
    pass(2.0);
    EXPECT_TRUE(formIsUp());
}

TEST_F(AddressForm, ServiceFailuresKeepFormAndTable) {
    auto form = open(true);
    fill("小林", "13800000009", "建国路 88 号");
    chooseRegion("110000-110100-110105", "北京市 北京市 朝阳区");
    // The error object's message is shown as the HUD, the same way as any other failure here.
    service_->setFault("POST /customer/mine/add_sender", sampleservice::Fault::errorObject(-32702, "登录已过期"));
    save();
    waitForRequest("mine/add_sender");
    EXPECT_EQ(shownHUDText(form->view()), "登录已过期") << "the logout code is shown like any failure here";
    EXPECT_FALSE(shownAlert());
    // Nothing is stored, and after two seconds the form is still up with what was typed.
    EXPECT_EQ(KQUser::getAllSenders()->count(), 0u);
    pass(2.0);
    EXPECT_TRUE(formIsUp());
    EXPECT_EQ(form->nameTextFiled()->text(), "小林");

    // A reply without error that lacks the new id is a failure too.
    testsupport::TestServer server;
    // A reply with an empty result and no error lacks the new id.
    server.route("POST", "/customer/mine/add_sender", testsupport::Reply::json(R"({"result": {}})"));
    // The shared client's base URL now points at the local server, so later saves go there.
    LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(server.url("/customer/")));
    save();
    ASSERT_TRUE(server.waitForRequests(1));
    // The host loop runs once at each check, so the reply's handling can reach the form.
    runUntil([&] {
        host_->runOnce();
        return shownHUDText(form->view()) == "服务器数据异常！";
    });
    EXPECT_EQ(shownHUDText(form->view()), "服务器数据异常！");
    pass(2.0);
    // After the failure, no HUD stays up: the progress HUD has gone with the message.
    EXPECT_FALSE(shownHUDText(form->view())) << "the progress HUD does not stay up";
    EXPECT_TRUE(formIsUp());
    EXPECT_EQ(KQUser::getAllSenders()->count(), 0u);
}

TEST_F(AddressForm, ASecondTapWhileASenderIsSavedSendsNothingAndOnlyTheFormCloses) {
    NoticeRecorder notices({KQAddUserInfoNotification});
    testsupport::TestServer server;
    auto held = std::make_shared<sampleservice::ReplyHold>();
    // The server holds its reply until released, and the reply carries the id 77.
    server.route("POST", "/customer/mine/add_sender", testsupport::heldJSON(held, R"({"result": {"id": "77"}})"));
    LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(server.url("/customer/")));
    auto sendForm = openOverASendForm(true);
    ASSERT_EQ(navigation_->viewControllers().size(), 3u);
    ASSERT_TRUE(form_->nextButton()->isEnabled());

    tapSave();
    ASSERT_TRUE(server.waitForRequests(1));
    // The save button is off while the request is under way.
    EXPECT_FALSE(form_->nextButton()->isEnabled()) << "off while the save runs";
    // Typing while the save runs does not bring it back.
    form_->nameTextFiled()->setText("小林林");
    // `textFieldChanged` is the form's own change handler. Running it does not turn the button
    // back on during a save.
    form_->textFieldChanged();
    EXPECT_FALSE(form_->nextButton()->isEnabled());
    tapSave();
    form_->deleteAction(nullptr);
    // A deletion asked for during the save shows no alert.
    EXPECT_FALSE(shownAlert());
    // The first save's answer is still held: whatever else was sent is under way too.
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*form_), 1u) << "the second tap sent nothing";

    held->release();
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return shownHUDText(form_->view()) == "添加成功";
    }));
    // Once "添加成功" shows and 2.5 s pass, there is one sender with id 77, one notice, and a stack of
    // two: only the form was popped.
    pass(2.5);
    EXPECT_EQ(onlySenderID(), "77");
    EXPECT_EQ(notices.names(), std::vector<std::string>{KQAddUserInfoNotification});
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_EQ(navigation_->topViewController(), sendForm) << "the screen beneath stays";
}

TEST_F(AddressForm, ASecondTapOnASavedReceiverStoresNothingAndOnlyTheFormCloses) {
    auto sendForm = openOverASendForm(false);
    // A receiver is saved on the device at once, so the success HUD shows right after the tap.
    tapSave();
    EXPECT_EQ(shownHUDText(form_->view()), "添加成功");
    EXPECT_FALSE(form_->nextButton()->isEnabled()) << "the form is leaving";
    // This second tap stores nothing more and pops nothing more.
    tapSave();
    pass(2.5);
    EXPECT_EQ(KQUser::getAllReceivers()->count(), 1u);
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_EQ(navigation_->topViewController(), sendForm);

    // A screen that came above the form while its HUD showed is not the form's to close.
    openOverASendForm(false);
    tapSave();
    auto above = ns::make<LZViewController>();
    push(above);
    pass(2.5);
    EXPECT_EQ(navigation_->topViewController(), above);
}

TEST_F(AddressForm, AFailedSaveTakesTheNextTap) {
    std::atomic<int> replies{0};
    testsupport::TestServer server;
    auto held = std::make_shared<sampleservice::ReplyHold>();
    // The first save fails at once; the second waits.
    server.route("POST", "/customer/mine/add_sender",
                 [&replies, second = testsupport::heldJSON(held, R"({"result": {"id": "78"}})")](
                     const testsupport::RecordedRequest& request) {
                     if (replies++ == 0) {
                         return testsupport::Reply::json(R"({"error": {"code": -32000, "message": "服务暂不可用"}})");
                     }
                     return second(request);
                 });
    LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(server.url("/customer/")));
    openOverASendForm(true);
    // A reference to `form_`, so the lambdas below read the current form.
    const auto& form = form_;
    tapSave();
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return shownHUDText(form->view()) == "服务暂不可用";
    }));
    EXPECT_TRUE(form->nextButton()->isEnabled()) << "a failure gives the button back at once";
    // The failure stores no sender.
    EXPECT_EQ(onlySenderID(), "0 senders");

    // Tapped again before the failure's HUD has hidden: that hiding does not end the new save.
    tapSave();
    ASSERT_TRUE(server.waitForRequests(2));
    pass(2.0);
    EXPECT_FALSE(form->nextButton()->isEnabled()) << "the second save still runs";
    // A third tap during the second save sends nothing: the server sees only two requests in all.
    tapSave();
    held->release();
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return onlySenderID() == "78";
    }));
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(AddressForm, ASaveDroppedOnAnAccountChangeGivesTheButtonBack) {
    testsupport::TestServer server;
    auto held = std::make_shared<sampleservice::ReplyHold>();
    server.route("POST", "/customer/mine/add_sender", testsupport::heldJSON(held, R"({"result": {"id": "79"}})"));
    LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(server.url("/customer/")));
    openOverASendForm(true);
    tapSave();
    ASSERT_TRUE(server.waitForRequests(1));
    // Another account signs in while the save's reply is held.
    logIn("13800000002", "salut2024");
    held->release();
    ASSERT_TRUE(runUntil([&] {
        // A tenth of a second runs at each check until the dropped reply has given the button
        // back.
        host_->runFor(0.1);
        return form_->nextButton()->isEnabled();
    })) << "the reply is dropped and its HUD hides";
    // The dropped reply stores nothing, and the form stays up.
    EXPECT_EQ(onlySenderID(), "0 senders");
    EXPECT_TRUE(formIsUp());
}

TEST_F(AddressForm, AFormGoneBeforeTheReplyGetsNothing) {
    NoticeRecorder notices({KQAddUserInfoNotification, KQDefaultSenderDidChangeNotification});
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/mine/add_sender", sampleservice::Fault::held(hold));
    auto form = open(true);
    fill("小林", "13800000009", "建国路 88 号");
    chooseRegion("110000-110100-110105", "北京市 北京市 朝阳区");
    save();
    // Waits until the request has reached the service, so the reply is the only step still to
    // come.
    ASSERT_TRUE(runUntil([&] { return !requestsTo("mine/add_sender").empty(); }));
    navigation_->popViewControllerAnimated(false);
    host_->runOnce();
    const ns::Weak<KQAddUserInfoViewController> weak(form_);
    // The test's and the fixture's references are both dropped, so the weak reference shows
    // whether the form was freed.
    form.reset();
    form_.reset();
    pass(0.5);
    EXPECT_FALSE(weak.lock());
    hold->release();
    // After release, the held request settles with nothing stored and no notice posted.
    EXPECT_TRUE(requestsSettled(*host_));
    EXPECT_EQ(KQUser::getAllSenders()->count(), 0u);
    EXPECT_TRUE(notices.names().empty());
}

TEST_F(AddressForm, ClearingTheAddressDisablesSaving) {
    auto form = open(
        false, storedUser("zvq-1", false, std::string("110000-110100-110105"), std::string("北京市 北京市 朝阳区")));
    EXPECT_FALSE(form->clearButton()->isHidden());
    EXPECT_TRUE(form->nextButton()->isEnabled());
    // Clearing a stored receiver's address brings back the placeholder and turns the save off.
    form->clearAction(nullptr);
    EXPECT_EQ(form->addressTextFiled()->text(), "");
    EXPECT_TRUE(form->clearButton()->isHidden());
    EXPECT_FALSE(form->textViewPlaceholderLabel()->isHidden());
    EXPECT_FALSE(form->nextButton()->isEnabled()) << "an empty address cannot be saved";
}

TEST_F(AddressForm, EditingASenderLooksAsTheReference) {
    auto form =
        open(true, storedUser("12", true, std::string("110000-110100-110105"), std::string("北京市 北京市 朝阳区")));
    // Half a second lets the push settle before the window is compared with the stored reference
    // image.
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "courier/address_form_edit_sender.png"));
}

}  // namespace
