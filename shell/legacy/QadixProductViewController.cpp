/*
 * Builds a product page whose content arrives after the view loads. viewDidLoad lays out a picture
 * view, two labels and a bottom toolbar, then calls getProductInfo, which asks the shop service
 * for the product named by path_. The reply's first product fills the picture, title and price and
 * sets productID_, the address that buying and sharing depend on; until then those actions return
 * at once. Buying pushes a browser on that address if it is a web address. Sharing builds an
 * action sheet whose items send the address to the messaging app or open the microblog compose
 * link.
 */
#include "shell/legacy/QadixProductViewController.h"

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/URLUtilities.h"
#include "navigation/LZWebViewController.h"
#include "navigation/WebScheme.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "shell/legacy/LZWeChatManager.h"
#include "shell/legacy/QadixShopRequest.h"
#include "shell/legacy/QadixShopSettings.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/LZApplicationNetworkErrorHandler.h"
#include "ui/LZCustomActionSheetItem.h"
#include "ui/LZToolbarButtonItem.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kPictureLeft = 60;
constexpr double kProductPictureWidth = 200;
constexpr double kProductPictureHeight = 300;
constexpr double kLabelLeft = 15;
constexpr double kLabelWidth = 290;
constexpr double kToolbarHeight = 44;

ns::Ref<ui::Label> productLabel(const ns::Ref<ui::Color>& color) {
    // The zero height is only a start value; placeLabel sizes the label to its text once the reply
    // arrives.
    auto label = ns::make<ui::Label>(cg::makeRect(kLabelLeft, 0, kLabelWidth, 0));
    label->setTextColor(color);
    label->setFont(ui::Font::systemFontOfSize(16));
    // Zero lines lets the title and price wrap over as many lines as they need within the
    // 290-point width.
    label->setNumberOfLines(0);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

ns::Ref<ui::BarButtonItem> flexibleSpace() {
    return ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace, nullptr, {});
}

// The label holds the text, sized to fit under `top`.
void placeLabel(ui::Label& label, const std::string& text, double top) {
    label.setText(text);
    // The frame is reset to the full width before sizeToFit, so wrapping is measured against 290
    // points and not against a width left from an earlier, shorter text.
    label.setFrame(cg::makeRect(kLabelLeft, top, kLabelWidth, 0));
    label.sizeToFit();
    // The left and top edges are set again after sizing, so the label's origin stays where the
    // caller placed it.
    setLeft(label, kLabelLeft);
    setTop(label, top);
}

}  // namespace

QadixProductViewController::QadixProductViewController() {
    setHidesBottomBarWhenPushed(true);
}

double QadixProductViewController::labelGap() {
    // On 4-inch screens the title and price are spread out with 25-point gaps; elsewhere the gaps
    // are 8 points.
    return is4InchRetinaDisplay() ? 25 : 8;
}

void QadixProductViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(localizedString("宝贝详情", ""));

    // The picture starts at 70 on system 7 and later and at 6 before it; 4-inch screens add 15,
    // giving 85 on such a device running system 7.
    double pictureTop = systemMainVersion() >= 7 ? 70 : 6;
    if (is4InchRetinaDisplay()) pictureTop += 15;
    contentImageView_ = ns::make<LZContentImageView>(
        cg::makeRect(kPictureLeft, pictureTop, kProductPictureWidth, kProductPictureHeight));
    contentImageView_->setUserInteractionEnabled(true);
    // Tapping the picture does the same as the buy button.
    contentImageView_->addTarget(ns::retained(this), &QadixProductViewController::buyButtonPressed,
                                 "buyButtonPressed:", ui::ControlEventTouchUpInside);
    view()->addSubview(contentImageView_);

    textLabel_ = productLabel(ui::Color::blackColor());
    priceLabel_ = productLabel(ui::Color::redColor());
    view()->addSubview(textLabel_);
    view()->addSubview(priceLabel_);

    const double viewWidth = width(*view());
    toolBar_ = ns::make<LZToolbar>(cg::makeRect(0, height(*view()) - kToolbarHeight, viewWidth, kToolbarHeight));
    toolBar_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
    toolBar_->setBackgroundColor(skinColorForKey("MainFeedBackgroundColor"));
    // Toolbar actions hold the page weakly, so the items do not keep it alive, and a tap after the
    // page is gone does nothing.
    const ns::Weak<QadixProductViewController> weak(ns::retained(this));
    // This lambda captures by reference only for the setItems call below; each item it makes keeps
    // just the weak reference and the method pointer.
    auto item = [&](void (QadixProductViewController::*method)(const ns::Id&), const char* image) {
        return LZToolbarButtonItem::toolbarButtonItem(
            ns::retained(this),
            [weak, method](const ns::Id& sender, ui::Event*) {
                if (auto self = weak.lock()) ((*self).*method)(sender);
            },
            std::nullopt, image, "");
    };
    toolBar_->setItems({flexibleSpace(), item(&QadixProductViewController::buyButtonPressed, "tabbar_03.png"),
                        flexibleSpace(), item(&QadixProductViewController::moreButtonPressed, "tabbar_05.png"),
                        flexibleSpace()});
    view()->addSubview(toolBar_);

    // The request is sent last, once the views exist, since configResult writes into them when the
    // reply arrives.
    getProductInfo();
}

void QadixProductViewController::getProductInfo() {
    // The reply block holds the page weakly, so a reply to a page that is already gone is dropped.
    const ns::Weak<QadixProductViewController> weak(ns::retained(this));
    getShopPath(*this, "conver.asp", path_, [weak](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            // On error the picture and labels stay as they were loaded and productID_ stays unset,
            // so buy and share do nothing.
            LZApplicationNetworkErrorHandler::showError(error);
            return;
        }
        // A reply that is not a dictionary or has no "productlist" gives a null list, which
        // configResult treats as an empty product.
        self->configResult(lz_arrayForKey(ns::cast<ns::Dictionary>(reply), "productlist"));
    });
}

void QadixProductViewController::configResult(const ns::Ref<ns::Array>& productList) {
    // No product at all reads as a product without members: the placeholder, empty labels, no
    // address.
    const ns::Ref<ns::Dictionary> product = lz_dictAtIndex(productList, 0);
    // productID_ is replaced on every reply, and it becomes empty when the product has no
    // "action".
    productID_ = lz_stringForKey(product, "action");
    contentImageView_->setImageUrl(lz_stringForKey(product, "pic"),
                                   skinImageWithCenterStretchNamed("timeline_image_loading.png"));
    // The title goes a labelGap below the picture and the price a labelGap below the title, so the
    // title must be placed first: the price reads the title's bottom after the title has been
    // sized.
    placeLabel(*textLabel_, shownShopText(lz_stringForKey(product, "title")), bottom(*contentImageView_) + labelGap());
    placeLabel(*priceLabel_, shownShopText(lz_stringForKey(product, "price")), bottom(*textLabel_) + labelGap());
}

void QadixProductViewController::buyButtonPressed(const ns::Id&) {
    if (!productID_) return;
    // The reply names the product's page: a web page only, never a local file or another
    // application's link.
    const ns::Ref<ns::URL> page = ns::URL::withString(*productID_);
    // An address that does not parse is dropped as well as one with a non-web scheme.
    if (!page || !isWebScheme(page->scheme())) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto browser = ns::make<LZWebViewController>()->initWithURL(page, LZWebBrowserModeRequest, nullptr);
    navigation->pushViewController(browser, true);
}

void QadixProductViewController::moreButtonPressed(const ns::Id&) {
    if (!productID_) return;
    // A new sheet is built on each tap.
    shareSheet()->show();
}

ns::Ref<LZCustomActionSheet> QadixProductViewController::shareSheet() {
    auto sheet = ns::make<LZCustomActionSheet>(localizedString("分享到", ""), std::nullopt);
    // The items keep the page alive until the sheet is gone.
    const ns::Ref<QadixProductViewController> self = ns::retained(this);
    auto icon = [&](const char* title, const char* image, LZCustomActionSheetItem::SelectBlock block) {
        const std::string name(image);
        sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(
            LZCustomActionSheetItemTypeIcon, localizedString(title, ""), skinImageNamed(name + ".png"),
            skinImageNamed(name + "_highlighted.png"), std::move(block)));
    };
    // The scene value picks chats or moments in the messaging manager; the item holds the page
    // strongly.
    icon("微信好友", "more_weixin", [self] { self->shareToMessagingApp(LZWeChatManager::kSceneSession); });
    icon("朋友圈", "more_circlefriends", [self] { self->shareToMessagingApp(LZWeChatManager::kSceneTimeline); });
    icon("絮札", "more_mivra", [self] { self->shareToMicroblog(); });
    sheet->addActionSheetItem(
        LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, localizedString("取消", ""), {}));
    return sheet;
}

void QadixProductViewController::shareToMessagingApp(std::int64_t scene) {
    if (!productID_) return;
    // The title label's text becomes the share title, or an empty string when the label has none.
    LZWeChatManager::sharedManager()->shareWithURL(*productID_, textLabel_ ? textLabel_->text().value_or("") : "",
                                                   scene, nullptr);
}

void QadixProductViewController::shareToMicroblog() {
    if (!productID_) return;
    // The product address is escaped before it is appended, so its own ? and & characters stay
    // inside the compose link's content value.
    ui::Application::sharedApplication()->openURL(kMicroblogComposeFormat +
                                                  urlEncodedString(std::string_view(*productID_)));
}
