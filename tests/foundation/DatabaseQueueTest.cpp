/*
 * Tests for ReentrantDatabaseQueue. Work from different threads runs one block at a time, while
 * nested calls on the same thread run inline on the same database. Transactions and save points
 * commit or roll back as the block decides. A per-thread, per-queue operation count tracks nesting
 * depth and must return to zero even when a block throws. A closed queue reopens on next use, and
 * a path that cannot be opened gives no queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "foundation/ReentrantDatabaseQueue.h"
#include "foundation/ThreadDispatchSync.h"
#include "platform/db/ResultSet.h"
#include "platform/ns/Log.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

namespace fs = std::filesystem;

class DatabaseQueueTest : public testing::Test {
protected:
    void SetUp() override {
        // Named by process id and test name, so tests never share a database file.
        directory_ = fs::temp_directory_path() / ("lz-dbqueue-" + std::to_string(::getpid()) + "-" +
                                                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory_);
        queue_ = ReentrantDatabaseQueue::databaseQueueWithPath((directory_ / "test.sqlite").string());
        ASSERT_TRUE(queue_);
        queue_->inDatabase(
            [](const ns::Ref<db::Database>& db) { ASSERT_TRUE(db->executeStatements("CREATE TABLE t (v INTEGER)")); });
    }
    void TearDown() override {
        queue_.reset();
        fs::remove_all(directory_);
    }

    std::int64_t count() {
        // Stays -1 if the query fails, so a failed count never passes as zero.
        std::int64_t n = -1;
        queue_->inDatabase([&](const ns::Ref<db::Database>& db) {
            auto rows = db->executeQuery("SELECT COUNT(*) AS n FROM t");
            if (rows && rows->next()) n = rows->longLongIntForColumn("n");
        });
        return n;
    }
    static void insert(const ns::Ref<db::Database>& db, std::int64_t v) {
        // ASSERT works here only because the helper returns void; a failure ends just this helper,
        // not the enclosing block.
        ASSERT_TRUE(db->executeUpdate("INSERT INTO t (v) VALUES (?)", {ns::Number::withInt(v)}));
    }
    // The number of calls currently open on this thread for the queue's dispatch queue: 0 outside,
    // 1 in a block, 2 in a nested one.
    std::int64_t depth() { return operationCountOfQueue(*ns::Thread::current(), *queue_->dispatchQueue()); }

    fs::path directory_;
    ns::Ref<ReentrantDatabaseQueue> queue_;
};

TEST_F(DatabaseQueueTest, NestedCallsRunInlineOnTheSameThread) {
    std::vector<std::string> order;
    std::thread::id outerThread;
    queue_->inDatabase([&](const ns::Ref<db::Database>& outer) {
        outerThread = std::this_thread::get_id();
        EXPECT_EQ(depth(), 1);
        queue_->inDatabase([&](const ns::Ref<db::Database>& inner) {
            EXPECT_EQ(inner.get(), outer.get());
            EXPECT_EQ(std::this_thread::get_id(), outerThread);
            EXPECT_EQ(depth(), 2);
            order.push_back("inner");
        });
        order.push_back("outer continues");
    });
    // "inner" is recorded before "outer continues", so the nested call ran synchronously instead
    // of being queued behind the outer one.
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer continues"}));
    EXPECT_EQ(depth(), 0);
}

TEST_F(DatabaseQueueTest, TwoThreadsAreSerialised) {
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    auto work = [&] {
        for (int i = 0; i < 20; ++i) {
            queue_->inDatabase([&](const ns::Ref<db::Database>& db) {
                int now = ++inside;
                // most keeps the largest number of blocks ever inside at once. The sleep widens
                // the window for overlap, so a result of 1 shows serial execution.
                most = std::max(most.load(), now);
                insert(db, i);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --inside;
            });
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(count(), 40);
}

TEST_F(DatabaseQueueTest, TransactionsCommitOrRollBack) {
    EXPECT_TRUE(queue_->inTransaction([&](const ns::Ref<db::Database>& db, bool&) {
        insert(db, 1);
        // A nested plain use runs inline inside the open transaction.
        queue_->inDatabase([&](const ns::Ref<db::Database>& inner) {
            EXPECT_TRUE(inner->inTransaction());
            insert(inner, 2);
        });
    }));
    EXPECT_EQ(count(), 2);
    // Setting rollback makes the call return false and discards row 3, leaving 2.
    EXPECT_FALSE(queue_->inDeferredTransaction([&](const ns::Ref<db::Database>& db, bool& rollback) {
        insert(db, 3);
        rollback = true;
    }));
    EXPECT_EQ(count(), 2);
}

TEST_F(DatabaseQueueTest, NestedTransactionsNeverEndTheOuterOne) {
    // The inner commit does not commit the outer work: the outer rollback takes both away.
    EXPECT_FALSE(queue_->inTransaction([&](const ns::Ref<db::Database>& db, bool& rollback) {
        insert(db, 1);
        // The inner transaction reports success, yet the outer one is still open afterwards, so
        // the inner commit did not end the outer work.
        EXPECT_TRUE(queue_->inTransaction([&](const ns::Ref<db::Database>& inner, bool&) { insert(inner, 2); }));
        EXPECT_TRUE(db->inTransaction());
        rollback = true;
    }));
    EXPECT_EQ(count(), 0);

    // The inner rollback takes away only the inner work.
    EXPECT_TRUE(queue_->inTransaction([&](const ns::Ref<db::Database>& db, bool&) {
        insert(db, 1);
        // An inner rollback returns false and undoes only row 2; rows 1 and 3 commit with the
        // outer transaction.
        EXPECT_FALSE(queue_->inTransaction([&](const ns::Ref<db::Database>& inner, bool& innerRollback) {
            insert(inner, 2);
            innerRollback = true;
        }));
        EXPECT_TRUE(db->inTransaction());
        insert(db, 3);
    }));
    EXPECT_EQ(count(), 2);
}

TEST_F(DatabaseQueueTest, SavePointsReleaseAfterRollback) {
    EXPECT_FALSE(queue_->inSavePoint([&](const ns::Ref<db::Database>& db, bool& rollback) {
        insert(db, 1);
        rollback = true;
    }));
    // No transaction stays open after the rolled-back save point.
    queue_->inDatabase([](const ns::Ref<db::Database>& db) { EXPECT_FALSE(db->inTransaction()); });
    EXPECT_EQ(count(), 0);
    // inSavePoint answers false here too, without any rollback, yet the row is kept.
    EXPECT_FALSE(queue_->inSavePoint([&](const ns::Ref<db::Database>& db, bool&) { insert(db, 1); }));
    EXPECT_EQ(count(), 1);
}

TEST_F(DatabaseQueueTest, AThrowingBlockLeavesTheCountAndTheDatabaseAsFound) {
    EXPECT_THROW(queue_->inTransaction([&](const ns::Ref<db::Database>& db, bool&) {
        insert(db, 1);
        throw std::runtime_error("block failed");
    }),
                 std::runtime_error);
    // The exception reaches the caller, the depth is back to 0 and the insert is rolled back.
    EXPECT_EQ(depth(), 0);
    EXPECT_EQ(count(), 0);
    EXPECT_THROW(queue_->inDatabase([](const ns::Ref<db::Database>&) { throw std::runtime_error("again"); }),
                 std::runtime_error);
    EXPECT_EQ(depth(), 0);
}

TEST_F(DatabaseQueueTest, CloseReopensOnNextUse) {
    queue_->inDatabase([&](const ns::Ref<db::Database>& db) { insert(db, 5); });
    const db::Database* before = nullptr;
    queue_->inDatabase([&](const ns::Ref<db::Database>& db) { before = db.get(); });
    ns::Ref<db::Database> held = queue_->database();
    queue_->close();
    // close closes the database the caller still holds. The next use opens a new one on the same
    // file, which still has row 5.
    EXPECT_FALSE(held->isOpen());
    queue_->inDatabase([&](const ns::Ref<db::Database>& db) {
        ASSERT_TRUE(db);
        EXPECT_NE(db.get(), before);
        EXPECT_TRUE(db->isOpen());
    });
    EXPECT_EQ(count(), 1);
}

TEST(DatabaseQueue, UnopenablePathAnswersNilWithALogLine) {
    ns::log::Capture capture;
    EXPECT_FALSE(ReentrantDatabaseQueue::databaseQueueWithPath("/nonexistent-dir/for/sure/db.sqlite"));
    EXPECT_TRUE(capture.contains("Could not create database queue for path /nonexistent-dir/for/sure/db.sqlite"));
}

TEST(DatabaseQueue, CountsNeverGoBelowZero) {
    auto queue = dispatch::Queue::createSerial("counts");
    auto thread = ns::Thread::current();
    // Ending with no operation open leaves the count at 0 rather than -1.
    operationEndOfQueue(*thread, *queue);
    EXPECT_EQ(operationCountOfQueue(*thread, *queue), 0);
    operationAddOfQueue(*thread, *queue);
    EXPECT_EQ(operationCountOfQueue(*thread, *queue), 1);
    operationEndOfQueue(*thread, *queue);
    EXPECT_EQ(operationCountOfQueue(*thread, *queue), 0);
    // rfind at position 0 is a prefix test: the key is a fixed prefix followed by the queue label.
    EXPECT_EQ(operationCountKeyForDispatchQueue(*queue).rfind("com.tolv.thread_dispatch_count.counts_", 0), 0u);
}

}  // namespace
