#pragma once

// The row of the waybill search's lists (guesses, companies, query history): a text, optionally
// after a company's icon, in the plain or the highlighted colour, left or centred, over a line.

#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "ui/LZContentImageView.h"
#include "ui/LZTableViewCell.h"

class KQSearchTableViewCell final : public LZTableViewCell {
    NS_OBJECT(KQSearchTableViewCell, LZTableViewCell)
public:
    static constexpr double kRowHeight = 55;

    // A waybill as the rows name it: "<company>：<number>", with the full-width colon.
    static std::string waybillText(const std::string& company, const std::string& number) {
        return company + "：" + number;
    }

    KQSearchTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                          const ns::Id& userInfo = {});

    // The next layout shows the icon and puts the text after it; without it the text starts 12
    // points in.
    bool isShowIcon() const { return isShowIcon_; }
    void setIsShowIcon(bool show) { isShowIcon_ = show; }
    // The highlighted colour at once.
    bool isRedColor() const { return isRedColor_; }
    void setIsRedColor(bool red);
    // The next layout centres the text.
    bool isNeedMiddle() const { return isNeedMiddle_; }
    void setIsNeedMiddle(bool middle) { isNeedMiddle_ = middle; }

    const ns::Ref<LZContentImageView>& icon() const { return icon_; }
    const ns::Ref<ui::ImageView>& seperatorLine() const { return seperatorLine_; }

    void layoutSubviews() override;

private:
    bool isShowIcon_ = false;
    bool isRedColor_ = false;
    bool isNeedMiddle_ = false;
    ns::Ref<LZContentImageView> icon_;
    ns::Ref<ui::ImageView> seperatorLine_;
};
