/*
 * Builds exercise pages (KVNExamContainerView) from JSON fixtures on a simulated phone. It checks
 * their option rows, headers, stem web view, answer analysis and the delegate calls a tap makes.
 * Each test first calls onPhone, which sets the device profile and then creates the host. It then
 * calls page, which gives the view its data, answer mark, position and mode, and reloads and lays
 * out the table so rows can be read back. kSingle is a plain question with four options, and
 * kGroupPage is a group whose index picks one of its sub-questions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exam/KVNExamContainerView.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNGrammarExamContentTableVIewCell.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/host/Host.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Json.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/Font.h"
#include "ui/ViewSizes.h"

namespace {

// Parses the JSON text and casts the result to a dictionary; every fixture handed to it here is a
// JSON object.
ns::Ref<ns::Dictionary> dict(const std::string& json) {
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(json));
}

// answer_index counts from one, so 3 names option "c", which the analysis texts call C.
const char* kSingle = R"({"id": 1, "url": "https://stems/q1", "source": "样题",
  "content_data": {"title": "Quelle image ?", "option": ["a", "b", "c", "d"], "answer_index": 3,
                   "answer_analyzation": "因为 C。"}})";

// index picks a sub-question counting from zero, so 1 shows G2 with its three options, and G2's
// answer_index 3 makes "z" (C) right. The group supplies the header title, the web address, the
// original text and the video address. The sub-question supplies the options, its stem and the
// explanation.
const char* kGroupPage = R"({"id": "G", "url": "https://stems/g", "source": "组题", "index": 1,
  "content_data": {"title": "Groupe", "original_text": "Le texte entendu.", "grammar_analyzation_url": "https://v/g.mp4"},
  "sub_questions": [
    {"id": "G1", "content_data": {"content": "Premier ?", "option": ["x", "y"], "answer_index": 1,
                                  "answer_analyzation": "一"}},
    {"id": "G2", "content_data": {"content": "Deuxième ?", "option": ["x", "y", "z"], "answer_index": 3,
                                  "answer_analyzation": "第二题的解析。"}}]})";

// Serves as the page's delegate and keeps, in order, the answer each selection reports under
// KVNSelectedAnswerKey.
class Recorder : public ns::Object, public KVNExamContainerViewDelegate {
public:
    void didSelectedExamView(KVNExamContainerView&, const ns::Ref<ns::Dictionary>& info) override {
        picks.push_back(lz_integerForKey(info, KVNSelectedAnswerKey));
    }
    std::vector<std::int64_t> picks;
};

class KVNExamPageViewsTest : public testing::Test {
protected:
    // Destroys the host before the device profile it was created under is reset, the reverse of
    // onPhone's order.
    void TearDown() override {
        host_.reset();
        ns::DeviceProfile::reset();
    }

    // The profile must be current before the host is made. Assigning host_ again builds the new
    // host before the old one is destroyed, so a loop that calls this repeatedly resets host_
    // first.
    void onPhone(double width, double height) {
        ns::DeviceProfile profile;
        profile.screenWidth = width;
        profile.screenHeight = height;
        ns::DeviceProfile::setCurrent(profile);
        host_ = std::make_unique<host::Host>();
    }

    // hasDone is the answer mark counting from one, with 0 meaning unanswered. In analysis mode
    // the mark is also merged into the page data under KVNAnswerMarkHasDoneKey, besides the
    // answerInfo every page gets. Index 0 of 12 makes the header count read "1/12". The table is
    // reloaded and laid out before returning so cellForRowAtIndexPath finds rows.
    ns::Ref<KVNExamContainerView> page(const ns::Ref<ns::Dictionary>& data, std::int64_t hasDone, bool analyze,
                                       double viewHeight = 603) {
        auto view = ns::make<KVNExamContainerView>(cg::Rect{{0, 0}, {375, viewHeight}});
        view->setExamViewDelegate(recorder_);
        auto merged = data->mutableCopy();
        if (analyze) merged->setObject(ns::Number::withInt(hasDone), KVNAnswerMarkHasDoneKey);
        view->setData(merged);
        view->setAnswerInfo(answerMark(hasDone));
        view->setCurrentIndex(0);
        view->setTotalNumber(12);
        view->setIsAnalyze(analyze);
        view->reloadTableViews();
        view->tableView()->layoutIfNeeded();
        return view;
    }

    // Yields null when the row is not laid out or its cell is not a
    // KVNGrammarExamContentTableVIewCell.
    static ns::Ref<KVNGrammarExamContentTableVIewCell> row(KVNExamContainerView& view, std::int64_t index) {
        return ns::cast<KVNGrammarExamContentTableVIewCell>(
            view.tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(index, 0)));
    }

    std::unique_ptr<host::Host> host_;
    // All pages built in one test share this recorder, so picks accumulates across them.
    ns::Ref<Recorder> recorder_ = ns::make<Recorder>();
};

// Mark 3 checks row 2 only, since rows count from zero and marks from one. Each row shows its
// option text with no letter. A single question gets a section header of 20 and no analysis view
// outside analysis mode.
TEST_F(KVNExamPageViewsTest, APageShowsARowPerOptionWithTheChosenOneChecked) {
    onPhone(375, 667);
    auto view = page(dict(kSingle), 3, false);
    ASSERT_EQ(view->tableView()->numberOfRowsInSection(0), 4);
    for (std::int64_t r = 0; r < 4; ++r) {
        auto cell = row(*view, r);
        ASSERT_TRUE(cell) << r;
        EXPECT_EQ(cell->isSelected(), r == 2) << r;
        EXPECT_EQ(cell->contentLabel()->text(), std::string(1, static_cast<char>('a' + r))) << "no letter in front";
    }
    EXPECT_EQ(view->headerView()->titleView()->indexLabel()->text(), "1/12");
    EXPECT_EQ(view->headerView()->titleView()->contentLabel()->text(), "Quelle image ?");
    EXPECT_EQ(view->tableViewHeightForHeaderInSection(*view->tableView(), 0), 20);
    EXPECT_FALSE(view->analyzeView());
    EXPECT_EQ(KVNGrammarExamContentTableVIewCell::heightOfGrammarExamContentTableVIewCell(std::nullopt), 50);

    // With mark 0 no row is checked.
    auto unanswered = page(dict(kSingle), 0, false);
    for (std::int64_t r = 0; r < 4; ++r) EXPECT_FALSE(row(*unanswered, r)->isSelected());
}

TEST_F(KVNExamPageViewsTest, TapsGoToTheScreenExceptInAnalysis) {
    onPhone(375, 667);
    auto view = page(dict(kSingle), 0, false);
    const auto second = ns::IndexPath::indexPathForRow(1, 0);
    // Selecting row 1 reports answer 2 to the delegate, but the page itself does not mark the row
    // selected.
    view->tableViewDidSelectRowAtIndexPath(*view->tableView(), second);
    EXPECT_EQ(recorder_->picks, std::vector<std::int64_t>{2});
    EXPECT_FALSE(row(*view, 1)->isSelected()) << "the screen records the mark and refreshes the page";

    auto analysis = page(dict(kSingle), 2, true);
    // In analysis mode the same tap reaches no delegate, so picks keeps its single entry.
    analysis->tableViewDidSelectRowAtIndexPath(*analysis->tableView(), second);
    EXPECT_EQ(recorder_->picks.size(), 1u);
}

TEST_F(KVNExamPageViewsTest, AGroupPageShowsItsSubQuestionUnderTheGroupsStem) {
    onPhone(375, 667);
    auto view = page(dict(kGroupPage), 0, false);
    // The group's section header is 70 high against 20 for a single question. Its last subview is
    // the sub-question's stem label, capped at two lines.
    EXPECT_EQ(view->tableView()->numberOfRowsInSection(0), 3) << "the second sub-question's options";
    EXPECT_EQ(view->tableViewHeightForHeaderInSection(*view->tableView(), 0), 70);
    auto header = view->tableViewViewForHeaderInSection(*view->tableView(), 0);
    const auto labels = header->subviews();
    auto stem = ns::cast<ui::Label>(labels.back());
    ASSERT_TRUE(stem);
    EXPECT_EQ(stem->text(), "Deuxième ?");
    EXPECT_EQ(stem->numberOfLines(), 2);
    EXPECT_EQ(view->headerView()->titleView()->contentLabel()->text(), "Groupe");
    EXPECT_EQ(view->headerView()->webView()->request()->URL()->absoluteString(), "https://stems/g");
}

TEST_F(KVNExamPageViewsTest, TheHeaderLeavesTheOptionsTheirRoomOnEachPhone) {
    struct Case {
        double screenHeight;
        double pageHeight;
        double header;
        double web;
    };
    // Both cases use 320-wide phones with page height equal to screen height. The web view gets
    // the header height less the 50 of the title view: 280 − 50 = 230 and 318 − 50 = 268.
    for (const Case c : std::vector<Case>{{480, 480, 280, 230}, {568, 568, 318, 268}}) {
        onPhone(320, c.screenHeight);
        auto view = page(dict(kSingle), 0, false, c.pageHeight);
        EXPECT_EQ(height(*view->headerView()), c.header) << c.screenHeight;
        EXPECT_EQ(height(*view->headerView()->titleView()), 50);
        EXPECT_EQ(height(*view->headerView()->webView()), c.web);
        // Released here so the next onPhone creates its host with no earlier host alive.
        host_.reset();
    }
}

TEST_F(KVNExamPageViewsTest, OnlyAWebAddressIsLoadedAsTheStem) {
    onPhone(375, 667);
    // Each non-web address, including the empty one, leaves the web view with no request, and
    // pausing then evaluates no script.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "not a url", ""}) {
        auto data = dict(kSingle)->mutableCopy();
        data->setObject(ns::str(url), KVNQuestionURLKey);
        auto view = page(data, 0, false);
        EXPECT_FALSE(view->headerView()->webView()->request()) << url;
        view->headerView()->p_pauseWebMusic();
        EXPECT_TRUE(view->headerView()->webView()->evaluatedScripts().empty()) << "no page, nothing to pause";
    }
    // The fixture's https address is loaded with a 15-second timeout, ignoring the local cache,
    // and pausing evaluates kPauseAudioScript exactly once.
    auto web = page(dict(kSingle), 0, false);
    EXPECT_EQ(web->headerView()->webView()->request()->timeoutInterval(), 15);
    EXPECT_EQ(web->headerView()->webView()->request()->cachePolicy(),
              ns::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    web->headerView()->p_pauseWebMusic();
    ASSERT_EQ(web->headerView()->webView()->evaluatedScripts().size(), 1u);
    EXPECT_EQ(web->headerView()->webView()->evaluatedScripts()[0], KVNExamHeaderView::kPauseAudioScript);
}

TEST_F(KVNExamPageViewsTest, TheAnalysisJudgesTheChoiceAgainstTheItem) {
    onPhone(320, 568);
    // Mark 2 against answer 3 is judged wrong, naming C as right and B as chosen. kSingle has no
    // video address or original text, so the video button and transcript tip stay hidden.
    auto wrong = page(dict(kSingle), 2, true);
    auto analysis = wrong->analyzeView();
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->answerLabel()->text(), "正确答案是：C，你的答案是：B");
    EXPECT_EQ(analysis->rightLabel()->text(), "回答错误");
    EXPECT_TRUE(analysis->grammarVideoButton()->isHidden());
    EXPECT_TRUE(analysis->originTipsLabel()->isHidden());
    // The explanation wraps at the screen width less 25 on each side (270 here) in the 14-point
    // system font. The analysis view is that text height plus 156.
    const double width = 320 - 2 * 25;
    const double explanation =
        ui::sizeWithFont("因为 C。", *ui::Font::systemFontOfSize(14), {width, 1000}, ui::LineBreakMode::WordWrap)
            .height;
    EXPECT_EQ(height(*analysis), explanation + 156);

    // Mark 3 matches the answer and is judged right, and mark 0 shows the unanswered text in place
    // of a letter.
    EXPECT_EQ(page(dict(kSingle), 3, true)->analyzeView()->rightLabel()->text(), "回答正确");
    EXPECT_EQ(page(dict(kSingle), 0, true)->analyzeView()->answerLabel()->text(), "正确答案是：C，你的答案是：未作答");
}

TEST_F(KVNExamPageViewsTest, AGroupPagesAnalysisMixesItsSubQuestionAndTheGroup) {
    onPhone(375, 667);
    // Mark 3 against G2's answer 3 is right. The explanation comes from G2, while the source and
    // original text come from the group. The video button sits examSize(10) below the explanation,
    // and the transcript tip sits the same distance below the button.
    auto view = page(dict(kGroupPage), 3, true);
    auto analysis = view->analyzeView();
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->answerLabel()->text(), "正确答案是：C，你的答案是：C");
    EXPECT_EQ(analysis->rightLabel()->text(), "回答正确");
    EXPECT_EQ(analysis->analyzeLabel()->text(), "第二题的解析。");
    EXPECT_EQ(analysis->sourceLabel()->text(), "组题");
    EXPECT_FALSE(analysis->originTipsLabel()->isHidden());
    EXPECT_EQ(analysis->originLabel()->text(), "Le texte entendu.");
    EXPECT_FALSE(analysis->grammarVideoButton()->isHidden());
    EXPECT_EQ(top(*analysis->grammarVideoButton()), bottom(*analysis->analyzeLabel()) + examSize(10));
    EXPECT_EQ(top(*analysis->originTipsLabel()), bottom(*analysis->grammarVideoButton()) + examSize(10));
    EXPECT_EQ(width(*analysis->grammarVideoButton()), 140);

    // The observer captures played by reference, so it is removed before the check while played is
    // still in scope. Tapping the button posts the group's video address.
    std::optional<std::string> played;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        KVNPlayVideoNotification, nullptr,
        [&](const ns::Ref<ns::Notification>& n) { played = lz_stringForKey(n->userInfo(), KVNPlayVideoURLKey); });
    analysis->grammarVideoButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_EQ(played, "https://v/g.mp4");
}

}  // namespace
