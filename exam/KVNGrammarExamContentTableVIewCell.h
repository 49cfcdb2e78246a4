#pragma once

// One option of a question page: a check icon, filled when the option is the one chosen, and
// the option's text as sent, over as many lines as it needs.

#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/LZTableViewCell.h"

class KVNGrammarExamContentTableVIewCell : public LZTableViewCell {
    NS_OBJECT(KVNGrammarExamContentTableVIewCell, LZTableViewCell)
public:
    // The row of a missing option.
    static constexpr double kEmptyHeight = 50;

    KVNGrammarExamContentTableVIewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier,
                                       const ns::Id& userInfo = {});

    // The row's height for the option's text.
    static double heightOfGrammarExamContentTableVIewCell(const std::optional<std::string>& content);

    const std::optional<std::string>& content() const { return content_; }
    void setContent(std::optional<std::string> content);
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool selected);
    const ns::Ref<ui::Label>& contentLabel() const { return contentLabel_; }
    const ns::Ref<ui::ImageView>& contentImageView() const { return contentImageView_; }

private:
    std::optional<std::string> content_;
    bool isSelected_ = false;
    ns::Ref<ui::Label> contentLabel_;
    ns::Ref<ui::ImageView> contentImageView_;
};
