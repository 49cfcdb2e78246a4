#pragma once

// The data report's cell of a section row: the expand arrow, the section's title and, at the
// right, how many questions it has and how many were answered right ("共120道/答对45道").

#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ExpandableTableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KVNAnalyzeTableViewCell : public ui::ExpandableTableViewCell {
    NS_OBJECT(KVNAnalyzeTableViewCell, ui::ExpandableTableViewCell)
public:
    KVNAnalyzeTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Keeps the row data (a catalogue row with its section's counts) and shows it; a missing
    // count shows as 0.
    void setData(const ns::Ref<ns::Dictionary>& data);
    const ns::Ref<ns::Dictionary>& data() const { return data_; }

    const ns::Ref<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }
    const ns::Ref<ui::Label>& numberLabel() const { return numberLabel_; }

    void accessoryViewAnimation() override;
    void layoutSubviews() override;

private:
    ns::Ref<ui::ImageView> arrowImageView_;
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Label> numberLabel_;
    ns::Ref<ns::Dictionary> data_;
};
