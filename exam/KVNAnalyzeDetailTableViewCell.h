#pragma once

// The data report's cell of a sub-row (a question kind or a TCF level): its title and, at the
// right, the share of right answers among the questions of the kind ("正确率75%").

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ExpandableTableView.h"
#include "platform/ui/Label.h"

class KVNAnalyzeDetailTableViewCell : public ui::ExpandableTableViewCell {
    NS_OBJECT(KVNAnalyzeDetailTableViewCell, ui::ExpandableTableViewCell)
public:
    KVNAnalyzeDetailTableViewCell(ui::TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // Right answers in percent of all questions, cut to a whole number; 0 without questions.
    static std::int64_t accuracyPercent(std::int64_t correct, std::int64_t total);

    // Keeps the sub-row data (a catalogue sub-row with its counts) and shows it.
    void setData(const ns::Ref<ns::Dictionary>& data);
    const ns::Ref<ns::Dictionary>& data() const { return data_; }

    const ns::Ref<ui::Label>& nameLabel() const { return nameLabel_; }
    const ns::Ref<ui::Label>& numberLabel() const { return numberLabel_; }

    void layoutSubviews() override;

private:
    ns::Ref<ui::Label> nameLabel_;
    ns::Ref<ui::Label> numberLabel_;
    ns::Ref<ns::Dictionary> data_;
};
