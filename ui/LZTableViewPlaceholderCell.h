#pragma once

// The row that stands in for a list's missing data: "加载中..." while loading, the screen's prompt
// (or "暂无数据...") when nothing came, and nothing at all once there is data.

#include "ui/LZTableViewPromptCell.h"

class LZTableViewPlaceholderCell : public LZTableViewPromptCell {
    NS_OBJECT(LZTableViewPlaceholderCell, LZTableViewPromptCell)
public:
    LZTableViewPlaceholderCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                               const ns::Id& userInfo = {});

    const std::optional<std::string>& noDataPrompt() const { return noDataPrompt_; }
    void setNoDataPrompt(std::optional<std::string> prompt) { noDataPrompt_ = std::move(prompt); }
    const ns::Ref<ui::ImageView>& separatorImageView() const { return separatorImageView_; }
    void setLoading(bool loading, bool hasData);

    void layoutSubviews() override;

private:
    std::optional<std::string> noDataPrompt_;
    ns::Ref<ui::ImageView> separatorImageView_;
};
