/*
 * Helpers that every courier table uses. They reach the current account's database queue, put a
 * table name into a statement, run writes and existence checks, and turn optional text and nested
 * values into values to bind (as JSON text) and back.
 */
#include "courier/model/KQCourierDatabase.h"

#include "platform/ns/Json.h"
#include "platform/ns/Log.h"
#include "platform/ns/String.h"
#include "shell/KQAccountManager.h"

bool inCurrentCourierDatabase(const std::function<void(const ns::Ref<db::Database>& db)>& block) {
    auto queue = KQAccountManager::sharedManager()->currentDatabaseQueue();
    if (!queue) return false;
    queue->inDatabase(block);
    return true;
}

std::string courierStatement(std::string_view format, std::string_view table) {
    std::string sql;
    // Only the first "%@" is replaced. For example, "DELETE FROM %@" with "notificationlist" gives
    // "DELETE FROM notificationlist", and a format without "%@" comes back unchanged.
    const auto slot = format.find("%@");
    if (slot == std::string_view::npos) return std::string(format);
    sql.append(format.substr(0, slot)).append(table).append(format.substr(slot + 2));
    return sql;
}

bool runCourierUpdate(const ns::Ref<db::Database>& db, const std::string& sql, std::string_view table,
                      const std::vector<ns::Id>& values) {
    if (!db) {
        ns::log::warn("courier table {}: no database to write to", table);
        return false;
    }
    if (db->executeUpdate(sql, values)) return true;
    ns::log::warn("courier table {}: write failed: {}", table, db->lastErrorMessage());
    return false;
}

bool courierRowExists(const ns::Ref<db::Database>& db, const std::string& sql, const std::vector<ns::Id>& values) {
    if (!db) return false;
    auto rows = db->executeQuery(sql, values);
    if (!rows) return false;
    const bool found = rows->next();
    // The rows are closed before answering, so the query does not stay open on the queue's
    // database.
    rows->close();
    return found;
}

ns::Id courierText(const std::optional<std::string>& value) {
    return value ? ns::Id(ns::str(*value)) : ns::Id();
}

ns::Id courierJSONText(const ns::Id& value) {
    if (!value) return {};
    auto text = ns::JSONSerialization::stringWithJSONObject(value);
    // A value the serializer cannot turn into text binds as NULL instead of failing the write.
    return text ? ns::Id(ns::str(*text)) : ns::Id();
}

ns::Id courierJSONColumn(const db::ResultSet& rows, std::string_view column) {
    auto text = rows.stringForColumn(column);
    if (!text) return {};
    return ns::JSONSerialization::JSONObjectWithString(*text);
}
