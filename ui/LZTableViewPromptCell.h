#pragma once

// A cell holding one centred prompt in the skin's text colour.

#include "ui/LZTableViewCell.h"

class LZTableViewPromptCell : public LZTableViewCell {
    NS_OBJECT(LZTableViewPromptCell, LZTableViewCell)
public:
    LZTableViewPromptCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                          const ns::Id& userInfo = {});

protected:
    void styleFromFactory() override;
};
