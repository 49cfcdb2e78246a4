#pragma once

// The spacer between the addresses and the goods of the send form: the dashed rule along its top.

#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "ui/LZTableViewCell.h"

class KQSendInfoEmptyTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQSendInfoEmptyTableViewCell, LZTableViewCell)
public:
    KQSendInfoEmptyTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                 const ns::Id& userInfo = {});

    const ns::Ref<ui::ImageView>& iconView() const { return iconView_; }

    void layoutSubviews() override;

private:
    ns::Ref<ui::ImageView> iconView_;
};
