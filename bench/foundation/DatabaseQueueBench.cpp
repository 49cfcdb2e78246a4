// 10,000 inserts in one transaction: through the database queue and its wrapper, and straight on
// SQLiteCpp with one prepared statement, on temporary files in the same run. The queue binds the
// same plain values as the raw loop; a third run binds them boxed as number objects, the cost a
// caller pays for making objects of them.

#include <benchmark/benchmark.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/ReentrantDatabaseQueue.h"
#include "platform/db/Database.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

namespace fs = std::filesystem;

constexpr int kInserts = 10000;
const char* const kCreate = "CREATE TABLE IF NOT EXISTS records (id INTEGER, name TEXT, score REAL)";
const char* const kInsert = "INSERT INTO records (id, name, score) VALUES (?, ?, ?)";

fs::path freshFile(const char* name) {
    fs::path path = fs::temp_directory_path() / (std::string("lz-bench-") + std::to_string(::getpid()) + "-" + name);
    fs::remove(path);
    return path;
}

// Runs `insert(db, i)` kInserts times in one transaction per iteration.
template <class Insert>
void runQueueInserts(benchmark::State& state, const char* file, Insert insert) {
    fs::path path = freshFile(file);
    auto queue = ReentrantDatabaseQueue::databaseQueueWithPath(path.string());
    queue->inDatabase([](const ns::Ref<db::Database>& db) { db->executeStatements(kCreate); });
    for (auto _ : state) {
        bool committed = queue->inTransaction([&](const ns::Ref<db::Database>& db, bool&) {
            for (int i = 0; i < kInserts; ++i) insert(*db, i);
        });
        benchmark::DoNotOptimize(committed);
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
    queue.reset();
    fs::remove(path);
}

void BM_QueueInserts(benchmark::State& state) {
    const std::string name = "record name";
    runQueueInserts(state, "queue.sqlite", [&](db::Database& db, int i) {
        db.executeUpdate(kInsert, {i, name, i * 0.5});
    });
}
BENCHMARK(BM_QueueInserts)->Unit(benchmark::kMillisecond);

void BM_QueueInsertsBoxedValues(benchmark::State& state) {
    auto name = ns::str("record name");
    runQueueInserts(state, "boxed.sqlite", [&](db::Database& db, int i) {
        db.executeUpdate(kInsert, {ns::Number::withInt(i), name, ns::Number::withDouble(i * 0.5)});
    });
}
BENCHMARK(BM_QueueInsertsBoxedValues)->Unit(benchmark::kMillisecond);

void BM_RawSQLiteCppInserts(benchmark::State& state) {
    fs::path path = freshFile("raw.sqlite");
    {
        SQLite::Database database(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        database.exec(kCreate);
        SQLite::Statement insert(database, kInsert);
        const std::string name = "record name";
        for (auto _ : state) {
            database.exec("BEGIN EXCLUSIVE TRANSACTION");
            for (int i = 0; i < kInserts; ++i) {
                insert.bind(1, static_cast<std::int64_t>(i));
                insert.bind(2, name);
                insert.bind(3, i * 0.5);
                insert.exec();
                insert.reset();
            }
            database.exec("COMMIT");
        }
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
    fs::remove(path);
}
BENCHMARK(BM_RawSQLiteCppInserts)->Unit(benchmark::kMillisecond);

}  // namespace
