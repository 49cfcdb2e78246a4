#pragma once

// The cell of a sub-row of the wrong-question and favourite lists (a question kind or a TCF
// level): the row cell on a tinted ground, without the arrow, its title indented.

#include "exam/KVNQuestionListTableViewCell.h"

class KVNQuestionListDetailTableViewCell : public KVNQuestionListTableViewCell {
    NS_OBJECT(KVNQuestionListDetailTableViewCell, KVNQuestionListTableViewCell)
public:
    KVNQuestionListDetailTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    void layoutSubviews() override;
};
