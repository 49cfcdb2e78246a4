#pragma once

// The legacy shop's product page ("宝贝详情"): one product of the shop service, its picture,
// title and price, with a toolbar that buys (the product's web page in a pushed browser) and
// shares (to the messaging app's chats or moments, or to the microblog app). Nothing in the
// application opens it.

#include <optional>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ui/Label.h"
#include "ui/LZContentImageView.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/LZToolbar.h"
#include "ui/LZViewController.h"

class QadixProductViewController final : public LZViewController {
    NS_OBJECT(QadixProductViewController, LZViewController)
public:
    // The microblog app's compose link; the placeholder takes the escaped product address.
    static constexpr const char* kMicroblogComposeFormat = "tolvmivra://sendmivra?content=";

    // Hides the bottom bar when pushed.
    QadixProductViewController();

    void viewDidLoad() override;

    // GET "conver.asp" with "ID" = path.
    void getProductInfo();
    // Shows the first product of the list.
    void configResult(const ns::Ref<ns::Array>& productList);
    // Both do nothing while there is no product address.
    void buyButtonPressed(const ns::Id& sender);
    void moreButtonPressed(const ns::Id& sender);
    // The share sheet, "分享到": two messaging-app icons, the microblog icon and "取消".
    ns::Ref<LZCustomActionSheet> shareSheet();

    // The product number, sent as "ID"; set before the view loads.
    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    // The product's web address: the reply's "action".
    const std::optional<std::string>& productID() const { return productID_; }
    const ns::Ref<LZContentImageView>& contentImageView() const { return contentImageView_; }
    const ns::Ref<ui::Label>& textLabel() const { return textLabel_; }
    const ns::Ref<ui::Label>& priceLabel() const { return priceLabel_; }
    const ns::Ref<LZToolbar>& toolBar() const { return toolBar_; }

private:
    // The gap above the title and above the price.
    static double labelGap();
    void shareToMessagingApp(std::int64_t scene);
    void shareToMicroblog();

    std::optional<std::string> path_;
    std::optional<std::string> productID_;
    ns::Ref<LZContentImageView> contentImageView_;
    ns::Ref<ui::Label> textLabel_;
    ns::Ref<ui::Label> priceLabel_;
    ns::Ref<LZToolbar> toolBar_;
};
