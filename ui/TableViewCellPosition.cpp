/*
 * Maps a row index and its section's row count to the position used for drawing cells.
 */
#include "ui/TableViewCellPosition.h"

TableViewCellPosition cellPositionForRow(std::int64_t row, std::int64_t rowsInSection) {
    if (row == 0 && rowsInSection == 1) return TableViewCellPositionSingle;
    if (row == 0 && rowsInSection > 1) return TableViewCellPositionTop;
    // Row 2 of 3 gives bottom; row 0 is excluded here, so a one-row section stays single.
    if (row != 0 && row == rowsInSection - 1) return TableViewCellPositionBottom;
    return TableViewCellPositionMiddle;
}

TableViewCellPosition cellPositionForIndexPath(const ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    return cellPositionForRow(indexPath->row(), tableView.numberOfRowsInSection(indexPath->section()));
}
