/*
 * Tests for the LZDatabaseModel contract on an in-memory notes table. Note implements the insert,
 * update, lookup and load steps, and saveToDB chooses between them. A row that mergeFromDB finds
 * is updated, otherwise one is inserted, and the data object reaches only the insert. Bare
 * implements nothing, and all of its defaults answer false.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/LZDatabaseModel.h"
#include "foundation/LZModelObject.h"
#include "platform/db/Database.h"
#include "platform/db/ResultSet.h"
#include "platform/ns/String.h"

namespace {

// A record keyed by its id that implements the writes it needs and leaves saving to the contract.
class Note : public LZModelObject, public LZDatabaseModel {
    NS_OBJECT(Note, LZModelObject)
public:
    std::string noteID;
    std::string text;
    std::string source;

    bool insertIntoDB(const ns::Ref<db::Database>& db) override {
        // Without a data object the source column is set to "plain", which lets the test tell the
        // two inserts apart.
        return db->executeUpdate("INSERT INTO notes (id, text, source) VALUES (?, ?, ?)", {noteID, text, "plain"});
    }
    bool insertIntoDB(const ns::Ref<db::Database>& db, const ns::Id& dataObject) override {
        return db->executeUpdate("INSERT INTO notes (id, text, source) VALUES (?, ?, ?)", {noteID, text, dataObject});
    }
    bool updateDB(const ns::Ref<db::Database>& db) override {
        // Only text is updated, so a source written at insert survives later saves.
        return db->executeUpdate("UPDATE notes SET text = ? WHERE id = ?", {text, noteID});
    }
    bool mergeFromDB(const ns::Ref<db::Database>& db) override {
        // Reports only whether a row with this id exists; nothing is loaded from it.
        auto rows = db->executeQuery("SELECT * FROM notes WHERE id = ?", {noteID});
        bool found = rows && rows->next();
        if (rows) rows->close();
        return found;
    }
    void loadFromRS(const ns::Ref<db::ResultSet>& rows, const ns::Ref<db::Database>&) override {
        // A column with no string value reads as empty.
        noteID = rows->stringForColumn("id").value_or("");
        text = rows->stringForColumn("text").value_or("");
        source = rows->stringForColumn("source").value_or("");
    }
    bool isValidToPersist() const override { return true; }
};

// A model that adopts the contract and implements none of it.
class Bare : public LZModelObject, public LZDatabaseModel {
    NS_OBJECT(Bare, LZModelObject)
};

class DatabaseModelTest : public testing::Test {
protected:
    void SetUp() override {
        // A fresh in-memory database per test, so rows never carry over between tests.
        db_ = db::Database::databaseWithPath(":memory:");
        ASSERT_TRUE(db_->open());
        ASSERT_TRUE(db_->executeStatements("CREATE TABLE notes (id TEXT PRIMARY KEY, text TEXT, source TEXT)"));
    }

    std::vector<ns::Ref<Note>> allNotes() {
        std::vector<ns::Ref<Note>> notes;
        // Ordered by id, so notes[0] is note 1 and notes[1] is note 2.
        auto rows = db_->executeQuery("SELECT * FROM notes ORDER BY id");
        while (rows && rows->next()) {
            auto note = ns::make<Note>();
            note->loadFromRS(rows, db_);
            notes.push_back(note);
        }
        return notes;
    }

    ns::Ref<db::Database> db_;
};

TEST_F(DatabaseModelTest, SavingInsertsANewKeyAndUpdatesAnExistingOne) {
    auto note = ns::make<Note>();
    note->noteID = "1";
    note->text = "first";
    // No row exists yet, so the first save must insert.
    EXPECT_FALSE(note->mergeFromDB(db_));
    EXPECT_TRUE(note->saveToDB(db_));
    EXPECT_TRUE(note->mergeFromDB(db_));

    note->text = "changed";
    note->saveToDB(db_);
    auto other = ns::make<Note>();
    other->noteID = "2";
    other->text = "second";
    other->saveToDB(db_, ns::str("from the server"));
    // An existing row is updated; the data object only goes into a new row.
    other->text = "second, changed";
    other->saveToDB(db_, ns::str("ignored"));

    auto notes = allNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->text, "changed");
    // Note 1 was inserted without a data object, hence "plain".
    EXPECT_EQ(notes[0]->source, "plain");
    EXPECT_EQ(notes[1]->text, "second, changed");
    EXPECT_EQ(notes[1]->source, "from the server");
}

TEST_F(DatabaseModelTest, AModelThatImplementsNothingWritesAndFindsNothing) {
    auto bare = ns::make<Bare>();
    LZDatabaseModel& model = *bare;
    // Every default of the contract answers false and touches no table.
    EXPECT_FALSE(model.isValidToPersist());
    EXPECT_FALSE(model.mergeFromDB(db_));
    EXPECT_FALSE(model.saveToDB(db_));
    EXPECT_FALSE(model.saveToDB(db_, ns::str("x")));
    EXPECT_FALSE(model.insertIntoDB(db_));
    EXPECT_FALSE(model.deleteFromDB(db_));
    EXPECT_TRUE(allNotes().empty());
}

}  // namespace
