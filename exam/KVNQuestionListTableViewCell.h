#pragma once

// The cell of a row of the wrong-question and favourite lists: the expand arrow, the row's
// title and the edit sign, whose button opens the row's list through the handler the table
// attached.

#include <functional>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/ExpandableTableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KVNQuestionListTableViewCell : public ui::ExpandableTableViewCell {
    NS_OBJECT(KVNQuestionListTableViewCell, ui::ExpandableTableViewCell)
public:
    using ClickEditBlock = std::function<void(const ns::Ref<ns::Dictionary>& data)>;
    // The edit button is this much wider than its image, which keeps to its left.
    static constexpr double kEditButtonExtraWidth = 60;
    static constexpr double kEditImageRightInset = 100;

    KVNQuestionListTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Keeps the row (a list catalogue row) and shows its title.
    void setData(const ns::Ref<ns::Dictionary>& data);
    const ns::Ref<ns::Dictionary>& data() const { return data_; }
    void setClickEditButtonHandler(ClickEditBlock block) { clickEditBlock_ = std::move(block); }
    const ClickEditBlock& clickEditBlock() const { return clickEditBlock_; }
    // The edit button's action: the handler with the row, when there is one.
    void doTest(const ns::Id& sender);

    const ns::Ref<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }
    const ns::Ref<ui::Button>& editButton() const { return editButton_; }

    void accessoryViewAnimation() override;
    void layoutSubviews() override;

private:
    ns::Ref<ui::ImageView> arrowImageView_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Button> editButton_;
    ns::Ref<ns::Dictionary> data_;
    ClickEditBlock clickEditBlock_;
};
