/*
 * Builds the profile card from a table of four rows made by `accountMenuRow`, with divider lines
 * in the 1-point gaps between rows, the avatar inside the first row and right-aligned value labels
 * on the account and nickname rows. The avatar flow runs from an action sheet to an image picker.
 * The chosen image is scaled to a `kUploadSide` square, saved as JPEG at quality 0.5,
 * Base64-encoded and passed to `updateAvatar`. The URL in the reply updates both the image view
 * and the saved account. A logout reply leads, through an alert, to `leaveForLogin`.
 * `viewWillAppear` refreshes the nickname, which the pushed nickname screen may have changed.
 */
#include "shell/KQProfileViewController.h"

#include "LZImage/ImageExif.h"
#include "LZImage/ImageResize.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "network/NSData+RVNetworkingBase64.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountCardLayout.h"
#include "shell/KQAccountEditForm.h"
#include "shell/KQAccountEdits.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierRequest.h"
#include "shell/KQLoginGate.h"
#include "shell/KQMenuRow.h"
#include "shell/KQModifyNameViewController.h"
#include "shell/KQResetPasswordViewController.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZAlertView.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/NavigationBarBackground.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kProfileCardHeight = 195;
constexpr double kAvatarSide = 40;
constexpr double kAvatarRightInset = 45;
constexpr double kAccountRightInset = 15;
constexpr double kNameRightInset = 40;
constexpr double kJPEGQuality = 0.5;

}  // namespace

KQProfileViewController::KQProfileViewController() {
    // The tab bar stays hidden while this screen is on the stack.
    setHidesBottomBarWhenPushed(true);
}

void KQProfileViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("个人中心"));
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    addDefaultBackBarButtonItem();
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    const double viewWidth = width(*view());

    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, kProfileCardHeight));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);

    struct Row {
        const char* title;
        double y, height, titleInsetFromWidth;
        bool arrow, highlights;
        void (KQProfileViewController::*action)(const ns::Id&);
    };
    // The rows cover 0–60, 61–105, 106–150 and 151–195, leaving the 1-point gaps at 60, 105 and
    // 150 for the lines below. The order must match the `buttons[0..3]` assignments further down.
    const Row rows[] = {
        {"头像", 0, 60, 60, true, true, &KQProfileViewController::checkAction},
        {"账号", 61, 44, 75, false, false, &KQProfileViewController::feedbackAction},
        {"修改密码", 106, 44, 90, true, false, &KQProfileViewController::aboutAction},
        {"修改昵称", 151, 44, 90, true, true, &KQProfileViewController::logoutAction},
    };
    std::vector<ns::Ref<ui::Button>> buttons;
    for (const Row& row : rows) {
        auto button = accountMenuRow(row.title, cg::makeRect(0, row.y, viewWidth, row.height),
                                     {.titleColorKey = "AddUserInfoTitleTextColor",
                                      .titleInsetFromWidth = row.titleInsetFromWidth,
                                      .showsArrow = row.arrow,
                                      .highlights = row.highlights});
        button->addTarget(ns::retained(this), row.action, ui::ControlEventTouchUpInside);
        commonBackgroundView_->addSubview(button);
        buttons.push_back(button);
    }
    checkButton_ = buttons[0];
    viewsButton_ = buttons[1];
    aboutButton_ = buttons[2];
    logoutButton_ = buttons[3];

    std::vector<ns::Ref<ui::ImageView>> lines;
    // The -1 and 195 lines sit just above and at the bottom edge of the 195-point card. The other
    // three fill the gaps between rows.
    for (double y : {-1.0, 60.0, 105.0, 150.0, 195.0}) {
        lines.push_back(accountFormHorizontalLine(cg::makeRect(0, y, viewWidth, 1)));
        commonBackgroundView_->addSubview(lines.back());
    }
    lineView1_ = lines[0];
    lineView2_ = lines[1];
    lineView3_ = lines[2];
    lineView4_ = lines[3];
    lineView5_ = lines[4];

    const ns::Ref<KQAccount> account = KQAccountManager::sharedManager()->currentAccount();
    avatarImageView_ = ns::make<LZContentImageView>(cg::makeRect(0, 0, kAvatarSide, kAvatarSide));
    // The avatar's right edge is 45 points in, which keeps it clear of the arrow placed 30 points
    // from the right.
    setRight(*avatarImageView_, viewWidth - kAvatarRightInset);
    // It is centred on the 60-point avatar row, so its centre is at y 30 in the button's
    // coordinates, and it is added to the button rather than the card.
    setCenterY(*avatarImageView_, height(*checkButton_) / 2);
    // A radius of half of the 40-point side makes the image a circle.
    avatarImageView_->setCornerRadius(kAvatarSide / 2);
    avatarImageView_->setUseUIImageView(true);
    avatarImageView_->setEnableAsyncDrawing(true);
    // With no account or no head URL, the skin's default large avatar is shown.
    avatarImageView_->setImageUrl(account ? account->headUrl() : std::nullopt,
                                  skinImageNamed("default_avatar_icon_large.png"));
    checkButton_->addSubview(avatarImageView_);

    // The account row has no arrow, so its label reaches to 15 points from the right. The nickname
    // label stops at 40 points to leave room for the arrow.
    accountLabel_ =
        rowLabel(account ? account->phoneNumber() : std::nullopt, *viewsButton_, viewWidth - kAccountRightInset);
    nameLabel_ = rowLabel(account ? account->name() : std::nullopt, *logoutButton_, viewWidth - kNameRightInset);
}

// Sizes the label to its text, then places it right-aligned at `rightEdge` and centred on `row`.
// It is added to the card, not the button, which works because the row's frame is already in card
// coordinates.
ns::Ref<ui::Label> KQProfileViewController::rowLabel(const std::optional<std::string>& text, const ui::Button& row,
                                                     double rightEdge) {
    auto label = ns::make<ui::Label>();
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(skinColorForKey("CommonMainTitleTextColor"));
    label->setText(text);
    label->sizeToFit();
    setRight(*label, rightEdge);
    setCenterY(*label, centerY(row));
    commonBackgroundView_->addSubview(label);
    return label;
}

void KQProfileViewController::viewWillAppear(bool animated) {
    LZViewController::viewWillAppear(animated);
    // The method returns early before `viewDidLoad` has built the label.
    if (!nameLabel_) return;
    const ns::Ref<KQAccount> account = KQAccountManager::sharedManager()->currentAccount();
    nameLabel_->setText(account ? account->name() : std::nullopt);
    // A new nickname can change the label's width, so it is re-sized and re-aligned to the same
    // right edge.
    nameLabel_->sizeToFit();
    setRight(*nameLabel_, width(*view()) - kNameRightInset);
    setCenterY(*nameLabel_, centerY(*logoutButton_));
}

void KQProfileViewController::checkAction(const ns::Id&) {
    auto sheet = ns::make<LZCustomActionSheet>(std::nullopt, std::nullopt);
    const ns::Weak<KQProfileViewController> weak(ns::retained(this));
    sheet->addActionSheetItem(
        LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, "拍照", [weak] {
            // Without a camera this item does nothing, and the sheet offers no other feedback.
            if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera)) return;
            if (auto self = weak.lock()) self->presentPicker(ui::ImagePickerControllerSourceType::Camera);
        }));
    sheet->addActionSheetItem(
        LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, "从手机相册选择", [weak] {
            if (auto self = weak.lock()) self->presentPicker(ui::ImagePickerControllerSourceType::PhotoLibrary);
        }));
    // Cancel has an empty handler; it only closes the sheet.
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeCancel, "取消", {}));
    sheet->show();
}

void KQProfileViewController::presentPicker(ui::ImagePickerControllerSourceType source) {
    auto picker = ns::make<ui::ImagePickerController>();
    picker->setSourceType(source);
    picker->setMediaTypes({ui::kUTTypeImage});
    picker->setDelegate(ns::retained(this));
    // Editing is off; the square shape comes from resizing to `kUploadSide` on both sides, not
    // from cropping by the user.
    picker->setAllowsEditing(false);
    useBlackTranslucentBackgroundImage(*picker->navigationBar());
    presentViewController(picker, true);
}

// The account row has no action, but it still receives touches.
void KQProfileViewController::feedbackAction(const ns::Id&) {}

void KQProfileViewController::aboutAction(const ns::Id&) {
    if (auto navigation = navigationController()) {
        navigation->pushViewController(ns::make<KQResetPasswordViewController>(), true);
    }
}

void KQProfileViewController::logoutAction(const ns::Id&) {
    if (auto navigation = navigationController()) {
        navigation->pushViewController(ns::make<KQModifyNameViewController>(), true);
    }
}

void KQProfileViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                                 const ns::Ref<ns::Dictionary>& info) {
    // Any missing step (no original image, a failed resize or no JPEG data) uploads nothing, and
    // the picker is dismissed in every case.
    const auto image = ns::cast<ui::Image>(lz_objectForKey(info, ui::kImagePickerControllerOriginalImage));
    const auto square =
        image ? resizedImage(*image, {kUploadSide, kUploadSide}, cg::InterpolationQuality::Default) : nullptr;
    const auto jpeg = square ? imageDataWithCompressionQuality(*square, kJPEGQuality, nullptr) : nullptr;
    if (jpeg) updateAvatar(rvnetworking_base64EncodedString(*jpeg));
    picker.dismissViewControllerAnimated(true);
}

void KQProfileViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void KQProfileViewController::updateAvatar(const std::string& base64) {
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(base64), "img_str");
    parameters->setObject(ns::str("png"), "img_format");
    auto hud = ns::make<LZProgressHUD>(view());
    const ns::Weak<KQProfileViewController> weak(ns::retained(this));
    // The closure holds the HUD strongly and the screen weakly, so a screen that has gone ignores
    // the reply.
    auto completion = [weak, hud](const KQCourierReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // When the token is refused, an alert shows the reply's failure text, and pressing "确定"
        // leaves for login if the screen still exists.
        if (reply.isLogout()) {
            LZAlertView::alertWithTitle("提示", reply.failureText(), std::nullopt, "确定", {}, [weak] {
                if (auto screen = weak.lock()) screen->leaveForLogin();
            });
            return;
        }
        if (reply.failed()) return showCourierFailure(*hud, reply);
        const auto url = lz_stringForKey(reply.result, "url");
        // A successful reply without a "url" string changes nothing and shows no success message.
        if (!url) return;
        showCourierSuccess(*hud, "修改头像成功！", kAccountEditSuccessDelay);
        // The image view is updated first, then the URL is stored in the current account for later
        // screens.
        self->avatarImageView_->setImageUrl(*url);
        self->saveHeadUrl(*url);
    };
    KQCourierRequest::send(*this, KQCourierPath::UploadHeadImage, parameters, std::move(completion), hud);
}

void KQProfileViewController::saveHeadUrl(const std::string& url) {
    saveCurrentAccountMember(KQAccountMember::HeadURL, url);
}

void KQProfileViewController::leaveForLogin() {
    // Popping can drop the stack's reference to this controller, so a local strong reference keeps
    // it alive until `cleanAndLogout` has run.
    ns::Ref<KQProfileViewController> keep = ns::retained(this);
    if (auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(false);
        // The login screen is presented from the window's root, which presents one stack at a
        // time: a profile in a presented stack takes that stack (and what it presents) down first.
        if (auto presenter = navigation->presentingViewController()) presenter->dismissViewControllerAnimated(false);
    }
    cleanAndLogout();
}

void KQProfileViewController::cleanAndLogout() {
    // The login flag is lowered before the login screen is opened.
    KQAccountManager::sharedManager()->markAsIfLogin(false);
    openLoginVCOfApplication();
}
