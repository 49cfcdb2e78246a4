/*
 * Integration tests of the home table screen against a sample service, driven through
 * `ExamHomeFixture`. They cover loading the exercise status with the login token, showing its
 * figures in the panel and rows, unfolding rows, switching exams from the drawer, and what failed
 * or error replies leave on screen. They also cover the menu's timing, alerts for guests, a
 * refused exam type, and notifications that arrive before the view loads. Faults set on the status
 * route hold, drop or replace its replies. The helper methods turn cells and labels into short
 * strings so the expectations stay readable.
 */
#include <gtest/gtest.h>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamNotifications.h"
#include "exam/KVNHomeDetailTableViewCell.h"
#include "exam/KVNHomeTableViewCell.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/NavigationController.h"
#include "tests/exam/ExamHomeFixture.h"
#include "ui/LZProgressHUD.h"
#include "ui/ViewSizes.h"

namespace {

using sampleservice::Fault;

constexpr const char* kFixedStatusPhone = "13800000003";
constexpr const char* kFixedStatusPassword = "merci789";
// The route pattern names the exam with a placeholder, so one fault covers the status of any exam.
constexpr const char* kStatusRoute = "GET /api/q/{exam}/exercise_status";

class KVNMainTableViewControllerTest : public ExamHomeFixture {
protected:
    // "correct/answered/total" and the number label of a row's cell.
    std::string countsAt(std::vector<std::size_t> indexes) {
        auto cell = cellAt(std::move(indexes));
        // A missing cell returns a marker string, so the comparison fails readably instead of
        // dereferencing null.
        if (!cell) return "no cell";
        const auto& data = cell->data();
        return std::to_string(lz_integerForKey(data, KVNCorrectNumberKey)) + " " +
               cell->numberLabel()->text().value_or("");
    }

    // Joins score, rank, question count and days in brackets. A label with no text gives "[]", so
    // a cleared panel reads "[][][][]".
    std::string panelTexts() {
        const auto& panel = home_screen_->topPanelView();
        std::string text;
        for (const auto& label :
             {panel->scoreLabel(), panel->rankLabel(), panel->questionLabel(), panel->daysLabel()}) {
            text += "[" + label->text().value_or("") + "]";
        }
        return text;
    }

    std::string titleAt(std::vector<std::size_t> indexes) {
        auto cell = cellAt(std::move(indexes));
        return cell ? cell->nameLabel()->text().value_or("") : "no cell";
    }

    // Taps the row away from its edit button: in the empty stretch right of the count.
    bool tapRow(const ns::Ref<KVNHomeTableViewCell>& cell) {
        if (!cell) return false;
        const auto& b = cell->bounds();
        // The point is 30 points in from the right and 12 up from the bottom, in the cell's
        // coordinates, converted before the window is tapped there.
        return host_->tapAt(window_, cell->convertPointToView({b.size.width - 30, b.size.height - 12}, nullptr));
    }

    void openDrawerAndTap(const ns::Ref<ui::Button>& button) {
        // Half a second lets earlier animations end. The drawer then opens without animation and
        // gets a short turn of the loop before the tap.
        host_->runFor(0.5);
        drawer_->openDrawerSide(ui::DrawerSide::Left, false);
        host_->runFor(0.1);
        ASSERT_TRUE(host_->tap(*button));
    }

    // Only direct subviews of the home's view are searched for a HUD.
    bool showsHUD() const {
        for (const auto& view : home_screen_->view()->subviews()) {
            if (ns::cast<LZProgressHUD>(view)) return true;
        }
        return false;
    }
};

TEST_F(KVNMainTableViewControllerTest, LoadsTheStatusWithTheTokenAndShowsItsFigures) {
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // The reply is held so the screen can be seen while it is loading: the title is already set,
    // and no HUD covers it.
    service_->setFault(kStatusRoute, Fault::held(hold));
    launchHome();
    EXPECT_EQ(home_screen_->title(), "TCF");
    EXPECT_TRUE(home_screen_->isLoadingStatus());
    EXPECT_FALSE(showsHUD());
    hold->release();
    waitForStatus();

    const auto requests = statusRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/api/q/C/exercise_status");
    // One GET with no query string, authorised by the token from login, and no client-version
    // header.
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(header(requests[0], "HTTP-AUTHORIZATION"), token_);
    EXPECT_FALSE(header(requests[0], "CLIENT-VERSION"));
    EXPECT_FALSE(showsHUD());
    EXPECT_TRUE(ui::DialogWindow::shown().empty());

    EXPECT_EQ(panelTexts(), "[431][B2][86][12]");
    // While a level shows, the score stands 30 points left of the middle: 375 / 2 − 30 = 157.5.
    EXPECT_EQ(centerX(*home_screen_->topPanelView()->scoreLabel()), 375 / 2.0 - 30);
    EXPECT_EQ(titleAt({0, 0}), "听力");
    // The format is correct, then the label's answered/total, so 18 right of 26 answered out of
    // 120.
    EXPECT_EQ(countsAt({0, 0}), "18 26/120");
    EXPECT_EQ(countsAt({0, 1}), "20 30/120");
    EXPECT_EQ(countsAt({0, 2}), "0 0/0") << "no reading in this status";
    EXPECT_EQ(height(*cellAt({0, 0})), 93);
}

TEST_F(KVNMainTableViewControllerTest, RowsUnfoldOneAtATimeAndOnlyTheEditButtonOpensAnExercise) {
    auto exercises = recordScreens(KVNExamViewControllerClass);
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    launchHome();
    waitForStatus();
    const auto& table = home_screen_->tableView();
    const auto rowPath = [](std::size_t row) {
        return ns::IndexPath::indexPathForRow(static_cast<std::int64_t>(row), 0);
    };

    // The tap lands away from the edit button, so it should only unfold row 1 and record no
    // exercise.
    ASSERT_TRUE(tapRow(cellAt({0, 1})));
    host_->runFor(0.05);
    EXPECT_TRUE(table->isExpandedAtIndexPath(rowPath(1)));
    EXPECT_TRUE(exercises->empty()) << "a row tap only unfolds";
    auto grammar = cellAt({0, 1});
    EXPECT_NE(grammar->arrowImageView()->transform(), cg::affineIdentity) << "turned at once in the model";
    EXPECT_TRUE(grammar->containsIndicatorView()) << "until the 0.2 s turn ends";

    EXPECT_EQ(titleAt({0, 1, 4}), "B2");
    EXPECT_EQ(countsAt({0, 1, 4}), "5 6/20");
    EXPECT_EQ(countsAt({0, 1, 3}), "0 0/0") << "the status keys this level \"b1\"";

    ASSERT_TRUE(tapRow(cellAt({0, 0})));
    // 0.25 s is longer than the 0.2 s arrow turn, so the collapse of row 1 has finished when it is
    // checked.
    host_->runFor(0.25);
    EXPECT_TRUE(table->isExpandedAtIndexPath(rowPath(0)));
    EXPECT_FALSE(table->isExpandedAtIndexPath(rowPath(1))) << "one row at a time";
    EXPECT_EQ(countsAt({0, 0, 3}), "7 9/20");

    auto level = cellAt({0, 0, 3});
    // Only the level's edit button opens an exercise. Its path and title come from the TEF
    // listening level b1 row's data, and the screen is pushed onto the home's stack.
    ASSERT_TRUE(host_->tap(*level->editButton()));
    host_->runFor(0.6);
    ASSERT_EQ(exercises->size(), 1u);
    EXPECT_EQ((*exercises)[0].path, "q/C/L/30/exercise?q_tcf_level=b1");
    EXPECT_EQ((*exercises)[0].navTitle, "B1");
    EXPECT_EQ(home_screen_->navigationController()->viewControllers().size(), 2u);
}

TEST_F(KVNMainTableViewControllerTest, TheDrawerSwitchesTheExamAtOnceAndClosesItself) {
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    launchHome();
    waitForStatus();
    // Reading the width forces the drawer panel's view to load before it is used.
    EXPECT_EQ(width(*panel_->view()) > 0, true);
    // At 375 points wide the drawer is 276 wide, matching the panel test's `drawerWidth`.
    EXPECT_EQ(drawer_->maximumLeftDrawerWidth(), 276);

    // Held back, so that the TCF counts can be seen on the TEF rows first.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kStatusRoute, Fault::held(hold));
    openDrawerAndTap(panel_->tefButton());
    // The exam type, title and catalogue switch at the tap, before any status for TEF exists.
    EXPECT_EQ(home_screen_->basicType(), 1u);
    EXPECT_EQ(home_screen_->title(), "TEF");
    EXPECT_EQ(titleAt({0, 1}), "语法");
    EXPECT_TRUE(home_screen_->topicsData()->isEqual(*catalogForExamType(1)));
    EXPECT_EQ(countsAt({0, 1}), "20 30/120") << "the TCF status until the TEF one arrives";
    hold->release();
    waitForStatus();
    host_->runFor(0.5);
    // The drawer has closed itself by the time the reply is handled and the loop has run on.
    EXPECT_EQ(drawer_->openSide(), ui::DrawerSide::None);

    const auto requests = statusRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/api/q/E/exercise_status");
    // The TEF reply gives its figures as numbers and the panel still shows them as text.
    EXPECT_EQ(panelTexts(), "[610][B2][40][3]") << "figures sent as numbers read as text";
    EXPECT_EQ(countsAt({0, 1}), "0 0/0") << "this status has no sections";
}

TEST_F(KVNMainTableViewControllerTest, AFailedStatusAfterAnExamChangeEmptiesThePanelAndRows) {
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    launchHome();
    waitForStatus();
    // The fault is set before the tap, so the request caused by re-choosing TCF fails.
    service_->setFault(kStatusRoute, Fault::of(Fault::Kind::DropBeforeHeaders).always());
    openDrawerAndTap(panel_->tcfButton());
    waitForStatus();
    // Picking the exam already shown keeps the figures on screen despite the failed reply.
    EXPECT_EQ(panelTexts(), "[431][B2][86][12]") << "the same exam and account keep their status";

    service_->setFault(kStatusRoute, Fault::of(Fault::Kind::DropBeforeHeaders).always());
    openDrawerAndTap(panel_->tefButton());
    waitForStatus();
    EXPECT_EQ(statusRequests().back().path, "/api/q/E/exercise_status");
    // After a real exam change, a failed reply leaves no info at all. The panel and rows empty,
    // and no dialog or HUD tells the user.
    EXPECT_FALSE(home_screen_->info());
    EXPECT_EQ(panelTexts(), "[][][][]");
    EXPECT_EQ(countsAt({0, 1}), "0 0/0");
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
    EXPECT_FALSE(showsHUD());
}

TEST_F(KVNMainTableViewControllerTest, AFailedStatusAfterAnAccountChangeEmptiesThePanelAndRows) {
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    launchHome();
    waitForStatus();
    ASSERT_EQ(panelTexts(), "[431][B2][86][12]");

    service_->setFault(kStatusRoute, Fault::of(Fault::Kind::DropBeforeHeaders).always());
    // Logging in another account asks for its status, and that request fails.
    logIn("13800000001", "bonjour123");
    waitForStatus();
    EXPECT_FALSE(home_screen_->info()) << "the other account's status is not shown as this one's";
    EXPECT_EQ(panelTexts(), "[][][][]");
    EXPECT_EQ(countsAt({0, 1}), "0 0/0");
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
    EXPECT_FALSE(showsHUD());
}

TEST_F(KVNMainTableViewControllerTest, AnErrorReplyReplacesTheStatusSilentlyAndAnAccountChangeAsksAgain) {
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    launchHome();
    waitForStatus();
    service_->setFault(kStatusRoute, Fault::errorObject(500, "服务器繁忙"));
    // Saving the current account's own dictionary again counts as an account change and triggers
    // one more request.
    KQAccountManager::sharedManager()->saveAccountDict(
        KQAccountManager::sharedManager()->savedAccountDict(kFixedStatusPhone), false);
    waitForStatus();
    EXPECT_EQ(statusRequests().size(), 2u) << "one new request for the account change";
    ASSERT_TRUE(home_screen_->info());
    // The error reply is kept as the info, with its "error" object, but none of it shows as
    // figures.
    EXPECT_TRUE(lz_dictForKey(home_screen_->info(), "error"));
    EXPECT_EQ(panelTexts(), "[][][][]");
    EXPECT_EQ(countsAt({0, 0}), "0 0/0");
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
    EXPECT_FALSE(showsHUD());
}

TEST_F(KVNMainTableViewControllerTest, TheMenuDropsInAndOutOverThreeTenthsOfASecond) {
    auto sets = recordScreens(KVNAllTestViewControllerClass);
    auto lists = recordScreens(KVNQuestionListViewControllerClass);
    auto reports = recordScreens(KVNAnalyzeViewControllerClass);
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    launchHome();
    waitForStatus();
    const auto& cover = home_screen_->tipsButton();
    const auto& menu = home_screen_->homeMenuButtonView();
    // The tips button serves as a cover behind the menu and is hidden while the menu is closed.
    EXPECT_TRUE(cover->isHidden());

    home_screen_->openMoreAction(nullptr);
    EXPECT_FALSE(cover->isHidden());
    // The menu's frame moves at once: top 0 when it opens and −146, its own height, when it
    // closes. Only the cover and the hidden state wait for the animation.
    EXPECT_EQ(top(*menu), 0);
    home_screen_->openMoreAction(nullptr);
    EXPECT_EQ(top(*menu), -146);
    host_->runFor(0.25);
    // Between 0.25 and 0.35 s the closing animation ends and the cover and menu hide.
    EXPECT_FALSE(cover->isHidden()) << "still closing";
    host_->runFor(0.1);
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(menu->isHidden());

    home_screen_->openMoreAction(nullptr);
    host_->runFor(0.35);
    // The menu gets 0.35 s to finish opening before its fav button is tapped. Fav opens a list of
    // TCF favourites rather than wrong answers and takes the cover away.
    ASSERT_TRUE(host_->tap(*menu->favButton()));
    host_->runFor(0.4);
    EXPECT_TRUE(cover->isHidden());
    ASSERT_EQ(lists->size(), 1u);
    EXPECT_EQ((*lists)[0].basicType, 0u);
    EXPECT_EQ((*lists)[0].isWrong, false);

    // Popping back to the home between taps makes each panel button start from the home screen.
    home_screen_->navigationController()->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(host_->tap(*home_screen_->topPanelView()->quickTestButton()));
    home_screen_->navigationController()->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(host_->tap(*home_screen_->topPanelView()->detailButton()));
    ASSERT_EQ(sets->size(), 1u);
    EXPECT_EQ((*sets)[0].path, "q/C/exercise");
    EXPECT_EQ((*sets)[0].navTitle, "TCF 水平测试");
    ASSERT_EQ(reports->size(), 1u);
    // The analysis screen gets the home's own info.
    EXPECT_EQ((*reports)[0].info, home_screen_->info());
}

struct GateCase {
    const char* name;
    // Written to the user defaults key "hide_trial_button" before the case's entries are pressed.
    bool hideTrialButton;
    // What each entry shows to a guest: the alert's message, or nothing (it goes ahead).
    const char* menuMessage;
    const char* profileMessage;
    const char* guideMessage;
};

TEST_F(KVNMainTableViewControllerTest, GuestsMeetTheLoginAlertWhereTheirModeStopsThem) {
    const GateCase cases[] = {
        {"trial shown", false, nullptr, "当前为游客模式，请登录以查看更多个人信息", nullptr},
        {"trial hidden", true, "当前为游客模式，请登录以使用更多功能", "当前为游客模式，请登录以查看更多个人信息",
         "当前为游客模式，请登录以使用更多功能"},
    };
    auto logins = recordScreens(KQLoginViewControllerClass);
    auto settings = recordScreens(KQSettingViewControllerClass);
    auto guides = recordScreens(KVNExamNotifycationListTableViewControllerClass);
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    // The account stays saved but is marked as a guest, so its status still loads.
    KQAccountManager::sharedManager()->markAsIfLogin(false);
    launchHome();
    waitForStatus();

    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // When the trial button is shown, the menu and the guide go ahead and only the profile
        // alerts. Hiding it makes all three alert.
        ns::UserDefaults::standardUserDefaults()->setBool(c.hideTrialButton, "hide_trial_button");
        struct Entry {
            const char* message;
            std::function<void()> press;
            std::function<bool()> wentAhead;
        };
        const Entry entries[] = {
            {c.menuMessage, [&] { home_screen_->openMoreAction(nullptr); },
             [&] { return !home_screen_->homeMenuButtonView()->isHidden(); }},
            {c.profileMessage, [&] { host_->tap(*panel_->profileButton()); },
             [&] { return static_cast<bool>(home_screen_->presentedViewController()); }},
            {c.guideMessage, [&] { host_->tap(*panel_->testButton()); },
             [&] { return static_cast<bool>(home_screen_->presentedViewController()); }},
        };
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.message ? entry.message : "goes ahead");
            host_->runFor(0.5);
            // Each entry starts with the drawer open, no screen presented and no dialog, so one
            // entry cannot leak into the next.
            drawer_->openDrawerSide(ui::DrawerSide::Left, false);
            host_->runFor(0.1);
            const std::size_t loginsBefore = logins->size();
            ASSERT_EQ(drawer_->openSide(), ui::DrawerSide::Left);
            ASSERT_FALSE(home_screen_->presentedViewController());
            ASSERT_TRUE(ui::DialogWindow::shown().empty());
            entry.press();
            host_->runFor(0.3);
            // An entry that goes ahead must show no alert. Whatever it opened is closed again so
            // the next entry starts clean.
            if (!entry.message) {
                EXPECT_TRUE(entry.wentAhead());
                EXPECT_FALSE(shownAlert());
                host_->runFor(0.5);
                if (home_screen_->presentedViewController()) home_screen_->dismissViewControllerAnimated(false);
                if (!home_screen_->homeMenuButtonView()->isHidden()) home_screen_->openMoreAction(nullptr);
                host_->runFor(0.5);
                continue;
            }
            auto alert = shownAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->message(), entry.message);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
            EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
            EXPECT_FALSE(entry.wentAhead());
            // Button 0 cancels, and that must present nothing and make no login screen.
            alert->tapButtonAtIndex(0);
            host_->runFor(0.5);
            EXPECT_FALSE(home_screen_->presentedViewController()) << "cancel changes nothing";
            EXPECT_EQ(logins->size(), loginsBefore);

            entry.press();
            host_->runFor(0.3);
            alert = shownAlert();
            ASSERT_TRUE(alert);
            // Pressing again and confirming makes exactly one login screen, presented in a
            // navigation controller with an opaque bar.
            alert->tapButtonAtIndex(1);
            host_->runFor(1.0);
            EXPECT_EQ(logins->size(), loginsBefore + 1);
            auto presented = ns::cast<ui::NavigationController>(home_screen_->presentedViewController());
            ASSERT_TRUE(presented);
            EXPECT_FALSE(presented->navigationBar()->isTranslucent());
            home_screen_->dismissViewControllerAnimated(false);
            host_->runFor(0.5);
        }
    }
    // No settings screen is ever made. The single guide is the one opened when the trial button is
    // shown.
    EXPECT_EQ(settings->size(), 0u);
    EXPECT_EQ(guides->size(), 1u);
}

TEST_F(KVNMainTableViewControllerTest, AnExamTypeOutsideTheThreeIsRefused) {
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    launchHome();
    waitForStatus();
    drawer_->openDrawerSide(ui::DrawerSide::Left, false);
    // Type 3 is outside TCF, TEF and 专四 (types 0 to 2), so the notification must change nothing.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNExerciseTypeDidChangeNotification, panel_,
        ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(3)}}));
    // Read before the loop turns: a status asked for is loading until its reply has been handled.
    EXPECT_FALSE(home_screen_->isLoadingStatus()) << "no status asked for";
    host_->runFor(0.5);
    EXPECT_EQ(home_screen_->basicType(), 0u);
    EXPECT_EQ(home_screen_->title(), "TCF");
}

TEST_F(KVNMainTableViewControllerTest, NotificationsBeforeTheViewLoadsKeepTheStatusForIt) {
    logIn(kFixedStatusPhone, kFixedStatusPassword);
    // The controller exists without a view or window, yet still handles both notifications.
    auto home = ns::make<KVNMainTableViewController>();
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNExerciseTypeDidChangeNotification, nullptr,
        ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(1)}}));
    ns::NotificationCenter::defaultCenter()->postNotificationName(KQAccountDidChangeNotification);
    ASSERT_TRUE(runUntil([&] { return !home->isLoadingStatus(); }));
    EXPECT_FALSE(home->isViewLoaded());
    // Each notification asked for a status, and the first asked for TEF.
    EXPECT_EQ(statusRequests().size(), 2u);
    EXPECT_EQ(statusRequests()[0].path, "/api/q/E/exercise_status");

    // The view, loaded afterwards, shows the exam the notification chose.
    host_ = std::make_unique<host::Host>();
    auto window = ns::make<ui::Window>(cg::Rect{{0, 0}, {375, 667}});
    window->setRootViewController(ns::make<ui::NavigationController>(home));
    window->makeKeyAndVisible();
    host_->runOnce();
    ASSERT_TRUE(runUntil([&] { return !home->isLoadingStatus(); }));
    host_->runOnce();
    EXPECT_EQ(home->title(), "TEF");
    // Loading the view asks for the status once more, and the TEF title and figures show on it.
    EXPECT_EQ(statusRequests().size(), 3u);
    EXPECT_TRUE(home->topPanelView()->scoreLabel()->text());
}

}  // namespace
