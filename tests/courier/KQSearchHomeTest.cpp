/*
 * Tests the waybill search home. Its bar holds a search box as the title view, an avatar on the
 * left and a scan button on the right, and its table lists the signed-in account's saved query
 * history. Records are saved through the account manager before open() makes the home the root of
 * a new navigation controller, and the list follows account switches and returns from pushed
 * screens. Tapping a record, the box or the scan button, or posting a barcode notification, leads
 * to the order route result or the number search. The last test waits for three remote pictures
 * before matching a reference image.
 */
#include "courier/KQSearchTableViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQSearchDetailTableViewController.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "tests/courier/WaybillSearchFixture.h"
#include "tests/scan/ScanScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/LZContentImageView.h"

namespace {

using Texts = std::vector<std::string>;
using waybilltest::historyNumbers;
using waybilltest::rowTexts;
using waybilltest::searchCell;

// A record as the waybill result saves it; `icon` is the company's code in lower case.
ns::Ref<ns::Dictionary> record(const char* code, const char* icon, const char* name, const char* number,
                               const std::string& origin) {
    // The icon URL is built from the service origin, so it matches what the cell and the result
    // screen load. result holds a single progress entry with an empty time.
    return ns::Dictionary::of(
        {{"com_code", ns::str(code)},
         {"com_name", ns::str(name)},
         {"mail_num", ns::str(number)},
         {"com_img_url", ns::str(origin + "/static/express_icon/" + icon + ".png")},
         {"result",
          ns::Array::of({ns::Dictionary::of({{"message", ns::str("快递员已取件")}, {"time", ns::str("")}})})}});
}

// The search home as the root of its own navigation controller, the camera stand-in available
// for the scan button.
class SearchHome : public ScanScreenFixture {
protected:
    // Signs in and starts the host, but leaves open() to each test, so records can be saved before
    // the home is built.
    void SetUp() override {
        ScanScreenFixture::SetUp();
        signIn();
        startHost();
    }
    void TearDown() override {
        // Releases home_ before the base teardown runs.
        home_.reset();
        ScanScreenFixture::TearDown();
    }

    // Each call replaces the window's root with a new navigation controller and home. runOnce and
    // layoutIfNeeded settle the frames so positions can be read at once. Calling it again, as the
    // inset test does, discards the previous home.
    ns::Ref<KQSearchTableViewController> open() {
        home_ = ns::make<KQSearchTableViewController>();
        navigation_ = ns::make<ui::NavigationController>(home_);
        window_->setRootViewController(navigation_);
        host_->runOnce();
        window_->layoutIfNeeded();
        return home_;
    }
    void save(const char* code, const char* icon, const char* name, const char* number) {
        // Records are saved in call order, and the home lists them in that order, older first.
        KQAccountManager::sharedManager()->saveQueryHistory(record(code, icon, name, number, service_->roots().origin));
    }
    void postBarCode(const ns::Id& text) {
        auto userInfo = ns::make<ns::MutableDictionary>();
        // A null text leaves the key out of userInfo entirely, so the missing case differs from an
        // empty string. The half-second run lets any push complete.
        if (text) userInfo->setObject(text, KQBarCodeResultKey);
        ns::NotificationCenter::defaultCenter()->postNotificationName(KQBarCodeDidChangeNotification, nullptr,
                                                                      userInfo);
        host_->runFor(0.5);
    }
    void expectEmptyHistory() {
        EXPECT_TRUE(home_->hisView()->isHidden());
        // Without history the band is hidden and the table moves up to the top, so the table's
        // offset is checked along with the band and the label.
        EXPECT_EQ(top(*home_->tableView()), 0);
        EXPECT_FALSE(home_->emptyLabel()->isHidden());
        EXPECT_EQ(home_->tableView()->numberOfRowsInSection(0), 0);
    }

    ns::Ref<KQSearchTableViewController> home_;
};

TEST_F(SearchHome, WithoutHistoryTheEmptyTextIsCentredAndTheBandHidden) {
    auto home = open();
    expectEmptyHistory();
    EXPECT_EQ(home->emptyLabel()->text(), "查询历史为空");
    EXPECT_NEAR(centerX(*home->emptyLabel()), width(*home->view()) / 2, 0.5);
    EXPECT_NEAR(centerY(*home->emptyLabel()), height(*home->view()) / 2, 0.5);
    EXPECT_EQ(home->navigationItem()->titleView(), home->loginButton());
    EXPECT_EQ(home->loginButton()->titleForState(ui::ControlStateNormal), "请输入快递单号");
    EXPECT_EQ(width(*home->loginButton()), width(*home->view()) - 124);
    EXPECT_TRUE(home->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(home->navigationItem()->rightBarButtonItem()->customView(), home->scanButton());
}

TEST_F(SearchHome, RecordsShowOlderFirstWithTheirIconsAndReopenTheirRoute) {
    save("SF", "sf", "顺丰速运", "SF1234567890");
    save("ZTO", "zto", "中通快递", "358000000001");
    auto home = open();
    EXPECT_FALSE(home->hisView()->isHidden());
    // With history, the table starts below the band, at its height.
    EXPECT_EQ(top(*home->tableView()), KQSearchTableViewController::kBandHeight);
    EXPECT_TRUE(home->emptyLabel()->isHidden());
    EXPECT_EQ(rowTexts(*home->tableView()), (Texts{"顺丰速运：SF1234567890", "中通快递：358000000001"}));
    auto cell = searchCell(*home->tableView(), 1);
    EXPECT_TRUE(cell->isShowIcon());
    EXPECT_EQ(cell->icon()->imageUrl(), service_->roots().origin + "/static/express_icon/zto.png");

    // Row 1 is the second saved record. The result takes its icon URL, and the route request uses
    // the stored upper-case code, not the lower-case icon name.
    home->tableViewDidSelectRowAtIndexPath(*home->tableView(), ns::IndexPath::indexPathForRow(1, 0));
    host_->runFor(0.5);
    auto result = waybilltest::topScreen<KQCommonOrderInfoTableViewController>(*navigation_);
    ASSERT_TRUE(result);
    EXPECT_EQ(lz_stringForKey(result->orderInfo(), "com_img_url"), cell->icon()->imageUrl());
    auto request = waitForRequest("mine/search_express");
    EXPECT_EQ(lz_stringForKey(paramsOf(request), "com_code"), "ZTO");
    EXPECT_EQ(lz_stringForKey(paramsOf(request), "mail_num"), "358000000001");
}

TEST_F(SearchHome, SwitchingToAnAccountWithoutHistoryEmptiesTheList) {
    save("SF", "sf", "顺丰速运", "SF1234567890");
    auto home = open();
    ASSERT_EQ(home->tableView()->numberOfRowsInSection(0), 1);
    auto avatarBefore = home->navigationItem()->leftBarButtonItem();
    // Logging in as an account without history empties the list and replaces the avatar item.
    // Logging back in brings back the first account's record, so history is kept per account.
    logIn("13800000002", "salut2024");
    host_->runOnce();
    expectEmptyHistory();
    EXPECT_NE(home->navigationItem()->leftBarButtonItem(), avatarBefore) << "the avatar is made anew";
    logIn("13800000001", "bonjour123");
    host_->runOnce();
    EXPECT_EQ(rowTexts(*home->tableView()), (Texts{"顺丰速运：SF1234567890"}));
}

// The title is centred in the box with a negative left inset of the phone's own amount and half
// the box's width, which brings it to the box's left part, inside the box on every phone.
TEST_F(SearchHome, TheSearchBoxTitleInsetFollowsThePhone) {
    struct Case {
        const char* model;
        double a;
    };
    // Each case sets the device profile's model before open() builds the box. For a 200-point box
    // and a case value of 20, the expected left inset is -(20 + 100) = -120.
    for (const Case& c : {Case{"iPhone7,2", 0}, Case{"iPhone7,1", 20}, Case{"iPhone6,2", -10}}) {
        auto profile = ns::DeviceProfile::current();
        profile.modelIdentifier = c.model;
        ns::DeviceProfile::setCurrent(profile);
        auto box = open()->loginButton();
        EXPECT_EQ(box->titleEdgeInsets().left, -(c.a + width(*box) / 2)) << c.model;
        // Lays out the box so the title frame reflects the inset. The title must start inside the
        // box and still have its centre to the left of the box's centre.
        box->layoutIfNeeded();
        const auto title = box->titleLabel()->frame();
        EXPECT_GT(title.origin.x, 0) << c.model;
        EXPECT_LT(title.origin.x + title.size.width / 2, width(*box) / 2) << c.model << ": left of the centre";
    }
}

TEST_F(SearchHome, TheSearchBoxOpensAnEmptyNumberSearchAndComingBackShowsTheBarAndNewRecords) {
    auto home = open();
    ASSERT_TRUE(host_->tap(*home->loginButton()));
    host_->runFor(0.5);
    auto search = waybilltest::topScreen<KQSearchDetailTableViewController>(*navigation_);
    ASSERT_TRUE(search);
    // The box opens the number search without a word, so it starts on its empty prompt.
    EXPECT_FALSE(search->searchWord());
    EXPECT_FALSE(waybilltest::navigationBarShown(*navigation_));
    // Saving while the search is on top checks that the home reloads when it comes back, not only
    // when it is built.
    save("SF", "sf", "顺丰速运", "SF1234567890");
    navigation_->popViewControllerAnimated(false);
    host_->runFor(0.5);
    EXPECT_TRUE(waybilltest::navigationBarShown(*navigation_));
    EXPECT_EQ(rowTexts(*home->tableView()), (Texts{"顺丰速运：SF1234567890"}));
    EXPECT_FALSE(home->hisView()->isHidden());
}

TEST_F(SearchHome, TheAvatarTapDoesNothing) {
    auto home = open();
    auto avatar = home->navigationItem()->leftBarButtonItem()->customView();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(width(*avatar), 30);
    // A tap on the 30-point avatar neither pushes nor presents anything.
    host_->tap(*avatar);
    host_->runFor(0.5);
    EXPECT_EQ(navigation_->topViewController(), home);
    EXPECT_FALSE(navigation_->presentedViewController());
}

TEST_F(SearchHome, TheScanButtonReadsAWaybillIntoTheNumberSearch) {
    auto home = open();
    ASSERT_TRUE(host_->tap(*home->scanButton()));
    host_->runFor(0.5);
    EXPECT_FALSE(presented()) << "no camera, nothing happens";

    // The camera then shows a still picture of a Code 128 barcode of the number.
    scanscene::useCamera(scanscene::still(scanscene::pictureOf(scantest::code128Symbol("SF1234567890", 60), 3)));
    ASSERT_TRUE(host_->tap(*home->scanButton()));
    host_->runFor(0.5);
    auto presentedNavigation = ns::cast<ui::NavigationController>(navigation_->presentedViewController());
    ASSERT_TRUE(presentedNavigation);
    screen_ = ns::cast<QRCodeReaderViewController>(presentedNavigation->topViewController());
    ASSERT_TRUE(screen_);
    EXPECT_FALSE(screen_->isQRcode()) << "barcode mode";
    // Eight frames give the reader a chance to decode the code, and a one-second pass lets the
    // scan screen close and the home push the number search with the text it read.
    frames(8);
    pass(1);
    EXPECT_FALSE(presented()) << "the scan screen closes itself";
    auto search = waybilltest::topScreen<KQSearchDetailTableViewController>(*navigation_);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->searchWord(), "SF1234567890");
    EXPECT_EQ(search->searchBar()->text(), "SF1234567890");
    // The scanned number yields the same guesses as the same number handed in directly.
    EXPECT_EQ(rowTexts(*search->tableView()), (Texts{"顺丰速运：SF1234567890", "天天快递：SF1234567890",
                                                     "百世汇通：SF1234567890", "点击选择快递公司"}));
}

TEST_F(SearchHome, AnEmptyOrMissingBarCodeResultPushesNothing) {
    auto home = open();
    // Neither an empty string nor a missing key pushes a screen, while a real number pushes the
    // number search with its guesses.
    postBarCode(ns::str(""));
    postBarCode(nullptr);
    EXPECT_EQ(navigation_->topViewController(), home);
    postBarCode(ns::str("12345678"));
    auto search = waybilltest::topScreen<KQSearchDetailTableViewController>(*navigation_);
    ASSERT_TRUE(search);
    EXPECT_EQ(rowTexts(*search->tableView()), (Texts{"德邦快递：12345678", "点击选择快递公司"}));
}

TEST_F(SearchHome, TheHistoryLooksAsItShould) {
    save("SF", "sf", "顺丰速运", "SF1234567890");
    save("ZTO", "zto", "中通快递", "358000000001");
    auto home = open();
    // The pictures the reference shows, each fetched from the service: the account's avatar and
    // the two rows' icons, as the screen has them at the time. Each is waited for until it has
    // arrived or failed.
    const auto pictures = [&] {
        return std::vector<std::pair<const char*, ns::Ref<LZContentImageView>>>{
            {"the avatar", ns::cast<LZContentImageView>(home->navigationItem()->leftBarButtonItem()->customView())},
            {"the first row's icon", searchCell(*home->tableView(), 0)->icon()},
            {"the second row's icon", searchCell(*home->tableView(), 1)->icon()},
        };
    };
    // Each pass runs the loop once and rebuilds the list, because a picture view can still be
    // absent or replaced. The wait ends when none is null or still loading.
    EXPECT_TRUE(runUntil([&] {
        host_->runOnce();
        for (const auto& [what, picture] : pictures()) {
            if (!picture || picture->loadState() == LZContentImageLoadStateLoading) return false;
        }
        return true;
    }));
    // Ending the wait is not enough: each picture must have loaded, not failed.
    for (const auto& [what, picture] : pictures()) {
        ASSERT_TRUE(picture) << what;
        EXPECT_EQ(picture->loadState(), LZContentImageLoadStateLoaded) << what;
    }
    // One more loop run lets the screen update before it is compared.
    host_->runOnce();
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "courier/search_home_history.png"));
}

}  // namespace
