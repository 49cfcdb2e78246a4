#include <gtest/gtest.h>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNQuestionListCatalog.h"
#include "exam/KVNQuestionListDetailTableViewCell.h"
#include "exam/KVNQuestionListViewController.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "tests/exam/ExerciseFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ViewSizes.h"

namespace {

// Route templates that requestsTo matches against the logged requests. Loading and handing in a
// list share the same path and differ only in the method.
constexpr const char* kListRoute = "GET /api/q/{list}/{scope}/";
constexpr const char* kListSubmitRoute = "POST /api/q/{list}/{scope}/";

// A list catalogue row as "title type sub_type", "-" for a missing member, "+kind" when it
// carries a kind.
std::string describeListRow(const ns::Ref<ns::Dictionary>& row) {
    // "-" fills in for each missing member, so rows that lack one still compare as a fixed
    // three-word string.
    std::string text = lz_stringForKey(row, KVNCatalogRowTitleKey).value_or("-") + " " +
                       lz_stringForKey(row, KVNCatalogRowTypeKey).value_or("-") + " " +
                       lz_stringForKey(row, KVNCatalogRowSubTypeKey).value_or("-");
    if (lz_hasKey(row, KVNCatalogRowKindKey)) text += " +kind";
    return text;
}

class KVNQuestionListScreens : public ExerciseFixture {
protected:
    void SetUp() override {
        ExerciseFixture::SetUp();
        // Registered in SetUp so that it is in place for every test in the fixture before any home
        // screen launches.
        KVNQuestionListViewController::registerScreenMaker();
    }

    void showHome(std::int64_t examType) {
        logIn(kPhone, kPassword);
        launchOnPhone(375, 667);
        waitForStatus();
        // Exam type 0 stops right after the launch. Any other value posts the type-change
        // notification and waits for the home screen to settle again.
        if (examType == 0) return;
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            KVNExerciseTypeDidChangeNotification, nullptr,
            ns::Dictionary::of({{KVNExerciseTypeKey, ns::Number::withInt(examType)}}));
        waitForStatus();
    }

    // Posts straight to the service with the account's token, as a screen would.
    void postDirectly(const std::string& path, const ns::Ref<ns::Dictionary>& body) {
        auto client = makeExamServiceClient();
        bool done = false;
        // The callback captures done by reference. runUntil keeps the loop turning until the reply
        // arrives, and the assertion fails if it never does.
        client->postPath(path, body, [&](const auto&, const ns::Id&, const ns::Ref<ns::Error>& error) {
            EXPECT_FALSE(error) << path;
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
        // The log is cleared so that this setup post is not counted among the requests the screens
        // make later.
        service_->log().clear();
    }

    // Opens the list from the home's menu, as a user does.
    ns::Ref<KVNQuestionListViewController> openFromMenu(bool wrong) {
        home_screen_->openMoreAction(nullptr);
        // The wait lets the menu finish appearing before its button is tapped. If the tap misses,
        // an empty reference is returned and the caller's ASSERT catches it.
        host_->runFor(0.35);
        const auto& menu = home_screen_->homeMenuButtonView();
        if (!host_->tap(wrong ? *menu->wrongButton() : *menu->favButton())) return {};
        host_->runFor(0.6);
        return ns::cast<KVNQuestionListViewController>(topScreen());
    }

    ns::Ref<KVNQuestionListTableViewCell> listCellAt(KVNQuestionListViewController& list,
                                                     std::vector<std::size_t> indexes) {
        // The indexes are section, row and, when given, sub-row, as in {0, 2, 4}.
        return expandableCellAt<KVNQuestionListTableViewCell>(*list.tableView(), std::move(indexes));
    }

    // Taps the edit sign of a row or sub-row and waits for the exercise it opens.
    ns::Ref<KVNExamViewController> openList(KVNQuestionListViewController& list, std::vector<std::size_t> indexes) {
        auto cell = listCellAt(list, std::move(indexes));
        // Returns null when no cell exists at those indexes, for example when a sub-row sits in a
        // collapsed row.
        return cell ? openExerciseWith(*cell->editButton()) : nullptr;
    }

    static bool isExpanded(KVNQuestionListViewController& list, std::int64_t row) {
        // Every list row is in section 0.
        return list.tableView()->isExpandedAtIndexPath(ns::IndexPath::indexPathForRow(row, 0));
    }
};

TEST_F(KVNQuestionListScreens, EachExamListsItsCatalogueAsListPaths) {
    struct Case {
        const char* name;
        std::uint64_t exam;
        bool wrong;
        const char* title;
        // Each row's header; for the rows named, also a sub-row.
        std::vector<std::string> headers;
        // Counts the entries after each row's header. For example, TEF favourites row 0 holds
        // eight entries, the header and seven sub-rows.
        std::vector<std::size_t> subRowCounts;
        std::vector<std::pair<std::vector<std::size_t>, std::string>> subRows;
    };
    const Case cases[] = {
        {"TEF favourites",
         1,
         false,
         "收藏题目",
         {"听力 q/fav_list/E/L -", "语法 q/fav_list/E/G -", "阅读 q/fav_list/E/R -"},
         {7, 4, 6},
         {{{1, 3}, "普通语法题 q/fav_list/9 -"}, {{2, 2}, "图表题 q/fav_list/16 -"}}},
        {"专四 wrong lists",
         2,
         true,
         "错题练习",
         {"听力 q/wrong_list/S/L -", "词汇 q/wrong_list/S/W -", "语法 q/wrong_list/S/G -", "阅读 q/wrong_list/50 -",
          "作文 q/wrong_list/60 -"},
         {3, 3, 2, 0, 0},
         {{{1, 3}, "完形填空 q/wrong_list/46 -"}}},
        {"TCF wrong lists",
         0,
         true,
         "错题练习",
         {"听力 q/wrong_list/30 -", "语法 q/wrong_list/31 -", "阅读 q/wrong_list/32 -"},
         {6, 6, 6},
         {{{2, 4}, "B2 q/wrong_list/32 b2"}, {{1, 1}, "A1 q/wrong_list/31 a1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = ns::make<KVNQuestionListViewController>();
        list->setBasicType(c.exam);
        list->setIsWrong(c.wrong);
        // topicsData stays empty until setupBasicData runs.
        EXPECT_EQ(list->topicsData()->count(), 0u) << "empty until the view loads";
        list->setupBasicData();
        EXPECT_EQ(list->title(), c.title);
        // The whole catalogue sits in one section, with each row stored as an array whose first
        // entry is the header.
        ASSERT_EQ(list->topicsData()->count(), 1u);
        const ns::Ref<ns::Array> rows = lz_arrayAtIndex(list->topicsData(), 0);
        ASSERT_EQ(rows->count(), c.headers.size());
        for (std::size_t row = 0; row < c.headers.size(); ++row) {
            const ns::Ref<ns::Array> entries = lz_arrayAtIndex(rows, row);
            EXPECT_EQ(describeListRow(lz_dictAtIndex(entries, 0)), c.headers[row]);
            EXPECT_EQ(entries->count() - 1, c.subRowCounts[row]) << c.headers[row];
        }
        for (const auto& [at, expected] : c.subRows) {
            EXPECT_EQ(describeListRow(lz_dictAtIndex(lz_arrayAtIndex(rows, at[0]), at[1])), expected);
        }
    }

    // Exam type 5 has no catalogue here, so no section and no title are set up.
    auto none = ns::make<KVNQuestionListViewController>();
    none->setBasicType(5);
    none->setIsWrong(true);
    none->setupBasicData();
    EXPECT_EQ(none->topicsData()->count(), 0u);
    EXPECT_FALSE(none->title());
    // The flag picks wrong_list or fav_list as the first part of the path.
    EXPECT_EQ(questionListPath("E/L/1", true), "q/wrong_list/1");
    EXPECT_EQ(questionListPath("S/W", false), "q/fav_list/S/W");
}

TEST_F(KVNQuestionListScreens, SubRowNamesAreIndentedBySize) {
    const double editImageWidth = skinImageNamed("btn_write_list_normal.png")->size().width;
    // Narrower screens indent less: 48 points at a width of 320 and 55 at a width of 375.
    for (const auto& [screenWidth, screenHeight, indent] :
         {std::tuple{320.0, 568.0, 48.0}, std::tuple{375.0, 667.0, 55.0}}) {
        ns::DeviceProfile profile;
        profile.screenWidth = screenWidth;
        profile.screenHeight = screenHeight;
        // The profile is set before the cell is made and laid out, so each pass sizes the cell for
        // that screen.
        ns::DeviceProfile::setCurrent(profile);
        auto cell = ns::make<KVNQuestionListDetailTableViewCell>(ui::TableViewCellStyle::Default, std::string("sub"));
        cell->setFrame(cg::makeRect(0, 0, screenWidth, 60));
        cell->setData(ns::Dictionary::of({{"title", ns::str("图片题")}}));
        cell->layoutIfNeeded();
        EXPECT_EQ(left(*cell->nameLabel()), indent) << screenWidth;
        EXPECT_TRUE(cell->arrowImageView()->isHidden());
        // The edit button starts 6 points after the name label ends, and it is 60 points wider
        // than its image.
        EXPECT_EQ(left(*cell->editButton()), right(*cell->nameLabel()) + 6);
        EXPECT_EQ(width(*cell->editButton()), editImageWidth + 60) << "the image keeps to the button's left";
    }
}

TEST_F(KVNQuestionListScreens, WrongAnswersInTEFListeningComeBackAndAreHandedInOnTheSamePath) {
    showTEFHome();
    auto picture = openPictureExercise();
    ASSERT_TRUE(picture);
    // The first two pages wrong, the others right.
    for (std::int64_t option : {1, 1, 1, 3, 4, 2}) ASSERT_TRUE(answer(*picture, option));
    // The sheet is cast from the top screen, so a null result means the exercise did not end on
    // its answer sheet.
    auto pictureSheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(pictureSheet && host_->tap(*pictureSheet->submitButton()));
    ASSERT_TRUE(runUntil([&] { return !pictureSheet->isSubmitting(); }));
    host_->runFor(0.6);
    // Going back to the root brings the home menu back in reach, and the log is then cleared so
    // only the list's requests are counted.
    navigation()->popToRootViewControllerAnimated(false);
    host_->runFor(0.1);
    service_->log().clear();

    auto list = openFromMenu(true);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "错题练习");
    EXPECT_TRUE(home_screen_->homeMenuButtonView()->isHidden());
    // Opening the list screen sends nothing; requests start only when an exercise is opened.
    EXPECT_TRUE(service_->log().entries().empty()) << "the list screen asks nothing itself";
    EXPECT_EQ(height(*listCellAt(*list, {0, 0})), 69);

    auto exam = openList(*list, {0, 0});
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->title(), "听力");
    EXPECT_FALSE(exam->isFav());
    const auto loads = requestsTo(kListRoute);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "/api/q/wrong_list/E/L/");
    EXPECT_EQ(loads[0].query, "");
    // The load carries the account token in the authorization header.
    EXPECT_EQ(header(loads[0], "HTTP-AUTHORIZATION"), token_);
    ASSERT_EQ(exam->testDataArray()->count(), 2u) << "the two questions answered wrongly";
    EXPECT_EQ(lz_stringForKey(lz_dictAtIndex(exam->testDataArray(), 1), "id"), "2101");

    ASSERT_TRUE(answer(*exam, 3));
    ASSERT_TRUE(answer(*exam, 2));
    auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    ASSERT_TRUE(runUntil([&] { return !sheet->isSubmitting(); }));
    const auto submissions = requestsTo(kListSubmitRoute);
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0].path, "/api/q/wrong_list/E/L/");
    // Handing in posts to the same path as the load, with each question id mapped to true in a
    // list of single-key objects.
    EXPECT_EQ(submissions[0].body, R"({"user_id":"123","questions":[{"2001":true},{"2101":true}]})");
}

TEST_F(KVNQuestionListScreens, ATCFLevelOpensItsSectionListWithTheLevel) {
    showHome(0);
    auto list = openFromMenu(true);
    ASSERT_TRUE(list);
    // Expands the reading row straight through the table, without tapping it.
    list->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(2, 0));
    host_->runFor(0.3);
    EXPECT_EQ(listCellAt(*list, {0, 2, 4})->nameLabel()->text(), "B2");
    auto exam = openList(*list, {0, 2, 4});
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->title(), "B2");
    const auto loads = requestsTo(kListRoute);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "/api/q/wrong_list/32/");
    // The chosen level goes in the query, while the path names only the reading list.
    EXPECT_EQ(loads[0].query, "q_tcf_level=b2");
}

TEST_F(KVNQuestionListScreens, AFavouriteOpensInFavouriteModeAndOnlyTheEditSignOpensAList) {
    showHome(1);
    // Saving question 2001 as a favourite first gives the listening picture list exactly one
    // question.
    postDirectly("q/2001/fav", ns::Dictionary::of({{"user_id", ns::str("123")}}));
    auto list = openFromMenu(false);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "收藏题目");
    // Counts the screens in the navigation stack: 2 means the home screen and the list, with no
    // exercise opened.
    const auto screens = [&] { return home_screen_->navigationController()->viewControllers().size(); };

    ASSERT_TRUE(host_->tap(*listCellAt(*list, {0, 0})->nameLabel()));
    host_->runFor(0.3);
    EXPECT_TRUE(isExpanded(*list, 0));
    EXPECT_EQ(screens(), 2u) << "a tap on the name opens nothing";
    auto listening = listCellAt(*list, {0, 0});
    // An expanded row shows its arrow turned away from the identity transform.
    EXPECT_NE(listening->arrowImageView()->transform(), cg::affineIdentity);

    ASSERT_TRUE(host_->tap(*listCellAt(*list, {0, 1})->nameLabel()));
    host_->runFor(0.3);
    EXPECT_TRUE(isExpanded(*list, 1));
    EXPECT_FALSE(isExpanded(*list, 0)) << "one row at a time";
    EXPECT_EQ(listCellAt(*list, {0, 0})->arrowImageView()->transform(), cg::affineIdentity);
    EXPECT_EQ(screens(), 2u);
    EXPECT_TRUE(service_->log().entries().empty());

    // Opening row 1 collapsed row 0, so it is expanded again to reach its sub-row.
    list->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    host_->runFor(0.3);
    auto exam = openList(*list, {0, 0, 1});
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->title(), "图片题");
    EXPECT_TRUE(exam->isFav());
    const auto loads = requestsTo(kListRoute);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "/api/q/fav_list/1/");
    ASSERT_EQ(exam->testDataArray()->count(), 1u);

    // In favourite mode, tapping the favourite button removes the favourite with a DELETE that
    // carries user_id in the query, and sends no POST.
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    ASSERT_TRUE(runUntil([&] { return !requestsTo("DELETE /api/q/{id}/fav").empty(); }));
    const auto removal = requestsTo("DELETE /api/q/{id}/fav")[0];
    EXPECT_EQ(removal.path, "/api/q/2001/fav");
    EXPECT_EQ(removal.query, "user_id=123");
    EXPECT_TRUE(requestsTo("POST /api/q/{id}/fav").empty());
}

TEST_F(KVNQuestionListScreens, RenderTEFWrongListsWithListeningUnfolded) {
    showHome(1);
    auto list = openFromMenu(true);
    ASSERT_TRUE(list);
    ASSERT_TRUE(host_->tap(*listCellAt(*list, {0, 0})->nameLabel()));
    host_->runFor(0.5);
    // Compares the whole window with a stored image after the expand animation has had time to
    // finish.
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/question_lists_tef_wrong.png"));
}

}  // namespace
