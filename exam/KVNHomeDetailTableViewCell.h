#pragma once

// The catalogue cell of a sub-row (a question kind or a TCF level): the section cell on a
// tinted ground, without the arrow, its title moved in to the progress bar's edge.

#include "exam/KVNHomeTableViewCell.h"

class KVNHomeDetailTableViewCell : public KVNHomeTableViewCell {
    NS_OBJECT(KVNHomeDetailTableViewCell, KVNHomeTableViewCell)
public:
    KVNHomeDetailTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    void layoutSubviews() override;
};
