#pragma once

// An SQLite database file: statements with bound values, queries that answer a result set,
// transactions and save points. Values always travel as bound parameters, never inside the SQL
// text. Failures are reported by answers and by `lastErrorMessage`, never by exceptions.
// One Database is used by one thread at a time (the database queue serialises it).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/BindValue.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace db {

class ResultSet;

inline constexpr const char* kDatabaseErrorDomain = "DatabaseErrorDomain";

namespace detail {
// A prepared statement that result sets share with the database's cache; closing the database
// finalises it under them.
struct StatementSlot {
    std::unique_ptr<SQLite::Statement> statement;
    bool inUse = false;
};
}  // namespace detail

class Database : public ns::Object {
    NS_OBJECT_NAMED(Database, "FMDatabase", ns::Object)
public:
    explicit Database(std::string path);
    ~Database() override;
    static ns::Ref<Database> databaseWithPath(std::string path) { return ns::make<Database>(std::move(path)); }

    const std::string& databasePath() const { return path_; }
    // Opens (creating the file when missing); YES when open.
    bool open();
    bool isOpen() const { return static_cast<bool>(database_); }
    // Finalises every statement (open result sets read nothing more) and closes the file.
    void close();

    // Runs one statement with its `?` parameters bound to the values (nil or the JSON null
    // bind NULL; numbers, text, data and dates bind as themselves). The value list takes plain
    // numbers and text as well as objects (see BindValue); the array form takes objects.
    bool executeUpdate(std::string_view sql, const std::vector<ns::Id>& values = {});
    bool executeUpdate(std::string_view sql, std::initializer_list<BindValue> values);
    // Runs one or more statements that take no values.
    bool executeStatements(std::string_view sql);
    // Rows of a query, or nil when it cannot be prepared.
    ns::Ref<ResultSet> executeQuery(std::string_view sql, const std::vector<ns::Id>& values = {});
    ns::Ref<ResultSet> executeQuery(std::string_view sql, std::initializer_list<BindValue> values);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    bool hadError() const { return lastErrorCode_ != 0; }
    int lastErrorCode() const { return lastErrorCode_; }
    const std::string& lastErrorMessage() const { return lastErrorMessage_; }
    ns::Ref<ns::Error> lastError() const;

    bool beginTransaction();          // BEGIN EXCLUSIVE TRANSACTION
    bool beginDeferredTransaction();  // BEGIN DEFERRED TRANSACTION
    bool commit();
    bool rollback();
    // YES while a transaction (or a save point) is open.
    bool inTransaction() const;

    // SAVEPOINT, RELEASE and ROLLBACK TO; on failure the error is written to `error` when given.
    bool startSavePointWithName(std::string_view name, ns::Ref<ns::Error>* error = nullptr);
    bool releaseSavePointWithName(std::string_view name, ns::Ref<ns::Error>* error = nullptr);
    bool rollbackToSavePointWithName(std::string_view name, ns::Ref<ns::Error>* error = nullptr);

private:
    // The statement of the SQL text ready for binding: the cached one when it is idle, else a new
    // one, cached when the text has none yet and otherwise held by `fresh`. Answers the reference
    // that holds it, or null when it cannot be prepared.
    std::shared_ptr<detail::StatementSlot>* prepare(std::string_view sql,
                                                    std::shared_ptr<detail::StatementSlot>& fresh);
    template <class Value>
    bool update(std::string_view sql, std::span<const Value> values);
    template <class Value>
    ns::Ref<ResultSet> query(std::string_view sql, std::span<const Value> values);
    template <class Value>
    bool bindValues(SQLite::Statement& statement, std::span<const Value> values);
    bool exec(const std::string& sql);
    bool savePointCommand(const char* command, std::string_view name, ns::Ref<ns::Error>* error);
    void recordError(int code, std::string message);
    void clearError();

    std::string path_;
    std::unique_ptr<SQLite::Database> database_;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Cache = std::unordered_map<std::string, std::shared_ptr<detail::StatementSlot>, TextHash, std::equal_to<>>;
    Cache cache_;
    Cache::value_type* lastUsed_ = nullptr;
    std::vector<std::weak_ptr<detail::StatementSlot>> uncached_;
    int lastErrorCode_ = 0;
    std::string lastErrorMessage_;
};

}  // namespace db
