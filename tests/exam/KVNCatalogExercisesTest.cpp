/*
 * Walks every catalogue row of the three exams and asks the sample service, as a logged-in
 * account, for the questions at each row's exercise path. Each path must return a non-empty
 * questions array.
 */
#include <gtest/gtest.h>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNRowHandlers.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "tests/exam/ExamHomeFixture.h"

namespace {

class KVNCatalogExercisesTest : public ExamHomeFixture {
protected:
    // The questions the sample service answers for the path to the current account.
    ns::Ref<ns::Array> questionsAt(const std::string& path) {
        // Drives the run loop until the client replies. If the reply is not a dictionary with a
        // questions array, the result is null and the caller's expectation fails, naming the path.
        auto client = makeExamServiceClient();
        ns::Id reply;
        bool done = false;
        client->getPath(path, nullptr, [&](const auto&, const ns::Id& answer, const ns::Ref<ns::Error>&) {
            reply = answer;
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; })) << path;
        return lz_arrayForKey(ns::cast<ns::Dictionary>(reply), "questions");
    }
};

TEST_F(KVNCatalogExercisesTest, EveryRowOfEveryCatalogueOpensQuestions) {
    logIn("13800000001", "bonjour123");
    std::size_t rows = 0;
    for (std::uint64_t type = 0; type < 3; ++type) {
        const ns::Ref<ns::Array> section = lz_arrayAtIndex(catalogForExamType(type), 0);
        ASSERT_TRUE(section);
        for (const ns::Id& item : *section) {
            for (const ns::Id& row : *ns::cast<ns::Array>(item)) {
                const std::string path = catalogExercisePath(ns::cast<ns::Dictionary>(row));
                const auto questions = questionsAt(path);
                EXPECT_TRUE(questions && questions->count() > 0) << path;
                ++rows;
            }
        }
    }
    // More than 18 rows guards against the walk covering too little, e.g. an empty section.
    EXPECT_GT(rows, 18u);
}

}  // namespace
