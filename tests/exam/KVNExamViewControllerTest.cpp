/*
 * Drives the exam screen through the fixture's simulated host and stubbed service. Most tests open
 * a picture exercise, either from the home row or through openPictureExercise. They steer the
 * service with faults such as held, dropped or wrongly typed replies, then tap, answer or post
 * notifications. They check pages, HUD texts, favourite-button images and the logged requests. A
 * ReplyHold keeps a reply pending until release(), so the loading state can be observed, and
 * clearing the service log before a measured step makes requestsTo see only what that step sent.
 */
#include <gtest/gtest.h>

#include "exam/KVNExamHeaderView.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/DictionaryTypeCast.h"
#include "tests/exam/ExerciseFixture.h"
#include "tests/support/RequestsSettled.h"

namespace {

using sampleservice::Fault;

// Adds to ExerciseFixture only a counter of the pause-audio scripts a page's header web view has
// run.
class KVNExamViewControllerTest : public ExerciseFixture {
protected:
    // Counts how often the page's header web view evaluated kPauseAudioScript, which shows whether
    // turning away from the page paused its audio. A null page counts as zero instead of being
    // dereferenced.
    static std::size_t pauseScripts(const ns::Ref<KVNExamContainerView>& page) {
        if (!page) return 0;
        const auto& scripts = page->headerView()->webView()->evaluatedScripts();
        return static_cast<std::size_t>(
            std::count(scripts.begin(), scripts.end(), KVNExamHeaderView::kPauseAudioScript));
    }
};

// Walks a whole exercise. The load is held so the loading HUD can be seen, each answer advances
// one page at once, a notification jumps back to change an answer, and the last answer pushes the
// answer sheet, whose button for question five returns to that page.
TEST_F(KVNExamViewControllerTest, EachAnswerMovesOnAtOnceAndTheLastOpensTheSheet) {
    showTEFHome();
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // Holds the exercise reply until hold->release(), so the screen is still loading when its
    // title and HUD are checked.
    service_->setFault(kExerciseRoute, Fault::held(hold));
    auto row = cellAt({0, 0, 1});
    ASSERT_TRUE(row && host_->tap(*row->editButton()));
    // Gives the push transition 0.6 s to finish before topScreen is read.
    host_->runFor(0.6);
    auto exam = ns::cast<KVNExamViewController>(topScreen());
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->title(), "图片题");
    EXPECT_EQ(hudTexts(*exam->view()), std::vector<std::string>{"正在加载..."});
    hold->release();
    // Waits for loading to end, then allows 0.5 s for the loading HUD to go.
    ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
    host_->runFor(0.5);
    EXPECT_TRUE(hudTexts(*exam->view()).empty());

    const auto loads = requestsTo(kExerciseRoute);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "/api/q/E/L/1/exercise");
    // This exercise load sends no query; the grammar list's load, by contrast, appends user_id.
    EXPECT_EQ(loads[0].query, "");
    EXPECT_EQ(header(loads[0], "HTTP-AUTHORIZATION"), token_);
    // There are six questions and one answer-index slot for each, so the first page's index label
    // reads position over count, 1/6.
    ASSERT_EQ(exam->testDataArray()->count(), 6u);
    EXPECT_EQ(exam->answerIndexsArray()->count(), 6u);
    EXPECT_EQ(exam->pageView(0)->headerView()->titleView()->indexLabel()->text(), "1/6");

    // Answers pages 0 to 3 with their right options. Each answer moves both currentIndex and the
    // scroll view's page on by one, so after this loop page index 4 is shown.
    for (std::int64_t page = 0; page < 4; ++page) {
        ASSERT_TRUE(answer(*exam, kRightOptions[page])) << page;
        EXPECT_EQ(exam->currentIndex(), static_cast<std::uint64_t>(page + 1));
        EXPECT_EQ(exam->pageScrollView()->currentPageIndex(), page + 1);
    }
    // Arriving on page index 4 ran the pause script exactly once on page index 3.
    EXPECT_EQ(pauseScripts(exam->pageView(3)), 1u) << "page 4 paused as page 5 came in";
    // An unanswered page still has an answerInfo, with its has-done mark at 0.
    EXPECT_TRUE(exam->pageView(4)->answerInfo()) << "the mark of a page not yet answered";
    EXPECT_EQ(lz_integerForKey(exam->pageView(4)->answerInfo(), KVNAnswerMarkHasDoneKey), 0);

    // KVNOpenExamIndexNotification carrying 3 jumps straight back to page index 3. Unlike an
    // answer, this backward move runs no pause script on the page left.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNOpenExamIndexNotification, nullptr, ns::Dictionary::of({{KVNOpenExamIndexKey, ns::Number::withInt(3)}}));
    EXPECT_EQ(exam->currentIndex(), 3u);
    EXPECT_EQ(pauseScripts(exam->pageView(4)), 0u) << "going back pauses nothing on the page left";
    // Answering page index 3 again, with option 1, replaces the earlier choice: its stored answer
    // becomes id 2103 mapped to false, and the screen moves on to index 4 as usual.
    ASSERT_TRUE(answer(*exam, 1));
    EXPECT_EQ(json(exam->answersArray()->objectAtIndex(3)), R"({"2103":false})") << "the last choice counts";
    EXPECT_EQ(exam->currentIndex(), 4u);

    // The sixth answer is the last one, so it pushes the answer sheet instead of advancing.
    ASSERT_TRUE(answer(*exam, kRightOptions[4]));
    ASSERT_TRUE(answer(*exam, kRightOptions[5]));
    auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(sheet) << "the last answer opens the sheet";
    EXPECT_EQ(sheet->title(), "答题卡");
    // Comparing the refs checks identity: the sheet holds the exam's own arrays, so a change made
    // through either is seen by both.
    EXPECT_EQ(sheet->answersArray(), exam->answersArray()) << "the same arrays, not copies";
    EXPECT_EQ(sheet->answerIndexsArray(), exam->answerIndexsArray());

    // Finds question five's button by its tag, which is the zero-based 4, while its title is the
    // one-based "5".
    ns::Ref<ui::Button> five;
    for (const auto& sub : sheet->gridView()->subviews()) {
        if (sub->tag() == 4) five = ns::cast<ui::Button>(sub);
    }
    ASSERT_TRUE(five);
    EXPECT_EQ(five->titleForState(ui::ControlStateNormal), "5");
    // Tapping it pops back to the exam after the 0.6 s transition, showing page index 4.
    ASSERT_TRUE(host_->tap(*five));
    host_->runFor(0.6);
    EXPECT_EQ(topScreen(), exam);
    EXPECT_EQ(exam->currentIndex(), 4u);
    EXPECT_EQ(exam->pageScrollView()->currentPageIndex(), 4);
}

// The drawer is set to open on a pan anywhere. Past the first page, a right swipe turns the page
// back and leaves the drawer closed; only on the first page does the same swipe open the drawer.
TEST_F(KVNExamViewControllerTest, ARightSwipeOnTheSecondPageTurnsBackAndLeavesTheDrawerClosed) {
    showTEFHome();
    // As the application sets its drawer: pans anywhere open and close it.
    drawer_->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModeAll);
    drawer_->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll);
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    ASSERT_TRUE(answer(*exam, kRightOptions[0]));
    ASSERT_EQ(exam->pageScrollView()->currentPageIndex(), 1);
    // Drags 240 points rightward, from x 60 to x 300, in 8 steps with a 4-point vertical drift,
    // then allows a second to settle.
    ASSERT_TRUE(host_->dragOnScreen({60, 400}, {300, 404}, 8));
    host_->runFor(1);
    EXPECT_EQ(exam->pageScrollView()->currentPageIndex(), 0);
    EXPECT_EQ(drawer_->openSide(), ui::DrawerSide::None);
    // On the first page the same swipe is the drawer's.
    ASSERT_TRUE(host_->dragOnScreen({60, 400}, {300, 404}, 8));
    host_->runFor(1);
    EXPECT_EQ(drawer_->openSide(), ui::DrawerSide::Left);
}

// A guest's press shows an alert and sends nothing. A logged-in press sends one POST for the shown
// question, shows the success HUD for 1.5 s and switches the button to its pressed image.
TEST_F(KVNExamViewControllerTest, AFavouriteIsAddedForTheUserAndRefusedToAGuest) {
    showTEFHome();
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    // Clears the log so that requestsTo counts only the favourites sent from here on.
    service_->log().clear();
    // The service holds the answer to a favourite sent from here on, which so keeps the screen
    // loading until the hold goes.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /api/q/{id}/fav", Fault::held(hold));

    // Marks the account as a guest before the favourite button is pressed.
    KQAccountManager::sharedManager()->markAsIfLogin(false);
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    host_->runOnce();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->bodyLabel()->text(), "当前为游客模式，请退出考试重新登录以使用更多功能");
    ui::DialogWindow::closeAll();
    host_->runFor(0.5);
    // Because the favourite route is held, a sent POST would leave isLoading true; false therefore
    // shows that the guest press sent nothing.
    EXPECT_FALSE(exam->isLoading()) << "a guest sends nothing";

    KQAccountManager::sharedManager()->markAsIfLogin(true);
    // The answer moves to the second question, so the favourite is sent for its id, 2101, and not
    // for the first page's.
    ASSERT_TRUE(answer(*exam, 1));
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    EXPECT_EQ(hudTexts(*exam->view()), std::vector<std::string>{"正在收藏..."});
    hold->release();
    ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
    host_->runOnce();
    const auto adds = requestsTo("POST /api/q/{id}/fav");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].path, "/api/q/2101/fav");
    // The body carries the user id as a JSON string, not as a number.
    EXPECT_EQ(adds[0].body, R"({"user_id":"123"})");
    EXPECT_EQ(hudTexts(*exam->view()), std::vector<std::string>{"收藏成功"});
    EXPECT_TRUE(
        showsSkinImage(exam->favButton()->imageForState(ui::ControlStateNormal), "btn_collect_nav_pressed.png"));
    // The success HUD is still up at 1.4 s and gone by 2.0 s, which brackets its 1.5 s display.
    host_->runFor(1.4);
    EXPECT_EQ(hudTexts(*exam->view()).size(), 1u) << "shown for 1.5 s";
    host_->runFor(0.6);
    EXPECT_TRUE(hudTexts(*exam->view()).empty());
}

// Favouriting from the exercise first gives the account one favourite. A list opened on the
// fav_list path with isFav then shows that favourite as pressed. Pressing it removes it with a
// DELETE that puts the user id in the query and sends an empty body.
TEST_F(KVNExamViewControllerTest, AFavouriteListRemovesWithTheUserInTheQuery) {
    showTEFHome();
    // The list is configured before it is pushed, since it loads once it is on screen.
    auto list = ns::make<KVNExamViewController>();
    list->setPath("q/fav_list/E/L/");
    list->setNavTitle("我的收藏");
    list->setIsFav(true);
    // The list is empty for this account, so the question comes from the catalogue's own screen.
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
    // The list is pushed only after the favourite has finished, so its load already includes that
    // favourite.
    navigation()->pushViewController(list, false);
    ASSERT_TRUE(runUntil([&] { return !list->isLoading(); }));
    host_->runFor(0.5);
    ASSERT_EQ(list->testDataArray()->count(), 1u);
    EXPECT_TRUE(
        showsSkinImage(list->favButton()->imageForState(ui::ControlStateNormal), "btn_collect_nav_pressed.png"));
    service_->log().clear();

    ASSERT_TRUE(tapBarButton(*list->favButton()));
    ASSERT_TRUE(runUntil([&] { return !list->isLoading(); }));
    host_->runOnce();
    const auto removals = requestsTo("DELETE /api/q/{id}/fav");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].path, "/api/q/2001/fav");
    EXPECT_EQ(removals[0].query, "user_id=123");
    EXPECT_EQ(removals[0].body, "");
    EXPECT_EQ(hudTexts(*list->view()), std::vector<std::string>{"取消收藏成功"});
    // The removal leaves the list screen's own state as it was: isFav stays on and the image stays
    // pressed.
    EXPECT_TRUE(list->isFav());
    EXPECT_TRUE(
        showsSkinImage(list->favButton()->imageForState(ui::ControlStateNormal), "btn_collect_nav_pressed.png"));
}

// Each pass feeds one question whose id is an encoded slash, a path segment, a space or nothing.
// Every press must fail at once with the failure HUD and leave the screen not loading, which shows
// that no POST was sent, since any POST would stay held.
TEST_F(KVNExamViewControllerTest, OnlyAPlainIdEntersTheFavouritePath) {
    showTEFHome();
    // A favourite sent keeps its screen loading, the service holding its answer.
    service_->setFault("POST /api/q/{id}/fav", Fault::held(std::make_shared<sampleservice::ReplyHold>()).always());
    for (const char* id : {"20%2F1", "../user", "a b", ""}) {
        auto exam = ns::make<KVNExamViewController>();
        exam->setPath("q/E/L/1/exercise");
        navigation()->pushViewController(exam, false);
        ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
        host_->runFor(0.5);
        // Replaces the loaded questions with a single one whose id is the case's string.
        exam->setupData(ns::Array::of({ns::Dictionary::of({{"id", ns::str(id)}})}));
        ASSERT_TRUE(tapBarButton(*exam->favButton()));
        host_->runOnce();
        EXPECT_EQ(hudTexts(*exam->view()), std::vector<std::string>{"收藏失败！"}) << id;
        host_->runFor(0.5);
        EXPECT_FALSE(exam->isLoading()) << id;
        navigation()->popViewControllerAnimated(false);
    }
}

// A reply that carries a message alongside its questions shows that message in the HUD, still
// loads all six questions, and drops the HUD within 0.5 s.
TEST_F(KVNExamViewControllerTest, AMessageBesideTheQuestionsStillShowsThem) {
    showTEFHome();
    service_->setFault(kExerciseRoute, Fault::errorBesideAnswer(3, "题库更新中"));
    auto row = cellAt({0, 0, 1});
    ASSERT_TRUE(row && host_->tap(*row->editButton()));
    ns::Ref<KVNExamViewController> exam;
    // Polls until the exam is on top and done loading, capturing it in exam for the checks that
    // follow.
    ASSERT_TRUE(waitBriefly([&] {
        exam = ns::cast<KVNExamViewController>(topScreen());
        return exam && !exam->isLoading();
    }));
    EXPECT_EQ(hudTexts(*exam->view()), std::vector<std::string>{"题库更新中"});
    EXPECT_EQ(exam->testDataArray()->count(), 6u);
    host_->runFor(0.5);
    EXPECT_TRUE(hudTexts(*exam->view()).empty()) << "hidden at once";
}

// A favourite reply that is bare text fails with the failure HUD and keeps the normal image. A
// question reply that is a JSON array leaves no pages and shows the server-data error.
TEST_F(KVNExamViewControllerTest, RepliesThatAreNotObjectsAreFailures) {
    showTEFHome();
    // A favourite: not added.
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    service_->setFault("POST /api/q/{id}/fav", Fault::body("ok"));
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
    host_->runOnce();
    EXPECT_EQ(hudTexts(*exam->view()), std::vector<std::string>{"收藏失败！"});
    EXPECT_TRUE(showsSkinImage(exam->favButton()->imageForState(ui::ControlStateNormal), "btn_collect_nav_normal.png"));
    navigation()->popToRootViewControllerAnimated(false);
    // Gives the failure HUD and the pop two seconds to clear before the exercise is opened again.
    host_->runFor(2.0);

    // The questions: no pages, and the HUD says why.
    service_->setFault(kExerciseRoute, Fault::body(sampleservice::Json::array()));
    auto row = cellAt({0, 0, 1});
    ASSERT_TRUE(row && host_->tap(*row->editButton()));
    ASSERT_TRUE(waitBriefly([&] {
        exam = ns::cast<KVNExamViewController>(topScreen());
        return exam && !exam->isLoading();
    }));
    EXPECT_EQ(hudTexts(*exam->view()), std::vector<std::string>{"服务器数据异常！"});
    EXPECT_EQ(exam->testDataArray()->count(), 0u);
}

// With every load dropped before headers, the exercise opens with no questions. Its sheet still
// submits, sending the user id and an empty questions list.
TEST_F(KVNExamViewControllerTest, ADroppedLoadLeavesNoPagesAndTheSheetSubmitsNone) {
    showTEFHome();
    service_->setFault(kExerciseRoute, Fault::of(Fault::Kind::DropBeforeHeaders).always());
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->testDataArray()->count(), 0u);
    EXPECT_EQ(exam->answerIndexsArray()->count(), 0u);
    ASSERT_TRUE(tapBarButton(*exam->sheetButton()));
    host_->runFor(0.6);
    auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(sheet);
    // Clears the log so that the first logged submit is this one.
    service_->log().clear();
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    ASSERT_TRUE(runUntil([&] { return !sheet->isSubmitting(); }));
    EXPECT_EQ(requestsTo(kSubmitRoute)[0].body, R"({"user_id":"123","questions":[]})");
}

// Pops the exam while its load is held, then checks that the screen was freed, that releasing the
// reply lets all requests settle, and that nothing shows on the home screen.
TEST_F(KVNExamViewControllerTest, AReplyAfterTheScreenLeftRunsNothing) {
    showTEFHome();
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kExerciseRoute, Fault::held(hold));
    auto row = cellAt({0, 0, 1});
    ASSERT_TRUE(row && host_->tap(*row->editButton()));
    host_->runFor(0.6);
    // A weak ref, so the test itself does not keep the screen alive.
    ns::Weak<KVNExamViewController> gone(ns::cast<KVNExamViewController>(topScreen()));
    ASSERT_TRUE(gone.lock());
    // Waits until the request has reached the service, so that its reply is pending when the
    // screen leaves.
    ASSERT_TRUE(runUntil([&] { return !requestsTo(kExerciseRoute).empty(); })) << "the service holds the reply back";
    navigation()->popViewControllerAnimated(false);
    host_->runFor(0.1);
    EXPECT_FALSE(gone.lock()) << "nothing keeps the screen";
    hold->release();
    EXPECT_TRUE(requestsSettled(*host_)) << "the reply came after the screen had gone";
    host_->runFor(1.0);
    EXPECT_EQ(topScreen(), home_screen_);
    EXPECT_TRUE(hudTexts(*home_screen_->view()).empty());
}

// The favourite image follows the shown page. Pages 0 and 1 become favourites and page 2 does not,
// jumping between pages updates the image, and a server error on page 3 leaves it normal.
TEST_F(KVNExamViewControllerTest, TheFavouriteButtonFollowsThePageShown) {
    showTEFHome();
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    auto pressed = [&] {
        return showsSkinImage(exam->favButton()->imageForState(ui::ControlStateNormal), "btn_collect_nav_pressed.png");
    };
    auto normal = [&] {
        return showsSkinImage(exam->favButton()->imageForState(ui::ControlStateNormal), "btn_collect_nav_normal.png");
    };
    // Shows a page the way the sheet does, by posting the open-index notification, then allows 0.3
    // s for it to take effect.
    auto showPage = [&](std::int64_t page) {
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            KVNOpenExamIndexNotification, nullptr,
            ns::Dictionary::of({{KVNOpenExamIndexKey, ns::Number::withInt(page)}}));
        host_->runFor(0.3);
    };
    service_->log().clear();
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
    host_->runOnce();
    EXPECT_TRUE(pressed());
    // The message covers the screen for 1.5 s.
    host_->runFor(2.0);

    // Moves on to page 1, which is not yet a favourite, so the button must return to normal.
    ASSERT_TRUE(answer(*exam, 1));
    EXPECT_EQ(exam->currentIndex(), 1u);
    EXPECT_TRUE(normal()) << "the next page is not a favourite";
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
    host_->runOnce();
    const auto adds = requestsTo("POST /api/q/{id}/fav");
    ASSERT_EQ(adds.size(), 2u) << "pressing it there adds that page";
    EXPECT_EQ(adds[1].path, "/api/q/2101/fav");
    EXPECT_TRUE(pressed());
    // Lets the success HUD clear before pages are switched.
    host_->runFor(2.0);

    showPage(2);
    EXPECT_TRUE(normal());
    showPage(0);
    EXPECT_TRUE(pressed());
    showPage(1);
    EXPECT_TRUE(pressed());

    // A failed add leaves the page as it was.
    showPage(3);
    service_->setFault("POST /api/q/{id}/fav", Fault::of(Fault::Kind::ServerError));
    ASSERT_TRUE(tapBarButton(*exam->favButton()));
    ASSERT_TRUE(runUntil([&] { return !exam->isLoading(); }));
    host_->runOnce();
    EXPECT_TRUE(normal());
}

// Wrongly typed fields in the status and exercise replies must leave the screens empty but still
// working.
TEST_F(KVNExamViewControllerTest, MembersOfTheWrongTypeLeaveScreensEmptyButStanding) {
    // The status's "status" lists and its ids arrays; the home shows no figures and stays usable.
    service_->setFault("GET /api/q/{exam}/exercise_status", Fault::wrongTypes().always());
    service_->setFault(kExerciseRoute, Fault::wrongTypes());
    showTEFHome();
    EXPECT_EQ(home_screen_->title(), "TEF");
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam) << "\"questions\" as an object opens an exercise without pages";
    EXPECT_EQ(exam->testDataArray()->count(), 0u);
    EXPECT_FALSE(exam->pageView(0));

    // Options as a text and ids as arrays: the pages stand, without options, judged all the same.
    service_->setFault(kExerciseRoute, Fault::wrongTypes(sampleservice::Json::object(), {"option", "id"}));
    navigation()->popToRootViewControllerAnimated(false);
    host_->runFor(0.5);
    exam = openPictureExercise();
    ASSERT_TRUE(exam);
    ASSERT_EQ(exam->testDataArray()->count(), 6u);
    auto page = exam->pageView(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(tapBarButton(*exam->sheetButton()));
    host_->runFor(0.6);
    auto sheet = ns::cast<KVNExamAnswerSheetViewController>(topScreen());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(host_->tap(*sheet->submitButton()));
    // The wait's result is not asserted; the logged submit is checked directly instead.
    runUntil([&] { return !sheet->isSubmitting(); });
    const auto submissions = requestsTo(kSubmitRoute);
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0].body, R"({"user_id":"123","questions":[]})") << "no item has an id to send";
}

// Page 0's stem fetch is held once, so page 1 exists while page 0 is still loading. Page 1's web
// view has no request until page 0 finishes, after which both stems load, making two fetches in
// all.
TEST_F(KVNExamViewControllerTest, ThePageBesideTheShownOneLoadsItsStemOnceTheShownStemHasLoaded) {
    showTEFHome();
    // The shown page's stem is held back, so that the page beside it is made while it loads.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("GET /static/stems/{name}.html", Fault::held(hold).times(1));
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    const auto stem = [&](std::int64_t page) { return exam->pageView(page)->headerView()->webView(); };
    ASSERT_TRUE(exam->pageView(0) && exam->pageView(1));
    ASSERT_TRUE(stem(0)->isLoading());
    EXPECT_FALSE(stem(1)->request()) << "the page beside it waits";
    hold->release();

    // Waits for page 0 to finish and for page 1 to have both started and finished its own load.
    ASSERT_TRUE(runUntil([&] { return !stem(0)->isLoading() && stem(1)->request() && !stem(1)->isLoading(); }));
    EXPECT_FALSE(stem(1)->stringByEvaluatingJavaScriptFromString("document.title").empty());
    EXPECT_EQ(requestsTo("GET /static/stems/{name}.html").size(), 2u);
}

// The page after the shown one loads its stem while the learner reads; the answer turns to it
// with that stem as it is, loading nothing again. A stem that failed to load ahead loads when
// its page is shown.
TEST_F(KVNExamViewControllerTest, TheNextStemIsLoadedAheadAndShownAtOnceOnTheTurn) {
    // The steps: both stems load, the next stem fetch is made to drop, then two answers check
    // reuse on the turn and a reload once shown.
    showTEFHome();
    auto exam = openPictureExercise();
    ASSERT_TRUE(exam);
    const auto stem = [&](std::int64_t page) { return exam->pageView(page)->headerView()->webView(); };
    // Reads the page's question URL from testDataArray under KVNQuestionURLKey. A missing or
    // unparseable URL gives an empty path, which matches no stem request.
    const auto stemPath = [&](std::int64_t page) {
        const auto url = ns::URL::withString(
            lz_stringForKey(lz_dictAtIndex(exam->testDataArray(), static_cast<std::size_t>(page)), KVNQuestionURLKey)
                .value_or(""));
        return url ? url->path() : std::string();
    };
    // Counts the logged stem requests for one page, matching on its path.
    const auto fetches = [&](std::int64_t page) {
        const auto found = requestsTo("GET /static/stems/{name}.html");
        return std::count_if(found.begin(), found.end(), [&](const auto& r) { return r.path == stemPath(page); });
    };
    const auto loaded = [&](std::int64_t page) {
        return exam->pageView(page) && stem(page)->request() && !stem(page)->isLoading();
    };
    ASSERT_TRUE(runUntil([&] { return loaded(0) && loaded(1); }));
    EXPECT_EQ(fetches(0), 1) << "the shown page's stem, once";
    EXPECT_EQ(fetches(1), 1) << "the next page's, ahead of the learner";
    const auto next = exam->pageView(1);
    const std::string nextTitle = stem(1)->stringByEvaluatingJavaScriptFromString("document.title");
    EXPECT_FALSE(nextTitle.empty());

    // The next stem fetch, which is page index 2's load ahead, drops mid-body.
    service_->setFault("GET /static/stems/{name}.html", Fault::of(Fault::Kind::DropMidBody));
    ASSERT_TRUE(answer(*exam, kRightOptions[0]));
    ASSERT_EQ(exam->currentIndex(), 1u);
    EXPECT_EQ(exam->pageView(1), next) << "the page made ahead is the one shown";
    EXPECT_FALSE(stem(1)->isLoading()) << "its stem is shown as loaded, not loaded again";
    EXPECT_EQ(stem(1)->stringByEvaluatingJavaScriptFromString("document.title"), nextTitle);
    ASSERT_TRUE(runUntil([&] { return exam->pageView(2) && !stem(2)->isLoading(); }));
    EXPECT_EQ(fetches(1), 1);
    EXPECT_EQ(fetches(2), 1) << "the page after it loads ahead in turn, and fails";

    // Showing page index 2 refetches its failed stem, while page index 3 loads ahead.
    ASSERT_TRUE(answer(*exam, kRightOptions[1]));
    ASSERT_TRUE(runUntil([&] { return loaded(2) && loaded(3); }));
    EXPECT_EQ(fetches(2), 2) << "the failed stem loads again when its page is shown";
    EXPECT_FALSE(stem(2)->stringByEvaluatingJavaScriptFromString("document.title").empty());
    EXPECT_EQ(fetches(3), 1);
}

}  // namespace
