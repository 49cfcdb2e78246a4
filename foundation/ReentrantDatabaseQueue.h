#pragma once

// One SQLite database file used through a serial dispatch queue, re-entrant on one thread: a
// block given while the calling thread is already running a block of this queue runs inline at
// once instead of waiting for itself.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/db/Database.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

class ReentrantDatabaseQueue : public ns::Object {
    NS_OBJECT(ReentrantDatabaseQueue, ns::Object)
    struct Private {};

public:
    using DatabaseBlock = std::function<void(const ns::Ref<db::Database>& database)>;
    using TransactionBlock = std::function<void(const ns::Ref<db::Database>& database, bool& rollback)>;

    // A queue over the file at the path (created when missing), or nil, with a log line, when it
    // cannot be opened.
    static ns::Ref<ReentrantDatabaseQueue> databaseQueueWithPath(const std::string& path);
    ReentrantDatabaseQueue(Private, std::string path, ns::Ref<db::Database> database);
    ~ReentrantDatabaseQueue() override;

    std::string path() const;
    void setPath(std::string path);

    // The open database, reopened after `close`; nil when it cannot be reopened.
    ns::Ref<db::Database> database();

    // Runs the block once with the database (nil when it cannot be opened).
    void inDatabase(const DatabaseBlock& block);
    // Runs the block inside an exclusive (or deferred) transaction. NO when the block asked for a
    // rollback, else the commit's answer. Inside another transaction of the same database the
    // block runs in a save point of its own, so it never ends the outer transaction.
    bool inTransaction(const TransactionBlock& block) { return beginTransaction(false, block); }
    bool inDeferredTransaction(const TransactionBlock& block) { return beginTransaction(true, block); }
    bool beginTransaction(bool deferred, const TransactionBlock& block);
    // Runs the block inside a save point; answers the error of the save-point operations, or nil.
    ns::Ref<ns::Error> inSavePoint(const TransactionBlock& block);
    // Closes the database; the next use reopens it.
    void close();

    const ns::Ref<dispatch::Queue>& dispatchQueue() const { return queue_; }

private:
    void run(const std::function<void()>& work);

    mutable std::mutex pathMutex_;
    std::string path_;
    std::mutex databaseMutex_;
    ns::Ref<db::Database> database_;
    ns::Ref<dispatch::Queue> queue_;
};
