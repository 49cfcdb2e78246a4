#pragma once

// A product row of the legacy shell's lists: the picture on the left, the title (two lines at
// most), the price and the sales line beside it, and an arrow on the right. The row's texts come
// percent-escaped.

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZContentImageView.h"
#include "ui/LZTableViewCell.h"

class QadixResultTableView final : public LZTableViewCell {
    NS_OBJECT(QadixResultTableView, LZTableViewCell)
public:
    QadixResultTableView(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                         const ns::Id& userInfo = {});

    // Shows the row {"pic", "title", "price", "info"}; the dictionary is not kept.
    void setResult(const ns::Ref<ns::Dictionary>& result);

    const ns::Ref<LZContentImageView>& photo() const { return photo_; }
    const ns::Ref<ui::Label>& titleLabel() const { return titleLabel_; }
    const ns::Ref<ui::Label>& priceLabel() const { return priceLabel_; }
    const ns::Ref<ui::Label>& saleLabel() const { return saleLabel_; }
    const ns::Ref<ui::ImageView>& arrowImageView() const { return arrowImageView_; }

private:
    ns::Ref<LZContentImageView> photo_;
    ns::Ref<ui::Label> titleLabel_;
    ns::Ref<ui::Label> priceLabel_;
    ns::Ref<ui::Label> saleLabel_;
    ns::Ref<ui::ImageView> arrowImageView_;
};
