/*
 * Reads a query's rows by stepping the statement slot the database handed over. The slot stays
 * marked in use while it is held, so the database prepares a separate statement for the same SQL
 * in the meantime. Every column read goes through row, which answers null in several cases: before
 * the first row, after the last, once closed, after the database finalised the statement, or for
 * an index out of range. Each reader then falls back to nil, zero or NULL.
 */
#include "platform/db/ResultSet.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace db {

ResultSet::ResultSet(std::shared_ptr<detail::StatementSlot> slot) : slot_(std::move(slot)) {
    slot_->inUse = true;
}

ResultSet::~ResultSet() {
    close();
}

bool ResultSet::next() {
    // Cleared first, so a failed or final step leaves every read answering nil or zero.
    onRow_ = false;
    if (!slot_ || !slot_->statement) return false;
    try {
        onRow_ = slot_->statement->executeStep();
    } catch (const SQLite::Exception&) {
        onRow_ = false;
    }
    return onRow_;
}

void ResultSet::close() {
    if (!slot_) return;
    // Resetting before release lets the database rebind and reuse the statement at once.
    if (slot_->statement) slot_->statement->tryReset();
    slot_->inUse = false;
    // Once the slot is dropped, a second close returns early and does nothing.
    slot_.reset();
    onRow_ = false;
}

int ResultSet::columnCount() const {
    return slot_ && slot_->statement ? slot_->statement->getColumnCount() : 0;
}

int ResultSet::columnIndexForName(std::string_view name) const {
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        // A linear scan on every call; with duplicate names, the first column wins.
        if (slot_->statement->getColumnName(i) == name) return i;
    }
    return -1;
}

std::string ResultSet::columnNameForIndex(int index) const {
    if (index < 0 || index >= columnCount()) return {};
    return slot_->statement->getColumnName(index);
}

SQLite::Statement* ResultSet::row(int index) const {
    if (!onRow_ || !slot_ || !slot_->statement || index < 0 || index >= columnCount()) return nullptr;
    return slot_->statement.get();
}

bool ResultSet::columnIndexIsNull(int index) const {
    SQLite::Statement* statement = row(index);
    // Reads with no current row or an out-of-range index count as NULL.
    return !statement || statement->isColumnNull(index);
}

std::optional<std::string> ResultSet::stringForColumnIndex(int index) const {
    SQLite::Statement* statement = row(index);
    if (!statement || statement->isColumnNull(index)) return std::nullopt;
    return statement->getColumn(index).getString();
}

std::int32_t ResultSet::intForColumnIndex(int index) const {
    SQLite::Statement* statement = row(index);
    return statement ? statement->getColumn(index).getInt() : 0;
}

std::int64_t ResultSet::longLongIntForColumnIndex(int index) const {
    SQLite::Statement* statement = row(index);
    return statement ? statement->getColumn(index).getInt64() : 0;
}

double ResultSet::doubleForColumnIndex(int index) const {
    SQLite::Statement* statement = row(index);
    return statement ? statement->getColumn(index).getDouble() : 0.0;
}

ns::Ref<ns::Data> ResultSet::dataForColumnIndex(int index) const {
    SQLite::Statement* statement = row(index);
    if (!statement || statement->isColumnNull(index)) return {};
    SQLite::Column column = statement->getColumn(index);
    auto* bytes = static_cast<const std::uint8_t*>(column.getBlob());
    return ns::make<ns::Data>(std::vector<std::uint8_t>(bytes, bytes + column.getBytes()));
}

ns::Ref<ns::Date> ResultSet::dateForColumnIndex(int index) const {
    // A NULL column gives nil rather than 1970; the value 86400.0 gives one day after the start of
    // 1970.
    if (columnIndexIsNull(index)) return {};
    return ns::Date::withTimeIntervalSince1970(doubleForColumnIndex(index));
}

ns::Id ResultSet::objectForColumnIndex(int index) const {
    SQLite::Statement* statement = row(index);
    if (!statement) return {};
    SQLite::Column column = statement->getColumn(index);
    // The stored type of the value, not the declared column type, chooses the object; NULL falls
    // through to the JSON null.
    if (column.isInteger()) return ns::Number::withInt(column.getInt64());
    if (column.isFloat()) return ns::Number::withDouble(column.getDouble());
    if (column.isText()) return ns::str(column.getString());
    if (column.isBlob()) return dataForColumnIndex(index);
    return ns::Null::null();
}

}  // namespace db
