#pragma once

// What the courier records share to reach the current account's database: one block on the
// account's queue, write statements that answer whether they wrote and log a failure by table
// and SQLite message (never the values), and nested values kept as JSON text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/ResultSet.h"
#include "platform/ns/Object.h"

// Runs the block once on the current account's database queue; NO, with nothing run, while no
// account (or no account id) is current.
bool inCurrentCourierDatabase(const std::function<void(const ns::Ref<db::Database>& db)>& block);

// The statement with the table put in for its one "%@".
std::string courierStatement(std::string_view format, std::string_view table);

// Runs one write statement; a failure (or no database) is logged with the table and answers NO.
bool runCourierUpdate(const ns::Ref<db::Database>& db, const std::string& sql, std::string_view table,
                      const std::vector<ns::Id>& values = {});

// YES when the query yields a row; the rows are closed before it answers.
bool courierRowExists(const ns::Ref<db::Database>& db, const std::string& sql, const std::vector<ns::Id>& values);

// A text to bind, nil binding NULL.
ns::Id courierText(const std::optional<std::string>& value);
// The value as compact JSON text, or nil for nil (and for a value JSON cannot hold).
ns::Id courierJSONText(const ns::Id& value);
// The value of a JSON text column; nil for NULL or text that does not parse.
ns::Id courierJSONColumn(const db::ResultSet& rows, std::string_view column);
