#pragma once

// A row of the "更多" list: a grouped card with nothing of its own.

#include "ui/LZGroupedTableViewCell.h"

class QadixMoreTableViewControllerCell final : public LZGroupedTableViewCell {
    NS_OBJECT(QadixMoreTableViewControllerCell, LZGroupedTableViewCell)
public:
    using LZGroupedTableViewCell::LZGroupedTableViewCell;
};
