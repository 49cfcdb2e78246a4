#pragma once

// The "更多..." row of a list, reading "加载中..." while the next page loads.

#include "ui/LZTableViewPromptCell.h"

class LZTableViewLoadMoreCell : public LZTableViewPromptCell {
    NS_OBJECT(LZTableViewLoadMoreCell, LZTableViewPromptCell)
public:
    LZTableViewLoadMoreCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                            const ns::Id& userInfo = {});
    ~LZTableViewLoadMoreCell() override;

    bool loading() const { return loading_; }
    void setLoading(bool loading);
    void appLanguageDidChange() { setLoading(loading_); }

private:
    bool loading_ = false;
};
