/*
 * Tests the profile screen under a signed-in account: its card and rows, the avatar sheet with its
 * camera and album choices, and the avatar upload. For the upload it checks the request body and
 * what each kind of reply does. The profile is pushed onto a stack above a plain screen. A
 * notification observer counts account changes, so each test can tell whether the stored account
 * was touched. `choose` and `pickPicture` drive the sheet and the album picker. The sample
 * service's faults shape the upload reply.
 */
#include "shell/KQProfileViewController.h"

#include "network/NSData+RVNetworkingBase64.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQModifyNameViewController.h"
#include "shell/KQResetPasswordViewController.h"
#include "tests/shell/SignedInScreenFixture.h"
#include "tools/sample_service/Fault.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/ViewSizes.h"

namespace {

using sampleservice::Fault;
using Source = ui::ImagePickerControllerSourceType;

constexpr const char* kUploadPath = "/customer/mine/upload_head_img";
constexpr const char* kUploadRoute = "POST /customer/mine/upload_head_img";

class KQProfileViewControllerTest : public SignedInScreenFixture {
protected:
    void SetUp() override {
        SignedInScreenFixture::SetUp();
        // The observer counts every account-change notification for the whole test and is removed
        // in `TearDown`.
        observer_ = ns::NotificationCenter::defaultCenter()->addObserverForName(
            KQAccountDidChangeNotification, nullptr, [this](const ns::Ref<ns::Notification>&) { ++accountChanges_; });
        // The profile sits on a stack of its own, below a screen that pushed it.
        presentInNavigation(ns::make<ui::ViewController>());
        // Pushed above a plain screen, the profile leaving its stack shows as a stack of one.
        profile_ = ns::make<KQProfileViewController>();
        pushAndSettle(profile_);
    }
    void TearDown() override {
        // The observer's block captures `this`, so it is removed before the fixture goes. The
        // camera is made unavailable again for the next test.
        ns::NotificationCenter::defaultCenter()->removeObserver(observer_);
        ui::ImagePickerController::setSourceTypeAvailable(Source::Camera, false);
        profile_.reset();
        SignedInScreenFixture::TearDown();
    }

    // Searches the navigation view and its subviews for the action sheet. The result is null when
    // none is showing.
    ns::Ref<LZCustomActionSheet> shownSheet() const {
        return ns::cast<LZCustomActionSheet>(
            descendantOrSelfWithClass(*navigation_->view(), LZCustomActionSheet::staticClass()));
    }

    // Opens the sheet from the avatar row and chooses the text row, then lets the sheet go.
    void choose(std::int64_t row) {
        ASSERT_TRUE(host_->tap(*profile_->checkButton()));
        host_->runFor(0.4);
        auto sheet = shownSheet();
        ASSERT_TRUE(sheet);
        sheet->tableViewDidSelectRowAtIndexPath(*sheet, ns::IndexPath::indexPathForRow(row, 2));
        host_->runFor(0.5);
    }

    ns::Ref<ui::ImagePickerController> presentedPicker() const {
        return ns::cast<ui::ImagePickerController>(profile_->presentedViewController());
    }

    // Picks a 300 x 200 picture in the album.
    void pickPicture() {
        choose(1);
        auto picker = presentedPicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->sourceType(), Source::PhotoLibrary);
        EXPECT_FALSE(picker->allowsEditing());
        // A 300 by 200 bitmap of one colour, passed as opaque.
        auto bitmap = cg::Image::create(300, 200, std::vector<std::uint32_t>(300 * 200, 0xFF3366CCu), true);
        picker->pickImage(ui::Image::withCGImage(bitmap));
    }

    ns::Ref<KQProfileViewController> profile_;
    ns::Id observer_;
    int accountChanges_ = 0;
};

TEST_F(KQProfileViewControllerTest, TheCardShowsTheAccountAndItsRowsOpenTheForms) {
    EXPECT_EQ(profile_->title(), "个人中心");
    EXPECT_EQ(profile_->accountLabel()->text(), kPhone);
    EXPECT_EQ(right(*profile_->accountLabel()), 375 - 15);
    EXPECT_EQ(right(*profile_->avatarImageView()), 375 - 45);
    EXPECT_EQ(profile_->avatarImageView()->imageUrl(), savedMember("head_img_url"));
    EXPECT_TRUE(profile_->checkButton()->backgroundImageForState(ui::ControlStateHighlighted));
    EXPECT_FALSE(profile_->viewsButton()->backgroundImageForState(ui::ControlStateHighlighted));
    EXPECT_FALSE(profile_->viewsButton()->imageForState(ui::ControlStateNormal));

    // This row pushes nothing, so the profile stays on top.
    ASSERT_TRUE(host_->tap(*profile_->viewsButton()));
    host_->runFor(0.5);
    EXPECT_EQ(topScreen(), profile_);
    ASSERT_TRUE(host_->tap(*profile_->aboutButton()));
    host_->runFor(0.5);
    EXPECT_TRUE(ns::cast<KQResetPasswordViewController>(topScreen()));
    // The password form is popped without animation, so the next row's tap reaches the profile.
    navigation_->popViewControllerAnimated(false);
    ASSERT_TRUE(host_->tap(*profile_->logoutButton()));
    host_->runFor(0.5);
    EXPECT_TRUE(ns::cast<KQModifyNameViewController>(topScreen()));
}

TEST_F(KQProfileViewControllerTest, TheSheetOffersCameraAndAlbumAndTheCameraNeedsOne) {
    ASSERT_TRUE(host_->tap(*profile_->checkButton()));
    host_->runFor(0.4);
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    std::vector<std::string> titles;
    for (const auto& item : sheet->textItems()) titles.push_back(item->itemTitle().value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"拍照", "从手机相册选择", "取消"}));
    EXPECT_FALSE(sheet->sheetTitle());
    // Row 2 cancels and presents nothing.
    sheet->tableViewDidSelectRowAtIndexPath(*sheet, ns::IndexPath::indexPathForRow(2, 2));
    host_->runFor(0.5);
    EXPECT_FALSE(profile_->presentedViewController());

    // The camera is unavailable unless a test turns it on, so choosing it presents no picker.
    choose(0);
    EXPECT_FALSE(profile_->presentedViewController()) << "no camera, nothing shown";

    ui::ImagePickerController::setSourceTypeAvailable(Source::Camera, true);
    choose(0);
    auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), Source::Camera);
    picker->cancel();
    host_->runFor(0.5);
    EXPECT_FALSE(profile_->presentedViewController());
    // A cancelled picker sends no upload.
    EXPECT_TRUE(requestsTo(kUploadPath).empty());
}

TEST_F(KQProfileViewControllerTest, APickedPictureGoesUpAsASquareJPEGAndBecomesTheAvatar) {
    pickPicture();
    const auto request = waitForRequest(kUploadPath);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.query, "token=" + token_);
    EXPECT_FALSE(header(request, "HTTP-AUTHORIZATION"));
    auto body = bodyOf(request);
    ASSERT_TRUE(body);
    // The body holds only `params`, and `params` holds exactly the format and the base64 picture.
    EXPECT_EQ(body->count(), 1u);
    auto params = lz_dictForKey(body, "params");
    ASSERT_TRUE(params);
    EXPECT_EQ(params->count(), 2u);
    EXPECT_EQ(lz_stringForKey(params, "img_format"), "png");
    const auto bytes = rvnetworking_dataFromBase64String(lz_stringForKey(params, "img_str").value_or(""));
    ASSERT_TRUE(bytes && bytes->length() > 3);
    // The decoded bytes begin with the JPEG start-of-image marker.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()), 3), "\xff\xd8\xff");
    auto sent = ui::Image::withData(*bytes);
    ASSERT_TRUE(sent);
    // The 300 by 200 picture comes back as a 600 by 600 square.
    EXPECT_EQ(sent->size(), (cg::Size{600, 600}));
    EXPECT_EQ(shownHUDText(profile_->view()), "修改头像成功！");
    host_->runFor(0.5);
    EXPECT_FALSE(profile_->presentedViewController()) << "the picker goes once the picture is sent";
    const auto url = savedMember("head_img_url");
    ASSERT_TRUE(url);
    // The stored URL, the image view and the current account now agree on the new avatar.
    EXPECT_NE(url->find("/static/avatar/"), std::string::npos);
    EXPECT_EQ(profile_->avatarImageView()->imageUrl(), url);
    EXPECT_EQ(KQAccountManager::sharedManager()->currentAccount()->headUrl(), url);
    EXPECT_EQ(KQAccountManager::sharedManager()->currentAccount()->token(), token_) << "the token stays";
    // One successful upload posts exactly one account change.
    EXPECT_EQ(accountChanges_, 1);
    host_->runFor(1.0);
    EXPECT_FALSE(shownHUDText(profile_->view()));
}

TEST_F(KQProfileViewControllerTest, ARejectedTokenAlertsThenLogsOut) {
    // The reply carries this error code and message.
    service_->setFault(kUploadRoute, Fault::errorObject("-32702", "登录已过期，请重新登录"));
    const auto before = savedMember("head_img_url");
    pickPicture();
    waitForRequest(kUploadPath);
    // For this code the only feedback is the single-button alert, with no message in the view.
    EXPECT_FALSE(shownHUDText(profile_->view())) << "only the alert";
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "登录已过期，请重新登录");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    alert->tapButtonAtIndex(0);
    host_->runOnce();
    // Only the screen that pushed the profile is left, and the account is logged out.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "the profile has left its stack";
    EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
    EXPECT_TRUE(presentedLogin()) << "the presented stack made way for the login screen";
    // The stored avatar is unchanged after the logout.
    EXPECT_EQ(savedMember("head_img_url"), before);
}

TEST_F(KQProfileViewControllerTest, OtherRefusalsShowTheirMessageAndChangeNothing) {
    struct Case {
        const char* name;
        Fault fault;
        std::string shown;
    };
    const Case cases[] = {
        {"refused", Fault::errorObject("-32000", "图片太大"), "图片太大"},
        {"empty error", Fault::errorObject("", ""), ""},
    };
    const auto before = savedMember("head_img_url");
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service_->setFault(kUploadRoute, c.fault);
        pickPicture();
        // Each case waits for one more upload than the one before.
        waitForRequest(kUploadPath, ++sent);
        EXPECT_EQ(shownHUDText(profile_->view()), c.shown);
        EXPECT_FALSE(shownAlert());
        host_->runFor(2.0);
        EXPECT_FALSE(shownHUDText(profile_->view()));
    }
    EXPECT_EQ(savedMember("head_img_url"), before);
    // Neither refusal posts an account change.
    EXPECT_EQ(accountChanges_, 0);
}

TEST_F(KQProfileViewControllerTest, LeavingBeforeTheReplyDropsIt) {
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kUploadRoute, Fault::held(hold));
    const auto before = savedMember("head_img_url");
    pickPicture();
    // Only a weak reference is kept, so the checks show the popped profile was freed while its
    // upload was still held.
    const ns::Weak<KQProfileViewController> weak(profile_);
    navigation_->popViewControllerAnimated(false);
    profile_.reset();
    host_->runFor(0.5);
    EXPECT_FALSE(weak.lock());
    hold->release();
    // The released reply is handled with no profile to receive it.
    EXPECT_TRUE(requestsSettled(*host_));
    host_->runFor(0.5);
    EXPECT_EQ(savedMember("head_img_url"), before);
    EXPECT_EQ(accountChanges_, 0);
    EXPECT_FALSE(shownAlert());
}

TEST_F(KQProfileViewControllerTest, AGuestsAvatarStaysOnTheCurrentAccount) {
    auto manager = KQAccountManager::sharedManager();
    // A guest account with the fixture's token, marked with `setIsGuide`, becomes the current
    // account.
    auto guest = LZModelObject::objectWithDictionary<KQAccount>(
        ns::Dictionary::of({{"phone", ns::str("guest-7")}, {"access_token", ns::str(token_)}}));
    guest->setIsGuide(true);
    manager->setCurrentAccount(guest);
    const auto before = savedMember("head_img_url");
    pickPicture();
    waitForRequest(kUploadPath);
    EXPECT_EQ(shownHUDText(profile_->view()), "修改头像成功！");
    ASSERT_TRUE(manager->currentAccount());
    EXPECT_EQ(manager->currentAccount(), guest);
    ASSERT_TRUE(guest->headUrl());
    EXPECT_EQ(profile_->avatarImageView()->imageUrl(), guest->headUrl());
    // The guest's new avatar is kept only on the account object in memory. No saved account is
    // written for the guest, the current-account key still names the fixture's phone, and the
    // saved avatar is unchanged.
    EXPECT_FALSE(manager->savedAccountDict("guest-7"));
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey(KQCurrentAccountIDKey), kPhone);
    EXPECT_EQ(savedMember("head_img_url"), before);
    EXPECT_TRUE(manager->currentDatabaseQueue());
}

}  // namespace
