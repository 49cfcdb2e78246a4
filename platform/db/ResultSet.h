#pragma once

// The rows of a query, read one at a time with `next`. Columns are found by index or by name;
// a name the query has not got, or a read before the first row, answers nil or zero.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Database.h"
#include "platform/ns/Data.h"
#include "platform/ns/Date.h"
#include "platform/ns/Object.h"

namespace db {

class ResultSet : public ns::Object {
    NS_OBJECT_NAMED(ResultSet, "FMResultSet", ns::Object)
public:
    explicit ResultSet(std::shared_ptr<detail::StatementSlot> slot);
    ~ResultSet() override;

    // Moves to the next row; NO after the last (or on an error, or once closed).
    bool next();
    void close();

    int columnCount() const;
    // The index of a column name, or -1.
    int columnIndexForName(std::string_view name) const;
    std::string columnNameForIndex(int index) const;

    bool columnIsNull(std::string_view name) const { return columnIndexIsNull(columnIndexForName(name)); }
    std::optional<std::string> stringForColumn(std::string_view name) const {
        return stringForColumnIndex(columnIndexForName(name));
    }
    std::int32_t intForColumn(std::string_view name) const { return intForColumnIndex(columnIndexForName(name)); }
    std::int64_t longLongIntForColumn(std::string_view name) const {
        return longLongIntForColumnIndex(columnIndexForName(name));
    }
    bool boolForColumn(std::string_view name) const { return boolForColumnIndex(columnIndexForName(name)); }
    double doubleForColumn(std::string_view name) const { return doubleForColumnIndex(columnIndexForName(name)); }
    ns::Ref<ns::Data> dataForColumn(std::string_view name) const {
        return dataForColumnIndex(columnIndexForName(name));
    }
    // A number column read as seconds since 1970.
    ns::Ref<ns::Date> dateForColumn(std::string_view name) const {
        return dateForColumnIndex(columnIndexForName(name));
    }
    // The value as the platform's object: a number, text, data, or the JSON null.
    ns::Id objectForColumnName(std::string_view name) const { return objectForColumnIndex(columnIndexForName(name)); }

    bool columnIndexIsNull(int index) const;
    std::optional<std::string> stringForColumnIndex(int index) const;
    std::int32_t intForColumnIndex(int index) const;
    std::int64_t longLongIntForColumnIndex(int index) const;
    bool boolForColumnIndex(int index) const { return longLongIntForColumnIndex(index) != 0; }
    double doubleForColumnIndex(int index) const;
    ns::Ref<ns::Data> dataForColumnIndex(int index) const;
    ns::Ref<ns::Date> dateForColumnIndex(int index) const;
    ns::Id objectForColumnIndex(int index) const;

private:
    SQLite::Statement* row(int index) const;

    std::shared_ptr<detail::StatementSlot> slot_;
    bool onRow_ = false;
};

}  // namespace db
