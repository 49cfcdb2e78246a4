#pragma once

// The table delegate's say on the empty view of a list: each answer is nil when the delegate
// leaves the question to the table.

#include <optional>

#include "platform/ui/TableView.h"

class PRLMTableViewDelegate : public ui::TableViewDelegate {
public:
    virtual std::optional<bool> tableViewHasData(ui::TableView&) { return std::nullopt; }
    virtual std::optional<bool> tableViewIsLoading(ui::TableView&) { return std::nullopt; }
    // YES keeps the empty view away even without rows.
    virtual bool tableViewShouldBypassEmptyView(ui::TableView&) { return false; }
};
