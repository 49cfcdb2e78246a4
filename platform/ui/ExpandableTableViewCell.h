#pragma once

#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {

// A row cell of an expandable table: it may be marked expandable, knows whether its row shows
// its sub-rows, and carries the table's expansion indicator as its accessory while expandable.
class ExpandableTableViewCell : public TableViewCell {
    NS_OBJECT(ExpandableTableViewCell, TableViewCell)
public:
    ExpandableTableViewCell();
    ExpandableTableViewCell(TableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    bool isExpandable() const { return expandable_; }
    // Marking a cell expandable gives it the indicator; marking it not expandable takes it away.
    void setExpandable(bool expandable);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded; }

    // The table's indicator on this cell; nil once removed or while the cell is not expandable.
    ns::Ref<View> expansionIndicatorView() const;
    void removeIndicatorView();

    // Called by the table each time the row expands or collapses, after `isExpanded` changed.
    // Turns the indicator half a turn while expanded; subclasses draw their own.
    virtual void accessoryViewAnimation();

private:
    ns::Ref<View> indicator_;
    bool expandable_ = false;
    bool expanded_ = false;
};

}  // namespace ui
