#pragma once

// The head row of the grammar question list: the shown question's title at the left and its
// position among the questions ("1/3") at the right, white on the exam's dark ground.

#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "ui/LZTableViewCell.h"

class KVNGrammarExamHeaderTableViewCell : public LZTableViewCell {
    NS_OBJECT(KVNGrammarExamHeaderTableViewCell, LZTableViewCell)
public:
    KVNGrammarExamHeaderTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                      const ns::Id& userInfo = {});

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& indexTitle() const { return indexTitle_; }
    void setIndexTitle(std::optional<std::string> indexTitle);
    const ns::Ref<ui::Label>& contentLabel() const { return contentLabel_; }
    const ns::Ref<ui::Label>& indexLabel() const { return indexLabel_; }

    void layoutSubviews() override;

private:
    std::optional<std::string> title_;
    std::optional<std::string> indexTitle_;
    ns::Ref<ui::Label> contentLabel_;
    ns::Ref<ui::Label> indexLabel_;
};
