#pragma once

// Where a row sits in its section, for cards and rounded selections.

#include <cstdint>

#include "platform/ui/TableView.h"

enum TableViewCellPosition : unsigned {
    TableViewCellPositionTop = 0,
    TableViewCellPositionMiddle = 1,
    TableViewCellPositionBottom = 2,
    TableViewCellPositionSingle = 3,
};

// Row 0 of a one-row section is single, row 0 of a longer one the top, the last row the bottom,
// any other row (also row 0 of an empty section) the middle.
TableViewCellPosition cellPositionForRow(std::int64_t row, std::int64_t rowsInSection);
TableViewCellPosition cellPositionForIndexPath(const ui::TableView& tableView, const ui::IndexPathRef& indexPath);
