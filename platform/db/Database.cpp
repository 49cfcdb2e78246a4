/*
 * Wraps an SQLiteCpp connection with a cache of prepared statements keyed by their SQL text, binds
 * platform objects or BindValues to parameters, and keeps error state that each call sets or
 * clears instead of throwing. Updates and queries both go through prepare, which reuses the cached
 * statement unless an open result set is still reading it. They then go through bindValues, which
 * insists on exactly one value per parameter. A query hands its statement slot to a ResultSet,
 * which marks the slot in use until it is closed. Close finalises cached and uncached statements
 * alike, so result sets that outlive the connection read nothing more.
 */
#include "platform/db/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include "platform/db/ResultSet.h"
#include "platform/ns/Data.h"
#include "platform/ns/Date.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace db {

namespace {

// A save point name as an SQL identifier: double quotes around it, inner ones doubled.
std::string quotedIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // Doubling an inner quote keeps it part of the name: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void bindNumber(SQLite::Statement& statement, int index, const ns::Number& number) {
    // Only Double-kind numbers bind as reals; every other kind binds through longLongValue as a
    // 64-bit integer.
    if (number.kind() == ns::Number::Kind::Double) {
        statement.bind(index, number.doubleValue());
    } else {
        statement.bind(index, number.longLongValue());
    }
}

// The JSON null binds NULL; numbers, text, data and dates bind as themselves; anything else as
// its description.
void bindObject(SQLite::Statement& statement, int index, const ns::Object& value) {
    // Numbers and texts are nearly every value bound: their class records tell them apart at the
    // price of a pointer comparison, where a type search per value costs more than the insert.
    const ns::ClassInfo& kind = value.objectClass();
    if (&kind == &ns::Number::staticClass()) {
        bindNumber(statement, index, static_cast<const ns::Number&>(value));
    } else if (&kind == &ns::String::staticClass()) {
        statement.bind(index, static_cast<const ns::String&>(value).str());
    } else if (dynamic_cast<const ns::Null*>(&value)) {
        statement.bind(index);
    } else if (auto* number = dynamic_cast<const ns::Number*>(&value)) {
        bindNumber(statement, index, *number);
    } else if (auto* text = dynamic_cast<const ns::String*>(&value)) {
        statement.bind(index, text->str());
    } else if (auto* data = dynamic_cast<const ns::Data*>(&value)) {
        // The data's bytes bind as a blob of its length.
        statement.bind(index, data->data(), static_cast<int>(data->length()));
    } else if (auto* date = dynamic_cast<const ns::Date*>(&value)) {
        // A date binds as a real number of seconds since 1970, the form dateForColumnIndex reads
        // back.
        statement.bind(index, date->timeIntervalSince1970());
    } else {
        statement.bind(index, value.description());
    }
}

void bindValue(SQLite::Statement& statement, int index, const ns::Id& value) {
    // A nil id binds NULL.
    if (value) {
        bindObject(statement, index, *value);
    } else {
        statement.bind(index);
    }
}

void bindValue(SQLite::Statement& statement, int index, const BindValue& value) {
    switch (value.kind()) {
        case BindValue::Kind::Null: statement.bind(index); break;
        case BindValue::Kind::Integer: statement.bind(index, value.integer()); break;
        case BindValue::Kind::Real: statement.bind(index, value.real()); break;
        // Binds the referenced std::string; this runs inside the executeUpdate or executeQuery
        // call whose list refers to it.
        case BindValue::Kind::Text: statement.bind(index, value.text()); break;
        case BindValue::Kind::CText: statement.bind(index, value.ctext()); break;
        case BindValue::Kind::Object: bindObject(statement, index, value.object()); break;
    }
}

}  // namespace

Database::Database(std::string path) : path_(std::move(path)) {}

Database::~Database() {
    close();
}

bool Database::open() {
    // Opening an already open database does nothing and answers YES.
    if (database_) return true;
    try {
        database_ = std::make_unique<SQLite::Database>(path_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        clearError();
        return true;
    } catch (const SQLite::Exception& e) {
        recordError(e.getErrorCode(), e.what());
        return false;
    }
}

void Database::close() {
    // Statements are finalised before the connection goes; a ResultSet sharing a slot then finds a
    // null statement and reads nothing.
    for (auto& [sql, slot] : cache_) slot->statement.reset();
    cache_.clear();
    // lastUsed_ points into cache_ and would dangle after the clear.
    lastUsed_ = nullptr;
    // Uncached slots are tracked only weakly; those still owned by a result set are finalised
    // here.
    for (auto& weak : uncached_) {
        if (auto slot = weak.lock()) slot->statement.reset();
    }
    uncached_.clear();
    database_.reset();
}

void Database::recordError(int code, std::string message) {
    // A zero code would read as "no error" to hadError, so it is recorded as SQLITE_ERROR instead.
    lastErrorCode_ = code == 0 ? SQLITE_ERROR : code;
    lastErrorMessage_ = std::move(message);
}

void Database::clearError() {
    if (lastErrorCode_ == 0) return;
    lastErrorCode_ = 0;
    lastErrorMessage_.clear();
}

ns::Ref<ns::Error> Database::lastError() const {
    // Always builds an error object, even when nothing failed; code 0 then comes with the text
    // "not an error".
    return ns::Error::withDescription(kDatabaseErrorDomain, lastErrorCode_,
                                      lastErrorMessage_.empty() ? std::string("not an error") : lastErrorMessage_);
}

std::shared_ptr<detail::StatementSlot>* Database::prepare(std::string_view sql,
                                                          std::shared_ptr<detail::StatementSlot>& fresh) {
    // Every statement call on a closed database fails with SQLITE_MISUSE instead of reaching
    // SQLite.
    if (!database_) {
        recordError(SQLITE_MISUSE, "the database is not open");
        return nullptr;
    }
    // Runs of the same statement are the common case; they skip hashing the text.
    Cache::value_type* cached = lastUsed_ && lastUsed_->first == sql ? lastUsed_ : nullptr;
    if (!cached) {
        // Pointers to unordered_map elements survive rehashing, so lastUsed_ stays valid as the
        // cache grows.
        auto found = cache_.find(sql);
        if (found != cache_.end()) cached = &*found;
    }
    // A slot marked inUse belongs to an open ResultSet; resetting it would rewind that result
    // set's rows.
    if (cached && !cached->second->inUse && cached->second->statement) {
        // Every use binds all of the statement's parameters, so old bindings need no clearing.
        cached->second->statement->reset();
        lastUsed_ = cached;
        return &cached->second;
    }
    try {
        auto slot = std::make_shared<detail::StatementSlot>();
        slot->statement = std::make_unique<SQLite::Statement>(*database_, std::string(sql));
        // The text has no cached entry yet, so the new statement becomes the cached one.
        if (!cached) {
            lastUsed_ = &*cache_.emplace(std::string(sql), std::move(slot)).first;
            return &lastUsed_->second;
        }
        // The cached one is busy under an open result set: this one lives on its own.
        std::erase_if(uncached_, [](const auto& weak) { return weak.expired(); });
        uncached_.push_back(slot);
        // fresh is the caller's local, so the returned pointer lives only as long as the caller's
        // frame; a ResultSet copies the shared pointer to keep the statement.
        fresh = std::move(slot);
        return &fresh;
    } catch (const SQLite::Exception& e) {
        recordError(e.getErrorCode(), e.what());
        return nullptr;
    }
}

template <class Value>
bool Database::bindValues(SQLite::Statement& statement, std::span<const Value> values) {
    // For example, "INSERT INTO t VALUES (?, ?)" given three values fails with SQLITE_RANGE before
    // anything is bound.
    if (static_cast<int>(values.size()) != statement.getBindParameterCount()) {
        recordError(SQLITE_RANGE, "the number of values does not match the statement's parameters");
        return false;
    }
    // SQLite numbers parameters from 1, so value i binds parameter i + 1.
    for (std::size_t i = 0; i < values.size(); ++i) bindValue(statement, static_cast<int>(i) + 1, values[i]);
    return true;
}

template <class Value>
bool Database::update(std::string_view sql, std::span<const Value> values) {
    std::shared_ptr<detail::StatementSlot> fresh;
    auto* slot = prepare(sql, fresh);
    if (!slot) return false;
    SQLite::Statement& statement = *(*slot)->statement;
    try {
        if (!bindValues(statement, values)) return false;
        // Steps until the statement is done; any rows it returns are discarded.
        while (statement.executeStep()) {}
        clearError();
        return true;
    } catch (const SQLite::Exception& e) {
        recordError(e.getErrorCode(), e.what());
        // tryReset does not throw, and it leaves the statement ready for the next prepare of the
        // same text.
        statement.tryReset();
        return false;
    }
}

bool Database::executeUpdate(std::string_view sql, const std::vector<ns::Id>& values) {
    return update(sql, std::span<const ns::Id>(values));
}

bool Database::executeUpdate(std::string_view sql, std::initializer_list<BindValue> values) {
    return update(sql, std::span<const BindValue>(values));
}

bool Database::executeStatements(std::string_view sql) {
    // Goes through the connection's exec, which runs every statement in the text but binds
    // nothing.
    return exec(std::string(sql));
}

bool Database::exec(const std::string& sql) {
    if (!database_) {
        recordError(SQLITE_MISUSE, "the database is not open");
        return false;
    }
    try {
        database_->exec(sql);
        clearError();
        return true;
    } catch (const SQLite::Exception& e) {
        recordError(e.getErrorCode(), e.what());
        return false;
    }
}

template <class Value>
ns::Ref<ResultSet> Database::query(std::string_view sql, std::span<const Value> values) {
    std::shared_ptr<detail::StatementSlot> fresh;
    auto* slot = prepare(sql, fresh);
    // A failed prepare has already recorded its error; the caller gets nil.
    if (!slot) return {};
    try {
        // Only binding happens here. Stepping is left to ResultSet::next, so errors while reading
        // rows are never recorded on the database.
        if (!bindValues(*(*slot)->statement, values)) return {};
    } catch (const SQLite::Exception& e) {
        recordError(e.getErrorCode(), e.what());
        return {};
    }
    clearError();
    // The ResultSet marks the slot in use, so until it closes, the same text gets a separate
    // statement.
    return ns::make<ResultSet>(*slot);
}

ns::Ref<ResultSet> Database::executeQuery(std::string_view sql, const std::vector<ns::Id>& values) {
    return query(sql, std::span<const ns::Id>(values));
}

ns::Ref<ResultSet> Database::executeQuery(std::string_view sql, std::initializer_list<BindValue> values) {
    return query(sql, std::span<const BindValue>(values));
}

std::int64_t Database::lastInsertRowId() const {
    // A closed database answers 0 for lastInsertRowId, and changes does the same.
    return database_ ? database_->getLastInsertRowid() : 0;
}

int Database::changes() const {
    return database_ ? database_->getChanges() : 0;
}

bool Database::beginTransaction() {
    return exec("BEGIN EXCLUSIVE TRANSACTION");
}

bool Database::beginDeferredTransaction() {
    return exec("BEGIN DEFERRED TRANSACTION");
}

bool Database::commit() {
    return exec("COMMIT");
}

bool Database::rollback() {
    return exec("ROLLBACK");
}

bool Database::inTransaction() const {
    // sqlite3_get_autocommit answers 0 inside BEGIN or an outer save point, so both count as a
    // transaction.
    return database_ && sqlite3_get_autocommit(database_->getHandle()) == 0;
}

bool Database::savePointCommand(const char* command, std::string_view name, ns::Ref<ns::Error>* error) {
    // For example, the name a b runs SAVEPOINT "a b".
    if (exec(std::string(command) + quotedIdentifier(name))) return true;
    // The error object is built only when the caller asked for it.
    if (error) *error = lastError();
    return false;
}

bool Database::startSavePointWithName(std::string_view name, ns::Ref<ns::Error>* error) {
    return savePointCommand("SAVEPOINT ", name, error);
}

bool Database::releaseSavePointWithName(std::string_view name, ns::Ref<ns::Error>* error) {
    return savePointCommand("RELEASE ", name, error);
}

bool Database::rollbackToSavePointWithName(std::string_view name, ns::Ref<ns::Error>* error) {
    return savePointCommand("ROLLBACK TO ", name, error);
}

}  // namespace db
