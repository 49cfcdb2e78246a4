#pragma once

// The persistence contract of model objects kept in the per-account database. Every operation
// takes the open database a ReentrantDatabaseQueue block receives. All are optional: a model may
// adopt the contract without implementing any of them, and then nothing is written or read. The
// writes answer whether they wrote, so that a caller can tell a failed statement from a save.

#include "platform/db/Database.h"
#include "platform/db/ResultSet.h"
#include "platform/ns/Object.h"

class LZDatabaseModel {
public:
    virtual ~LZDatabaseModel() = default;

    // Write one record.
    virtual bool insertIntoDB(const ns::Ref<db::Database>& /*db*/) { return false; }
    virtual bool insertIntoDB(const ns::Ref<db::Database>& /*db*/, const ns::Id& /*dataObject*/) { return false; }
    virtual bool updateDB(const ns::Ref<db::Database>& /*db*/) { return false; }
    virtual bool deleteFromDB(const ns::Ref<db::Database>& /*db*/) { return false; }

    // Fills the object from the current row of the result set.
    virtual void loadFromRS(const ns::Ref<db::ResultSet>& /*resultSet*/, const ns::Ref<db::Database>& /*db*/) {}

    // YES when a row for the object's key exists.
    virtual bool mergeFromDB(const ns::Ref<db::Database>& /*db*/) { return false; }

    // Stores the record: an update of the row that exists for the object's key, else an insert.
    virtual bool saveToDB(const ns::Ref<db::Database>& db) { return mergeFromDB(db) ? updateDB(db) : insertIntoDB(db); }
    virtual bool saveToDB(const ns::Ref<db::Database>& db, const ns::Id& dataObject) {
        return mergeFromDB(db) ? updateDB(db) : insertIntoDB(db, dataObject);
    }

    // Whether the object may be written; a model that does not say so is not.
    virtual bool isValidToPersist() const { return false; }
};
