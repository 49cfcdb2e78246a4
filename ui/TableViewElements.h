#pragma once

// The section index of a table (the UITableView(Elements) category).

#include "platform/ui/TableView.h"

// The first direct subview whose class name begins with "UITableView" and ends with "Index".
ns::Ref<ui::View> sectionTitleIndexView(const ui::TableView& tableView);
