/*
 * Tests for the courier address screens: the sender and receiver choice lists, the sender and
 * receiver manage lists, and the address book with its two tabs. Each test stores addresses
 * through the fixture's storeAddress, sets faults on the sample service, opens a screen on the
 * fixture's navigation stack, and then reads the screen's list array, its table rows, the stored
 * IDs, the user defaults, the notices and any alert. A fault for the sender list route is set
 * before the sender list opens, because opening the list sends its refresh. The tests share state
 * through the service, the standard user defaults, the current account's database and the
 * signed-in token, so some tests sign in again or pop the screens they pushed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "courier/KQAddUserInfoViewController.h"
#include "courier/KQCourierNotifications.h"
#include "courier/KQManageAllUserListTableViewController.h"
#include "courier/KQManageUserListTableViewController.h"
#include "courier/KQPeopleInfoManageTableViewCell.h"
#include "courier/KQPeopleInfoSelectTableViewCell.h"
#include "courier/KQReceiverListTableViewController.h"
#include "courier/KQSenderListTableViewController.h"
#include "courier/model/KQCourierDatabase.h"
#include "courier/model/KQUser.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/NavigationItem.h"
#include "tests/courier/CourierScreenFixture.h"
#include "tests/courier/HeldCourierRequests.h"
#include "tests/courier/NoticeRecorder.h"
#include "tests/support/LongestMeasuredText.h"
#include "tests/support/ReferenceImage.h"
#include "tools/sample_service/Fault.h"
#include "ui/LZProvinceListPickerView.h"
#include "ui/LZShownText.h"
#include "ui/ViewSizes.h"

namespace {

// The names of the list's addresses, joined by spaces.
std::string namesOf(const ns::Ref<ns::MutableArray>& list) {
    // Builds the text from an empty string and adds a space only before a name that is not the
    // first: one name gives "旧寄件人" with no space, and an empty list gives "", which tests compare
    // against for cleared lists.
    std::string names;
    for (const auto& user : *list) {
        if (!names.empty()) names += " ";
        // A record without a name still counts as a word, "(none)", so a nameless row cannot
        // vanish from the joined text.
        names += ns::cast<KQUser>(user)->name().value_or("(none)");
    }
    return names;
}

// Gives "(none)" when the key holds no string, so a test can tell an unset default from any stored
// ID.
std::string defaultsText(const std::string& key) {
    return ns::UserDefaults::standardUserDefaults()->stringForKey(key).value_or("(none)");
}

// Adds the helpers the address tests repeat: filling the add form, waiting for the sender refresh,
// and pushing a manage list.
class AddressLists : public CourierScreenFixture {
protected:
    void TearDown() override {
        // Held requests are removed before the base fixture's teardown, including for tests that
        // install them without keeping the handle, so no held state is left for the next test.
        HeldCourierRequests::remove();
        CourierScreenFixture::TearDown();
    }

    // Fills the address form pushed on top and saves it.
    ns::Ref<KQAddUserInfoViewController> saveAddressForm(const std::string& name) {
        auto form = ns::cast<KQAddUserInfoViewController>(topScreen());
        // EXPECT rather than ASSERT because the helper returns a value; the null form goes back to
        // the caller, whose own ASSERT_TRUE stops the test.
        EXPECT_TRUE(form) << "the address form is on top";
        if (!form) return form;
        form->nameTextFiled()->setText(name);
        form->phoneTextFiled()->setText("13800000009");
        form->addressTextFiled()->setText("建国路 88 号");
        // The region is given by calling the form's picker callback directly with a code and a
        // name, as a finished pick would, so no picker has to be shown or scrolled.
        auto picker = ns::make<LZProvinceListPickerView>(cg::rectZero, nullptr);
        form->listPickFinished(*picker, ns::Dictionary::of({{"code", ns::str("110000-110100-110105")},
                                                            {"name", ns::str("北京市 北京市 朝阳区")}}));
        // Saves the form; the run of the host loop lets the save's queued work happen before the
        // caller checks the lists.
        form->loginAction(nullptr);
        host_->runOnce();
        return form;
    }

    // Lets the sender list's refresh come back.
    void waitForSenderRefresh(std::size_t count = 1) { waitForRequest("mine/list_sender", count); }

    // The manage list of the kind, pushed from the choice list's "管理".
    ns::Ref<KQManageUserListTableViewController> openManageList(const ns::Ref<ui::Button>& manageButton) {
        EXPECT_TRUE(tapView(*manageButton));
        // The wait lets the push animation end before the top screen is read; a read that comes
        // too early would still find the choice list.
        pass(0.6);
        return ns::cast<KQManageUserListTableViewController>(topScreen());
    }
};

TEST_F(AddressLists, SenderListShowsTheStoredSendersThenTheServices) {
    // One stored sender and one stored receiver: the receiver's ID is checked after the refresh to
    // show that the refresh replaces only the senders.
    storeAddress("old", true, "旧寄件人");
    storeAddress("zvq1", false, "王芳");
    // The refresh's reply is held until the stored rows have been looked at.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // The fault is set before the list opens, because opening sends the refresh; the reply waits
    // for the hold to be released.
    service_->setFault(kListSenderRoute, sampleservice::Fault::held(hold));
    auto list = open(ns::make<KQSenderListTableViewController>());
    EXPECT_EQ(list->title(), "选择寄件人地址");
    EXPECT_EQ(list->loginButton()->titleForState(ui::ControlStateNormal), "添加寄件人地址");
    EXPECT_EQ(list->manageButton()->titleForState(ui::ControlStateNormal), "管理");
    // Before any reply the list shows the table's senders only.
    EXPECT_EQ(namesOf(list->listArray()), "旧寄件人") << "at once";
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    hold->release();

    // The request carries the signed-in token in its query and an empty params object in its body.
    auto request = waitForRequest("mine/list_sender");
    EXPECT_EQ(request.query, "token=" + token_);
    EXPECT_EQ(request.body, R"({"params":{}})");
    EXPECT_EQ(namesOf(list->listArray()), "小林 小林（公司）");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    // The stored senders are rewritten to the reply's list, so the old sender is gone from the
    // table too.
    EXPECT_EQ(namesOf(KQUser::getAllSenders()), "小林 小林（公司）") << "the table holds the service's list";
    EXPECT_EQ(storedIDs(false), "zvq1");
    EXPECT_FALSE(shownHUDText(list->view())) << "the refresh shows nothing";
}

TEST_F(AddressLists, SenderListKeepsItsRowsWhenTheRefreshBringsNone) {
    struct Case {
        std::string name;
        sampleservice::Fault fault;
    };
    // Four replies that bring no senders: an empty array, a result without the key, an HTTP 500,
    // and an error object whose code is not the logout code.
    const std::vector<Case> cases = {
        {"an empty list", sampleservice::Fault::body({{"result", {{"sender_list", sampleservice::Json::array()}}}})},
        {"no list", sampleservice::Fault::body({{"result", sampleservice::Json::object()}})},
        {"HTTP 500", sampleservice::Fault::of(sampleservice::Fault::Kind::ServerError)},
        {"another error", sampleservice::Fault::errorObject("-32000", "服务暂不可用")},
    };
    storeAddress("old", true, "旧寄件人");
    // Requests accumulate across the cases, so each case waits for the next total: one, then two,
    // and so on.
    std::size_t refreshes = 0;
    for (const auto& c : cases) {
        service_->setFault(kListSenderRoute, c.fault);
        auto list = open(ns::make<KQSenderListTableViewController>());
        waitForSenderRefresh(++refreshes);
        EXPECT_EQ(namesOf(list->listArray()), "旧寄件人") << c.name;
        EXPECT_EQ(storedIDs(true), "old") << c.name;
        EXPECT_FALSE(shownHUDText(list->view())) << c.name;
        EXPECT_FALSE(shownAlert()) << c.name;
        // The list is popped and the loop run once so that the next case opens a new list, which
        // sends its own refresh.
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(AddressLists, SenderListLogsOutOnTheLogoutCode) {
    service_->setFault(kListSenderRoute, sampleservice::Fault::errorObject("-32702", "登录已过期，请重新登录"));
    auto list = open(ns::make<KQSenderListTableViewController>());
    waitForSenderRefresh();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "登录已过期，请重新登录");
    // The alert comes while the list is still on top; nothing leaves before the button is tapped.
    EXPECT_EQ(topScreen(), list);
    alert->tapButtonAtIndex(0);
    pass(0.6);
    EXPECT_NE(topScreen(), list) << "the list pops itself";
    // Tapping the alert's only button clears the login flag and asks the delegate to present the
    // login screen, which the delegate counts.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->boolForKey("kHasLogin"));
    EXPECT_EQ(delegate_->loginsPresented, 1);
}

// The alert comes while the user may have gone on: the list closes itself with whatever was
// pushed above it, and only when it is still in the stack.
TEST_F(AddressLists, TheLogoutAlertClosesTheSenderListWithWhatStandsAboveIt) {
    struct Case {
        const char* name;
        bool formAbove;
        bool listLeftBefore;
    };
    const Case cases[] = {
        {"the list on top", false, false},
        {"the address form pushed above the list", true, false},
        {"the list already left", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain screen goes under the list, so after the list closes the stack holds the root
        // and this screen, which is the two screens checked below in every case.
        auto sendForm = open(ns::make<LZViewController>());
        // The list's refresh is held before it leaves, so the form can be pushed, or the list
        // popped, before the reply arrives.
        auto held = HeldCourierRequests::install();
        auto list = open(ns::make<KQSenderListTableViewController>());
        ASSERT_TRUE(runUntil([&] { return held->heldCount() == 1; }));
        if (c.formAbove) {
            ASSERT_TRUE(tapView(*list->loginButton()));
            pass(0.6);
            ASSERT_TRUE(ns::cast<KQAddUserInfoViewController>(topScreen()));
        }
        // The fault is set while the request is still held, so the request gets the logout reply
        // once it is let go.
        service_->setFault(kListSenderRoute, sampleservice::Fault::errorObject("-32702", "登录已过期，请重新登录"));
        held->letGo();
        ASSERT_TRUE(runUntil([&] {
            host_->runOnce();
            return static_cast<bool>(shownAlert());
        }));
        // In this case the list leaves the stack before the alert's button is tapped, and the tap
        // must then pop nothing else.
        if (c.listLeftBefore) {
            navigation_->popViewControllerAnimated(false);
            host_->runOnce();
        }
        shownAlert()->tapButtonAtIndex(0);
        pass(0.6);
        EXPECT_EQ(navigation_->viewControllers().size(), 2u);
        EXPECT_EQ(topScreen(), sendForm) << "the screen below the list stays";
        EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->boolForKey("kHasLogin"));
        EXPECT_TRUE(requestsSettled(*host_));

        // Each case is undone before the next: held requests removed, dialogs closed, the
        // presented login dismissed, the stack popped to its root, and the account signed in
        // again.
        HeldCourierRequests::remove();
        ui::DialogWindow::closeAll();
        if (navigation_->presentedViewController()) navigation_->dismissViewControllerAnimated(false);
        navigation_->popToRootViewControllerAnimated(false);
        host_->runOnce();
        signIn();
    }
    // Every case presents the login screen exactly once.
    EXPECT_EQ(delegate_->loginsPresented, static_cast<int>(std::size(cases)));
}

TEST_F(AddressLists, AHugeLogoutMessageIsShownInPart) {
    // The message is twice the shown limit, in one-byte characters.
    service_->setFault(kListSenderRoute,
                       sampleservice::Fault::errorObject("-32702", std::string(2 * LZShownTextLimit, 'x')));
    open(ns::make<KQSenderListTableViewController>());
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return static_cast<bool>(shownAlert());
    }));
    // The message is cut to the limit and gets an ellipsis: with a limit of 100, the 200 x's show
    // as 100 x's and "…", which is 3 more bytes in UTF-8, for 103.
    EXPECT_EQ(shownAlert()->message()->size(), LZShownTextLimit + std::string("…").size());
    // The alert's body label shows the same cut text as its message.
    EXPECT_EQ(shownAlert()->bodyLabel()->text(), shownAlert()->message());
}

TEST_F(AddressLists, SenderListDropsARefreshOfThePreviousAccountAndShowsTheNewAccountsSenders) {
    storeAddress("old", true, "旧寄件人");
    auto held = HeldCourierRequests::install();
    auto list = open(ns::make<KQSenderListTableViewController>());
    ASSERT_TRUE(runUntil([&] { return held->heldCount() == 1; }));
    // Signing in as the other account changes the fixture's token, which is kept to recognize the
    // new account's request.
    logIn("13800000002", "salut2024");
    const auto newToken = token_;
    host_->runOnce();
    // The list clears its rows when the account changes, before any reply comes back.
    EXPECT_EQ(namesOf(list->listArray()), "") << "the previous account's rows go at once";
    held->letGo();
    // The dropped request may still reach the service: its reply is not taken.
    ASSERT_TRUE(runUntil([&] {
        auto requests = requestsTo("mine/list_sender");
        return !requests.empty() && requests.back().query == "token=" + newToken;
    })) << "the new account's senders are asked for";
    // Waits for replies to every list_sender request sent so far, the dropped one included, so a
    // late reply would already have shown in the checks below.
    waitForSenderRefresh(requestsTo("mine/list_sender").size());
    EXPECT_EQ(namesOf(list->listArray()), "");
    EXPECT_EQ(storedIDs(true), "") << "the new account's table takes none of the old account's senders";
}

// A list whose account changed shows the new account's rows: a tap then acts on the new account's
// own address, never on one of the previous account.
TEST_F(AddressLists, EveryAddressListShowsTheNewAccountsRowsAfterAChange) {
    // The sender refresh fails on every request, so each list keeps showing only the stored rows
    // of its account.
    service_->setFault(kListSenderRoute, sampleservice::Fault::errorObject("-32000", "暂不可用").always());
    // The second account's addresses are stored while it is signed in; signing in again then
    // returns to the first account, whose key ends in 13800000001.
    logIn("13800000002", "salut2024");
    storeAddress("s9", true, "新寄件人");
    storeAddress("r9", false, "新收件人");
    signIn();
    storeAddress("s1", true, "寄一");
    storeAddress("r1", false, "收一");

    // Four screens are stacked under the first account: the receiver list, the sender list, a
    // sender manage list and the address book.
    auto receivers = open(ns::make<KQReceiverListTableViewController>());
    auto senders = open(ns::make<KQSenderListTableViewController>());
    auto manageSenders = ns::make<KQManageUserListTableViewController>();
    manageSenders->setIsSender(true);
    open(manageSenders);
    auto book = open(ns::make<KQManageAllUserListTableViewController>());
    ASSERT_EQ(namesOf(receivers->listArray()), "收一");
    ASSERT_EQ(namesOf(book->senderList()), "寄一");

    logIn("13800000002", "salut2024");
    // One run of the loop lets the account change reach every screen in the stack, the covered
    // ones included.
    host_->runOnce();
    EXPECT_EQ(namesOf(receivers->listArray()), "新收件人");
    EXPECT_EQ(namesOf(senders->listArray()), "新寄件人");
    EXPECT_EQ(namesOf(manageSenders->listArray()), "新寄件人");
    EXPECT_EQ(namesOf(book->senderList()), "新寄件人");
    EXPECT_EQ(namesOf(book->receiverList()), "新收件人");
    // The book shows its sender tab, so its table holds the one sender of the new account.
    EXPECT_EQ(book->tableView()->numberOfRowsInSection(0), 1);

    navigation_->popToViewController(receivers, false);
    host_->runOnce();
    // Choosing the receiver writes the new account's default under its own key and leaves the
    // first account's key unset.
    tapRow(*receivers->tableView(), 0);
    EXPECT_EQ(defaultsText("DefaultReceiveUserID_13800000002"), "r9");
    EXPECT_EQ(defaultsText("DefaultReceiveUserID_13800000001"), "(none)");
}

TEST_F(AddressLists, ChoosingARowMarksItsDefaultAndCloses) {
    struct Case {
        bool isSender;
        std::string defaultsKey;
    };
    // The service's list holds no sender with ID "s2": the sender list only shows local rows.
    service_->setFault(kListSenderRoute, sampleservice::Fault::errorObject("-32000", "暂不可用").always());
    storeAddress("s1", true, "寄一");
    storeAddress("s2", true, "寄二");
    storeAddress("r1", false, "收一");
    storeAddress("r2", false, "收二");
    for (const Case& c :
         {Case{true, "DefaultSendUserID_13800000001"}, Case{false, "DefaultReceiveUserID_13800000001"}}) {
        // Records only the default-change notice of the kind under test.
        NoticeRecorder notices(
            {c.isSender ? KQDefaultSenderDidChangeNotification : KQDefaultReceiverDidChangeNotification});
        ns::Ref<KQAddressChoiceListTableViewController> list;
        if (c.isSender) {
            list = open(ns::make<KQSenderListTableViewController>());
            // The sender list waits for its refresh to fail before the tap, so no late reply can
            // change the rows after it.
            waitForSenderRefresh();
        } else {
            list = open(ns::make<KQReceiverListTableViewController>());
            EXPECT_EQ(list->title(), "选择收件人地址");
            EXPECT_EQ(list->loginButton()->titleForState(ui::ControlStateNormal), "添加收件人地址");
        }
        // Row 1 is the second stored address of the kind.
        tapRow(*list->tableView(), 1);
        EXPECT_EQ(defaultsText(c.defaultsKey), c.isSender ? "s2" : "r2");
        EXPECT_EQ(notices.notices.size(), 1u);
        EXPECT_NE(topScreen(), list) << "closed";
        // Two stored addresses, three names: the chosen one shows a second time at the end, and
        // the selection is cleared.
        EXPECT_EQ(namesOf(list->listArray()), c.isSender ? "寄一 寄二 寄二" : "收一 收二 收二")
            << "the closing list took its own notice";
        EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
    }
    // Choosing an address sends nothing to the add route.
    EXPECT_TRUE(requestsTo("mine/add_sender").empty());
}

TEST_F(AddressLists, ARowWithoutAnIDIsOnlyDeselected) {
    // The reply holds one sender with a name, phone, address and region but no ID.
    service_->setFault(kListSenderRoute, sampleservice::Fault::body({{"result",
                                                                      {{"sender_list",
                                                                        {{{"name", "无编号"},
                                                                          {"phone", "13800000009"},
                                                                          {"address", "建国路 88 号"},
                                                                          {"region_code", "110105"}}}}}}}));
    auto list = open(ns::make<KQSenderListTableViewController>());
    waitForSenderRefresh();
    ASSERT_EQ(namesOf(list->listArray()), "无编号");
    NoticeRecorder notices({KQDefaultSenderDidChangeNotification});
    // Tapping a row without an ID clears the selection and neither closes the list, writes a
    // default nor sends a notice.
    tapRow(*list->tableView(), 0);
    EXPECT_EQ(topScreen(), list) << "the list stays";
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
    EXPECT_TRUE(notices.notices.empty());
    EXPECT_EQ(defaultsText("DefaultSendUserID_13800000001"), "(none)");
}

TEST_F(AddressLists, ASenderAddedFromTheListShowsOnce) {
    auto list = open(ns::make<KQSenderListTableViewController>());
    waitForSenderRefresh();
    ASSERT_EQ(namesOf(list->listArray()), "小林 小林（公司）");
    // The add button pushes the form that the helper then fills and saves.
    ASSERT_TRUE(tapView(*list->loginButton()));
    pass(0.6);
    auto form = saveAddressForm("小新");
    ASSERT_TRUE(form);
    // A form pushed from the sender list adds a sender.
    EXPECT_TRUE(form->isSender());
    waitForRequest("mine/add_sender");
    // The new sender is appended once after the two refreshed ones: three rows, not four.
    EXPECT_EQ(namesOf(list->listArray()), "小林 小林（公司） 小新");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(AddressLists, AReceiverAddedFromTheListIsAppended) {
    storeAddress("r1", false, "收一");
    auto list = open(ns::make<KQReceiverListTableViewController>());
    ASSERT_TRUE(tapView(*list->loginButton()));
    pass(0.6);
    // Stored behind the list's back: the list does not reload, so this one stays out.
    storeAddress("r0", false, "收零");
    auto form = saveAddressForm("收二");
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isSender());
    // Only the saved receiver is appended to the list's existing row; the one stored behind its
    // back does not show.
    EXPECT_EQ(namesOf(list->listArray()), "收一 收二");
}

TEST_F(AddressLists, ManageListsEditTheirKind) {
    // The refresh fails so the sender manage list shows the stored sender alone.
    service_->setFault(kListSenderRoute, sampleservice::Fault::errorObject("-32000", "暂不可用").always());
    storeAddress("s1", true, "寄一");
    storeAddress("r1", false, "收一");
    struct Case {
        bool isSender;
        std::string title, names;
    };
    for (const Case& c : {Case{true, "常用寄件人管理", "寄一"}, Case{false, "常用收件人管理", "收一"}}) {
        ns::Ref<KQAddressChoiceListTableViewController> list;
        if (c.isSender) {
            list = open(ns::make<KQSenderListTableViewController>());
        } else {
            list = open(ns::make<KQReceiverListTableViewController>());
        }
        // The manage list is pushed by the choice list's manage button and takes the choice list's
        // kind.
        auto manage = openManageList(list->manageButton());
        ASSERT_TRUE(manage) << c.title;
        EXPECT_EQ(manage->isSender(), c.isSender);
        EXPECT_EQ(manage->title(), c.title);
        EXPECT_EQ(namesOf(manage->listArray()), c.names);
        // Tapping a row opens the form in modify mode.
        tapRow(*manage->tableView(), 0);
        auto form = ns::cast<KQAddUserInfoViewController>(topScreen());
        ASSERT_TRUE(form) << c.title;
        EXPECT_TRUE(form->isModify());
        EXPECT_EQ(form->isSender(), c.isSender);
        // The form holds the manage list's own record object, not a copy read again from the
        // table.
        EXPECT_EQ(form->user(), manage->listArray()->objectAtIndex(0)) << "the list's own record";
        // Back to the root between the cases so each choice list opens fresh.
        navigation_->popToRootViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(AddressLists, DeletingTheLastReceiverLeavesAnEmptyManageList) {
    storeAddress("r1", false, "收一");
    auto manage = ns::make<KQManageUserListTableViewController>();
    manage->setIsSender(false);
    open(manage);
    tapRow(*manage->tableView(), 0);
    auto form = ns::cast<KQAddUserInfoViewController>(topScreen());
    ASSERT_TRUE(form);
    // Deleting asks for confirmation; button 1 is the one that goes on with the delete, as the
    // empty table below shows.
    form->deleteAction(nullptr);
    shownAlert()->tapButtonAtIndex(1);
    host_->runOnce();
    EXPECT_EQ(manage->tableView()->numberOfRowsInSection(0), 0);
    // The wait lets the form finish closing, so the manage list is back on top.
    pass(2.0);
    EXPECT_EQ(topScreen(), manage);
    bool showsText = false;
    // Every label among the manage list's subviews must be hidden for the empty list.
    for (const auto& view : manage->view()->subviews()) {
        if (auto label = ns::cast<ui::Label>(view)) showsText = showsText || !label->isHidden();
    }
    EXPECT_FALSE(showsText) << "no empty text";
}

TEST_F(AddressLists, AddressBookShowsEachTabAndItsEmptyText) {
    auto book = open(ns::make<KQManageAllUserListTableViewController>());
    EXPECT_EQ(book->allOrderButton()->titleForState(ui::ControlStateNormal), "寄件人");
    EXPECT_EQ(book->unreceiveOrderButton()->titleForState(ui::ControlStateNormal), "收件人");
    // The title view is the view that holds both tab buttons.
    EXPECT_EQ(book->navigationItem()->titleView(), book->allOrderButton()->superview());
    struct Step {
        bool tapReceivers;
        std::string text, button;
    };
    // Sender, receiver, then sender again, so a switch back restores the sender tab's empty text
    // and button title.
    for (const Step& s : {Step{false, "常用寄件人地址列表为空", "添加寄件人地址"},
                          Step{true, "常用收件人地址列表为空", "添加收件人地址"},
                          Step{false, "常用寄件人地址列表为空", "添加寄件人地址"}}) {
        ASSERT_TRUE(tapView(s.tapReceivers ? *book->unreceiveOrderButton() : *book->allOrderButton()));
        EXPECT_EQ(book->selectedIndex(), s.tapReceivers ? 1 : 0);
        EXPECT_FALSE(book->emptyLabel()->isHidden());
        EXPECT_EQ(book->emptyLabel()->text(), s.text);
        EXPECT_EQ(book->loginButton()->titleForState(ui::ControlStateNormal), s.button);
        // The empty text is centred horizontally on the screen.
        EXPECT_EQ(centerX(*book->emptyLabel()), width(*book->view()) / 2);
    }

    // The first sender: added on the service, and the text goes.
    ASSERT_TRUE(tapView(*book->loginButton()));
    pass(0.6);
    saveAddressForm("小新");
    waitForRequest("mine/add_sender");
    // Saving the first sender hides the empty text and shows one row.
    EXPECT_TRUE(book->emptyLabel()->isHidden());
    EXPECT_EQ(namesOf(book->senderList()), "小新");
    EXPECT_EQ(book->tableView()->numberOfRowsInSection(0), 1);
    pass(3.0);

    // A receiver added here shows on the next opening only: nothing announces it.
    ASSERT_TRUE(tapView(*book->unreceiveOrderButton()));
    ASSERT_TRUE(tapView(*book->loginButton()));
    pass(0.6);
    saveAddressForm("收二");
    pass(3.0);
    EXPECT_EQ(topScreen(), book);
    // The book does not reload the receiver tab, so it stays empty with its empty text shown.
    EXPECT_EQ(namesOf(book->receiverList()), "");
    EXPECT_FALSE(book->emptyLabel()->isHidden());
    navigation_->popViewControllerAnimated(false);
    // A new book reads the table when it opens, so the saved receiver shows there.
    auto reopened = open(ns::make<KQManageAllUserListTableViewController>());
    EXPECT_EQ(namesOf(reopened->receiverList()), "收二");
}

TEST_F(AddressLists, AddressBookRowsEditTheirKind) {
    storeAddress("s1", true, "寄一");
    storeAddress("r1", false, "收一");
    auto book = open(ns::make<KQManageAllUserListTableViewController>());
    // The sender tab first, then the receiver tab, each with one stored row.
    for (bool receivers : {false, true}) {
        if (receivers) {
            ASSERT_TRUE(tapView(*book->unreceiveOrderButton()));
        }
        tapRow(*book->tableView(), 0);
        auto form = ns::cast<KQAddUserInfoViewController>(topScreen());
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isModify());
        // The form's kind follows the tab the row came from.
        EXPECT_EQ(form->isSender(), !receivers);
        EXPECT_EQ(form->user()->name(), receivers ? "收一" : "寄一");
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(AddressLists, ListRowsMeasureTheirAddresses) {
    // The fixed text engine makes text widths fixed, so the heights below are exact numbers.
    useFixedTextEngine();
    // 46 characters of 13 points: three lines of 22 within the lists' 295 points (2 × 15.6 within
    // the send form's 322), 3 × 15.6 rounded up.
    std::string address;
    for (int i = 0; i < 46; ++i) address += "路";
    auto user = storeAddress("s1", true, "寄一", std::nullopt, address);
    // Each height is the address height plus the cell's fixed part: 32 + 50 = 82 for the send
    // form's row, 47 + 45 = 92 for the choice row and 47 + 50 = 97 for the manage row.
    EXPECT_EQ(KQPeopleInfoTableViewCell::heightForUser(user), 32 + 50);
    EXPECT_EQ(KQPeopleInfoSelectTableViewCell::heightForUser(user), 47 + 45);
    EXPECT_EQ(KQPeopleInfoManageTableViewCell::heightForUser(user), 47 + 50);

    auto book = open(ns::make<KQManageAllUserListTableViewController>());
    auto row = cellAt<KQPeopleInfoManageTableViewCell>(*book->tableView(), 0);
    ASSERT_TRUE(row);
    // The manage row in the book has the height that heightForUser gave, 97.
    EXPECT_EQ(height(*row), 97);
    EXPECT_FALSE(row->icon()->isHidden());
    EXPECT_TRUE(row->idIcon()->isHidden());
    EXPECT_FALSE(row->arrowImageView()->isHidden());
    // The title starts 10 points right of the icon, and the address ends 10 points left of the
    // arrow.
    EXPECT_EQ(left(*row->titleLabel()), right(*row->icon()) + 10);
    EXPECT_EQ(right(*row->addressLabel()), left(*row->arrowImageView()) - 10);
    // The phone ends where the address ends.
    EXPECT_EQ(right(*row->phoneLabel()), right(*row->addressLabel()));

    storeAddress("r1", false, "收一", std::nullopt, address);
    auto list = open(ns::make<KQReceiverListTableViewController>());
    auto choice = cellAt<KQPeopleInfoSelectTableViewCell>(*list->tableView(), 0);
    ASSERT_TRUE(choice);
    EXPECT_EQ(height(*choice), 92);
    // The choice row hides the arrow, so its address runs to 15 points from the row's right edge.
    EXPECT_TRUE(choice->arrowImageView()->isHidden());
    EXPECT_EQ(right(*choice->addressLabel()), width(*choice) - 15);
    EXPECT_EQ(height(*choice->addressLabel()), 32) << "the height the address row gave it";
}

// Texts of any size: a row shows, and lays out, their start only. The senders' texts are just
// past the bound: the fault's text of 3 × (bound + 1) bytes holds more characters than the bound,
// none of them longer than three bytes.
TEST_F(AddressLists, HugeSenderTextsAreShownAndMeasuredInPart) {
    // Records the longest text laid out while it lives, in UTF-16 units, which is checked at the
    // end of the test.
    LongestMeasuredText measured;
    service_->setFault(kListSenderRoute,
                       sampleservice::Fault::hugeText({"name", "phone", "address"}, 3 * (LZShownTextLimit + 1)));
    auto list = open(ns::make<KQSenderListTableViewController>());
    waitForSenderRefresh();
    // The reply has two senders; the first is checked.
    ASSERT_EQ(list->listArray()->count(), 2u);
    auto row = cellAt<KQPeopleInfoSelectTableViewCell>(*list->tableView(), 0);
    ASSERT_TRUE(row);
    for (const auto& label : {row->titleLabel(), row->phoneLabel(), row->addressLabel()}) {
        const auto shown = label->text().value_or("");
        // Each label shows limit characters and an ellipsis, limit + 1 UTF-16 units in all.
        EXPECT_EQ(ns::utf16Length(shown), LZShownTextLimit + 1) << shown.substr(0, 30);
        EXPECT_TRUE(shown.ends_with("…")) << shown.substr(0, 30);
    }
    // The send form's row and the manage lists' rows measure the sender too.
    const auto sender = ns::cast<KQUser>(list->listArray()->objectAtIndex(0));
    // Measuring with the other two cells makes the recorder see their layout too; the heights are
    // not used.
    KQPeopleInfoTableViewCell::heightForUser(sender);
    KQPeopleInfoManageTableViewCell::heightForUser(sender);
    // No text longer than limit + 1 units was laid out by any of the three cells.
    EXPECT_LE(measured.units(), LZShownTextLimit + 1) << "a sender's whole text was laid out";
}

// A list of any length: its first senders, up to the bound, are shown and stored in its place.
TEST_F(AddressLists, AHugeSenderListIsTakenUpToItsBound) {
    storeAddress("old", true, "旧寄件人");
    // The reply holds one sender more than the list's bound.
    service_->setFault(kListSenderRoute, sampleservice::Fault::hugeList({"sender_list"}, KQAddressListLimit + 1));
    auto list = open(ns::make<KQSenderListTableViewController>());
    waitForSenderRefresh();
    // The list keeps the reply's first senders up to the bound and drops the last one.
    EXPECT_EQ(list->listArray()->count(), KQAddressListLimit);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(KQAddressListLimit));
    EXPECT_EQ(ns::cast<KQUser>(list->listArray()->objectAtIndex(1))->name(), "小林（公司）")
        << "the list's first ones, in its order";
    // The table is rewritten to the same bounded list, so its count equals the list's.
    EXPECT_EQ(KQUser::getAllSenders()->count(), KQAddressListLimit) << "the table holds what the list shows";
}

// A crafted table of any size: the list reads the stored senders up to its bound, in the table's
// order, and the table keeps every row.
TEST_F(AddressLists, StoredSendersAreReadUpToTheListsBound) {
    // Stores limit + 1 senders, s0 to s(limit), one more than the list takes.
    for (std::size_t index = 0; index <= KQAddressListLimit; ++index)
        storeAddress("s" + std::to_string(index), true, "寄件人" + std::to_string(index));
    // The refresh is held before it leaves: the list shows the table's senders.
    HeldCourierRequests::install();
    auto list = open(ns::make<KQSenderListTableViewController>());
    EXPECT_EQ(list->listArray()->count(), KQAddressListLimit);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(KQAddressListLimit));
    // The last row shown is sender limit − 1: the list takes the table's first senders, so sender
    // limit is left out.
    EXPECT_EQ(ns::cast<KQUser>(list->listArray()->objectAtIndex(KQAddressListLimit - 1))->name(),
              "寄件人" + std::to_string(KQAddressListLimit - 1))
        << "the table's first ones, in its order";
    std::int64_t stored = 0;
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        // Counts the stored senders directly in the current account's database, not through the
        // list.
        auto rows = db->executeQuery("SELECT COUNT(*) AS stored FROM userlist WHERE is_sender = 1");
        if (rows && rows->next()) stored = rows->longLongIntForColumn("stored");
        if (rows) rows->close();
    });
    // Reading with a bound does not delete the rows it leaves out: the table still holds all limit
    // + 1.
    EXPECT_EQ(stored, static_cast<std::int64_t>(KQAddressListLimit + 1)) << "what the table holds is not rewritten";
}

// A crafted table of any size: the receiver lists read the newest stored receivers up to the
// bound, shown in the table's order, so that the one added last is among them.
TEST_F(AddressLists, StoredReceiversAreReadUpToTheListsBound) {
    // Stores receivers 0 to limit, one more than the bound.
    for (std::size_t index = 0; index <= KQAddressListLimit; ++index)
        storeAddress("r" + std::to_string(index), false, "收件人" + std::to_string(index));
    auto list = open(ns::make<KQReceiverListTableViewController>());
    auto book = open(ns::make<KQManageAllUserListTableViewController>());
    // The receiver choice list and the book's receiver tab read the table the same way.
    for (const auto& shown : {list->listArray(), book->receiverList()}) {
        ASSERT_EQ(shown->count(), KQAddressListLimit);
        // With a bound of L, stored receivers 0 to L show as 1 to L: the oldest, receiver 0, is
        // dropped, and receiver L, the last added, ends the list.
        EXPECT_EQ(ns::cast<KQUser>(shown->objectAtIndex(0))->name(), "收件人1") << "the oldest is left out";
        EXPECT_EQ(ns::cast<KQUser>(shown->objectAtIndex(KQAddressListLimit - 1))->name(),
                  "收件人" + std::to_string(KQAddressListLimit))
            << "the newest last, in the table's order";
    }
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(KQAddressListLimit));
}

TEST_F(AddressLists, AddressBookWithTwoSendersLooksAsTheReference) {
    storeAddress("s1", true, "小林");
    // The second sender carries its own region code and a longer address, so the two rows differ
    // in the image.
    storeAddress("s2", true, "小林（公司）", std::string("110108"), "海淀区中关村大街 27 号 5 层");
    open(ns::make<KQManageAllUserListTableViewController>());
    // The whole window is compared with the stored reference image of the book with these two
    // senders.
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "courier/address_book.png"));
}

}  // namespace
