/*
 * Runs database work on a private serial queue, while letting work already on that queue call back
 * in without deadlocking. Each block raises the calling thread's count for the queue, and run
 * dispatches synchronously only while that count is below one; otherwise it runs the work inline.
 * Transactions nest as save points when the database is already in one. After close, the database
 * is reopened from the path on the next use.
 */
#include "foundation/ReentrantDatabaseQueue.h"

#include <atomic>
#include <fmt/format.h>

#include "foundation/ThreadDispatchSync.h"
#include "platform/dispatch/Thread.h"
#include "platform/ns/Log.h"

namespace {

// Raises the calling thread's count of the queue for as long as it lives, so that the count is
// lowered again however the block ends.
class QueueCount {
public:
    explicit QueueCount(const dispatch::Queue& queue) : thread_(ns::Thread::current()), queue_(queue) {
        operationAddOfQueue(*thread_, queue_);
    }
    ~QueueCount() { operationEndOfQueue(*thread_, queue_); }
    QueueCount(const QueueCount&) = delete;
    QueueCount& operator=(const QueueCount&) = delete;

private:
    ns::Ref<ns::Thread> thread_;
    const dispatch::Queue& queue_;
};

// Save points are numbered across every queue of the process; no number is handed out twice.
std::string nextSavePointName() {
    static std::atomic<long> counter{0};
    // fetch_add answers the old value, so the first name is savePoint0.
    return fmt::format("savePoint{}", counter.fetch_add(1));
}

ns::Ref<ns::Error> unopenedDatabaseError(const std::string& path) {
    return ns::Error::withDescription(db::kDatabaseErrorDomain, 14, "Could not open the database at " + path);
}

}  // namespace

ns::Ref<ReentrantDatabaseQueue> ReentrantDatabaseQueue::databaseQueueWithPath(const std::string& path) {
    auto database = db::Database::databaseWithPath(path);
    // A database that fails to open yields no queue at all, and the failure is logged.
    if (!database->open()) {
        ns::log::error("Could not create database queue for path {}", path);
        return {};
    }
    return ns::make<ReentrantDatabaseQueue>(Private{}, path, std::move(database));
}

ReentrantDatabaseQueue::ReentrantDatabaseQueue(Private, std::string path, ns::Ref<db::Database> database)
    : path_(std::move(path)), database_(std::move(database)) {
    queue_ = dispatch::Queue::createSerial("ReentrantDatabaseQueue." + description());
}

ReentrantDatabaseQueue::~ReentrantDatabaseQueue() = default;

std::string ReentrantDatabaseQueue::path() const {
    std::lock_guard lock(pathMutex_);
    return path_;
}

void ReentrantDatabaseQueue::setPath(std::string path) {
    std::lock_guard lock(pathMutex_);
    path_ = std::move(path);
}

ns::Ref<db::Database> ReentrantDatabaseQueue::database() {
    std::lock_guard lock(databaseMutex_);
    // A cached connection is answered as is. After close leaves it null, the next access reopens
    // at the current path and caches it, or answers null when opening fails.
    if (database_) return database_;
    std::string currentPath = path();
    auto reopened = db::Database::databaseWithPath(currentPath);
    if (!reopened->open()) {
        ns::log::error("The database queue could not reopen the database for path {}", currentPath);
        return {};
    }
    database_ = reopened;
    return database_;
}

void ReentrantDatabaseQueue::run(const std::function<void()>& work) {
    // Keeps this queue alive for the whole call.
    auto self = ns::retained(this);
    auto thread = ns::Thread::current();
    // A count of zero means this thread is not inside a block of this queue, so the work is
    // dispatched and waited for. Otherwise the thread is already running on the queue, where a
    // synchronous dispatch to the same serial queue would deadlock, so the work runs inline.
    if (operationCountOfQueue(*thread, *queue_) < 1) {
        dispatch::sync(queue_, work);
    } else {
        work();
    }
}

void ReentrantDatabaseQueue::inDatabase(const DatabaseBlock& block) {
    run([&] {
        // The count is taken inside the work, so it is charged to the thread that actually runs
        // it.
        QueueCount count(*queue_);
        block(database());
    });
}

bool ReentrantDatabaseQueue::beginTransaction(bool deferred, const TransactionBlock& block) {
    bool result = false;
    run([&] {
        QueueCount count(*queue_);
        auto db = database();
        bool rollback = false;
        // With no database the block still runs, receiving null, and the result stays false.
        if (!db) {
            block(db, rollback);
            return;
        }
        if (db->inTransaction()) {
            // Nested in a transaction of this database: a save point of its own, so that neither
            // its commit nor its rollback can end the outer transaction.
            std::string name = nextSavePointName();
            if (!db->startSavePointWithName(name)) {
                block(db, rollback);
                return;
            }
            try {
                block(db, rollback);
            } catch (...) {
                // On an exception the save point is rolled back and released before rethrowing, so
                // the outer transaction carries on unchanged.
                db->rollbackToSavePointWithName(name);
                db->releaseSavePointWithName(name);
                throw;
            }
            if (rollback) {
                db->rollbackToSavePointWithName(name);
                db->releaseSavePointWithName(name);
                return;
            }
            // The result reports whether the release succeeded; a nested block that asked for
            // rollback leaves it false.
            result = db->releaseSavePointWithName(name);
            return;
        }
        if (deferred) {
            db->beginDeferredTransaction();
        } else {
            db->beginTransaction();
        }
        try {
            block(db, rollback);
        } catch (...) {
            db->rollback();
            throw;
        }
        if (rollback) {
            db->rollback();
        } else {
            // Only a successful commit makes the answer true.
            result = db->commit();
        }
    });
    return result;
}

ns::Ref<ns::Error> ReentrantDatabaseQueue::inSavePoint(const TransactionBlock& block) {
    ns::Ref<ns::Error> error;
    run([&] {
        QueueCount count(*queue_);
        std::string name = nextSavePointName();
        auto db = database();
        if (!db) {
            error = unopenedDatabaseError(path());
            return;
        }
        // A failed start fills error through the out parameter, and the block is skipped.
        if (!db->startSavePointWithName(name, &error)) return;
        bool rollback = false;
        try {
            block(db, rollback);
        } catch (...) {
            db->rollbackToSavePointWithName(name);
            db->releaseSavePointWithName(name);
            throw;
        }
        // A rollback also releases the save point, so that it does not stay open around later work.
        if (rollback && !db->rollbackToSavePointWithName(name, &error)) return;
        db->releaseSavePointWithName(name, &error);
    });
    return error;
}

void ReentrantDatabaseQueue::close() {
    run([&] {
        // Because this runs on the queue, it waits for work queued before it; the mutex keeps
        // database() from reopening at the same time.
        std::lock_guard lock(databaseMutex_);
        if (database_) database_->close();
        database_.reset();
    });
}
