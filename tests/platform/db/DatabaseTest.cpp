/*
 * Runs db::Database against a scratch SQLite file. Each test gets a fresh database with a
 * four-column table, binds values through executeUpdate and executeQuery, and reads them back
 * through ResultSet accessors by column name or index. The tests check how boxed objects and plain
 * C++ values map to SQLite storage types, and that reused SQL texts still bind correctly after the
 * database is reopened. They also check that failures come back as false or null results with an
 * error recorded rather than as exceptions, and how open result sets, nested queries and
 * savepoints behave.
 */
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/db/ResultSet.h"
#include "platform/ns/Array.h"
#include "platform/ns/Data.h"
#include "platform/ns/Date.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

namespace fs = std::filesystem;

// Gives every test its own database file and table, so no test sees another's rows.
class DatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        // The file name joins the process id and the test name, so separate processes and separate
        // tests never share a file.
        path_ = fs::temp_directory_path() / ("lz-db-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        db_ = db::Database::databaseWithPath(path_.string());
        // An ASSERT in SetUp stops the test before its body runs if the database cannot be opened
        // or the table cannot be created.
        ASSERT_TRUE(db_->open());
        ASSERT_TRUE(db_->executeStatements("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB)"));
    }
    void TearDown() override {
        // The test's reference to the database is dropped before the file is removed.
        db_.reset();
        fs::remove(path_);
    }
    fs::path path_;
    ns::Ref<db::Database> db_;
};

TEST_F(DatabaseTest, BindsAndReadsEveryKindOfValue) {
    // The explicit length of 3 keeps the inner NUL byte, which a plain literal would stop at.
    auto blob = ns::Data::fromString(std::string("a\0b", 3));
    // The text full of SQL syntax is bound as a parameter, so it is stored as it is and the table
    // is left intact, which the reads below confirm.
    ASSERT_TRUE(db_->executeUpdate(
        "INSERT INTO t VALUES (?, ?, ?, ?)",
        {ns::Number::withInt(-7), ns::Number::withDouble(2.5), ns::str("x'); DROP TABLE t; --"), blob}));
    // A bool number, a nil Id, the null object and another nil Id fill the second row, and every
    // value except the bool should read back as NULL.
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO t VALUES (?, ?, ?, ?)",
                                   {ns::Number::withBool(true), ns::Id(), ns::Null::null(), ns::Id()}));
    // Two inserts into a table without an explicit key give the row ids 1 and 2.
    EXPECT_EQ(db_->lastInsertRowId(), 2);

    auto rows = db_->executeQuery("SELECT * FROM t ORDER BY rowid");
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->stringForColumn("s"));  // before the first row
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->intForColumn("i"), -7);
    EXPECT_DOUBLE_EQ(rows->doubleForColumn("r"), 2.5);
    EXPECT_EQ(rows->stringForColumn("s"), "x'); DROP TABLE t; --");
    EXPECT_TRUE(rows->dataForColumn("b")->isEqual(*blob));
    // An unknown column name answers an empty optional instead of failing.
    EXPECT_FALSE(rows->stringForColumn("no such column"));
    ASSERT_TRUE(rows->next());
    // The second row's i holds 1 from the bool, which boolForColumn reads as true.
    EXPECT_TRUE(rows->boolForColumn("i"));
    EXPECT_TRUE(rows->columnIsNull("r"));
    EXPECT_FALSE(rows->stringForColumn("s"));
    // A NULL cell comes back from objectForColumnName as an object that ns::isNull recognises.
    EXPECT_TRUE(ns::isNull(rows->objectForColumnName("b")));
    // Only two rows were inserted, so the third next() reports the end.
    EXPECT_FALSE(rows->next());
}

// Objects that are neither numbers nor strings pick their storage type by kind: a data subclass, a
// date and an array each bind differently.
TEST_F(DatabaseTest, LessCommonValuesBindByWhatTheyAre) {
    auto bytes = ns::make<ns::MutableData>(std::vector<std::uint8_t>{'x', 'y'});
    auto other = ns::Array::of({ns::str("a")});
    // Each case names what it checks, the value to bind, the text that CAST(b AS TEXT) gives back
    // and the storage class that typeof() reports.
    struct Case {
        const char* what;
        ns::Id value;
        std::string text;
        const char* type;
    };
    // The date 1.5 seconds after 1970 is stored as the real 1.5, and the array has no binding of
    // its own, so its description() is the expected text.
    const Case cases[] = {
        {"a subclass of data binds as a blob", bytes, "xy", "blob"},
        {"a date binds as seconds since 1970", ns::Date::withTimeIntervalSince1970(1.5), "1.5", "real"},
        {"any other object binds as its description", other, other->description(), "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is emptied for each case, so the query reads only the one row just inserted.
        ASSERT_TRUE(db_->executeUpdate("DELETE FROM t"));
        ASSERT_TRUE(db_->executeUpdate("INSERT INTO t (b) VALUES (?)", {c.value}));
        // CAST and typeof show both the stored value and SQLite's storage class for b, whose BLOB
        // type leaves each bound value in its own type.
        auto rows = db_->executeQuery("SELECT CAST(b AS TEXT) AS text, typeof(b) AS type FROM t");
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->stringForColumn("text"), c.text);
        EXPECT_EQ(rows->stringForColumn("type"), c.type);
    }
}

// Plain values in the value list bind without boxing; each must land with its own type and
// exact value, as its boxed form would.
TEST_F(DatabaseTest, PlainValuesBindAsThemselves) {
    // This string keeps its NUL because of the explicit length of 3.
    const std::string withNul("a\0b", 3);
    // A typed null pointer, as opposed to nullptr itself, checks that a null const char* binds as
    // NULL.
    const char* noText = nullptr;
    struct Case {
        const char* what;
        // Each case wraps its insert in a std::function, so the conversion to BindValue is chosen
        // from the type of each literal as written.
        std::function<bool()> insert;
        const char* type;
        const char* hex;  // of the stored value read as a blob
    };
    // Every case goes through this one lambda, so each value must convert implicitly to
    // db::BindValue.
    auto insert = [&](db::BindValue value) { return db_->executeUpdate("INSERT INTO t (b) VALUES (?)", {value}); };
    const Case cases[] = {
        {"the largest 64-bit integer", [&] { return insert(INT64_MAX); }, "integer",
         "39323233333732303336383534373735383037"},
        {"the smallest 64-bit integer", [&] { return insert(INT64_MIN); }, "integer",
         "2D39323233333732303336383534373735383038"},
        {"a bool binds as 1", [&] { return insert(true); }, "integer", "31"},
        {"an unsigned short", [&] { return insert(static_cast<unsigned short>(65535)); }, "integer", "3635353335"},
        {"a float widens to a double", [&] { return insert(0.25F); }, "real", "302E3235"},
        {"text keeps an inner NUL", [&] { return insert(withNul); }, "text", "610062"},
        {"C text", [&] { return insert("it's"); }, "text", "69742773"},
        {"nullptr", [&] { return insert(nullptr); }, "null", ""},
        {"a null C text pointer", [&] { return insert(noText); }, "null", ""},
        {"a nil object", [&] { return insert(ns::Id()); }, "null", ""},
        {"a number object", [&] { return insert(ns::Number::withInt(12)); }, "integer", "3132"},
    };
    // As above: empty the table, run the case's insert, then read the storage class and the hex of
    // the value cast to a blob.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db_->executeUpdate("DELETE FROM t"));
        ASSERT_TRUE(c.insert());
        auto rows = db_->executeQuery("SELECT typeof(b) AS type, hex(CAST(b AS BLOB)) AS hex FROM t");
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->stringForColumn("type"), c.type);
        // value_or turns a NULL result into "(null)", which no expected hex equals, so a NULL can
        // never pass as the empty expectation.
        EXPECT_EQ(rows->stringForColumn("hex").value_or("(null)"), c.hex);
    }
    // Queries take plain values too, and a wrong count is an error like any other.
    ASSERT_TRUE(db_->executeUpdate("INSERT INTO t (i, s) VALUES (?, ?)", {7, "seven"}));
    // One value list mixes an int and a std::string.
    auto rows = db_->executeQuery("SELECT s FROM t WHERE i = ? AND s = ?", {7, std::string("seven")});
    ASSERT_TRUE(rows && rows->next());
    EXPECT_EQ(rows->stringForColumn("s"), "seven");
    // Two placeholders with only one value is refused, and hadError records the refusal.
    EXPECT_FALSE(db_->executeUpdate("INSERT INTO t (i, s) VALUES (?, ?)", {7}));
    EXPECT_TRUE(db_->hadError());
}

// Runs the same two SQL texts many times with different bound values, then closes and reopens the
// database and checks that each run used its own values, including a run on the new connection.
TEST_F(DatabaseTest, CachedStatementsStayRightAcrossTextsAndReopening) {
    const char* insert = "INSERT INTO t (i) VALUES (?)";
    const char* count = "SELECT COUNT(*) FROM t WHERE i = ?";
    // Answers how many rows have i equal to value, or -1 if the query fails or gives no row.
    auto countOf = [&](int value) {
        auto rows = db_->executeQuery(count, {ns::Number::withInt(value)});
        return rows && rows->next() ? rows->intForColumnIndex(0) : -1;
    };
    // Inserting 0, 1 and 0 gives counts of 1, 1 and 2, which is i / 2 + 1 for i = 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(db_->executeUpdate(insert, {ns::Number::withInt(i % 2)}));
        EXPECT_EQ(countOf(i % 2), i / 2 + 1);
    }
    db_->close();
    ASSERT_TRUE(db_->open());
    // The same text again after the cache was emptied: a new statement, on the new connection.
    ASSERT_TRUE(db_->executeUpdate(std::string(insert), {ns::Number::withInt(1)}));
    // There are now two rows holding 1, one from before the reopen and one after, and still two
    // rows holding 0.
    EXPECT_EQ(countOf(1), 2);
    EXPECT_EQ(countOf(0), 2);
}

// Each failing call answers false or a null result set and records an error, and a later
// successful call clears that error.
TEST_F(DatabaseTest, ErrorsAreAnswersNotExceptions) {
    EXPECT_FALSE(db_->executeUpdate("INSERT INTO nowhere VALUES (1)"));
    EXPECT_TRUE(db_->hadError());
    // SQLite's message names the missing table.
    EXPECT_NE(db_->lastErrorMessage().find("nowhere"), std::string::npos);
    EXPECT_FALSE(db_->executeUpdate("INSERT INTO t (i) VALUES (?)", {}));  // a missing value
    // A syntax error makes executeQuery answer a null result set.
    EXPECT_FALSE(db_->executeQuery("SELEC nonsense"));
    ns::Ref<ns::Error> error;
    // Releasing a savepoint that was never started fails and fills the out parameter with an error
    // in the database domain.
    EXPECT_FALSE(db_->releaseSavePointWithName("never started", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), db::kDatabaseErrorDomain);
    // A successful statement resets hadError, so the error state reflects only the latest call.
    EXPECT_TRUE(db_->executeUpdate("INSERT INTO t (i) VALUES (?)", {ns::Number::withInt(1)}));
    EXPECT_FALSE(db_->hadError());
}

// A second executeQuery of the same SQL while the first result set is mid-way must not disturb it:
// the inner run sees all three rows and the outer run carries on from where it stopped.
TEST_F(DatabaseTest, AQueryCanRunWhileTheSameQueryIsOpen) {
    for (int i = 0; i < 3; ++i) db_->executeUpdate("INSERT INTO t (i) VALUES (?)", {ns::Number::withInt(i)});
    auto outer = db_->executeQuery("SELECT i FROM t ORDER BY i");
    ASSERT_TRUE(outer->next());
    auto inner = db_->executeQuery("SELECT i FROM t ORDER BY i");
    int innerRows = 0;
    while (inner->next()) ++innerRows;
    EXPECT_EQ(innerRows, 3);
    // The outer cursor was on the row holding 0, so its next row holds 1 even though the inner run
    // went through every row.
    ASSERT_TRUE(outer->next());
    EXPECT_EQ(outer->intForColumn("i"), 1);
}

// After the database is closed, an open result set answers that it has no more rows and gives zero
// values, and further updates fail.
TEST_F(DatabaseTest, ClosingUnderAnOpenResultSetIsSafe) {
    db_->executeUpdate("INSERT INTO t (i) VALUES (1)");
    auto rows = db_->executeQuery("SELECT i FROM t");
    ASSERT_TRUE(rows->next());
    db_->close();
    EXPECT_FALSE(rows->next());
    // After the close, an int read answers 0 rather than the row's old value.
    EXPECT_EQ(rows->intForColumn("i"), 0);
    EXPECT_FALSE(db_->executeUpdate("INSERT INTO t (i) VALUES (1)"));
}

// A savepoint nests inside a transaction, and rolling back to it undoes only the work done since
// it started.
TEST_F(DatabaseTest, SavePointsNest) {
    ASSERT_TRUE(db_->beginTransaction());
    db_->executeUpdate("INSERT INTO t (i) VALUES (1)");
    // The double quotes in the name check that a name needing quoting still works in every
    // savepoint call.
    ASSERT_TRUE(db_->startSavePointWithName("inner \"quoted\""));
    db_->executeUpdate("INSERT INTO t (i) VALUES (2)");
    ASSERT_TRUE(db_->rollbackToSavePointWithName("inner \"quoted\""));
    // Releasing the savepoint after the rollback removes it and leaves the outer transaction open.
    ASSERT_TRUE(db_->releaseSavePointWithName("inner \"quoted\""));
    EXPECT_TRUE(db_->inTransaction());
    ASSERT_TRUE(db_->commit());
    EXPECT_FALSE(db_->inTransaction());
    auto rows = db_->executeQuery("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(rows->next());
    // Only the row inserted before the savepoint survives the commit.
    EXPECT_EQ(rows->intForColumnIndex(0), 1);
}

}  // namespace
