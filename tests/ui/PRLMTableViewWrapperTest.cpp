/*
 * Tests the pull-to-refresh and load-more table wrapper and its skinned variants by driving a real
 * table inside a test window and checking header and footer states, sounds, insets, offsets and
 * delegate calls. ListScreen plays the screen's role: it is the table's data source and delegate,
 * counts the wrapper's callbacks and forwards scroll events back to the wrapper, which is the link
 * the wrapper's state machine depends on. The fixture gives each test a fresh application home and
 * fresh user defaults. Its attach helper builds a table with a 64-point bar inset, so "combined"
 * offsets are the content offset plus 64.
 */
#include "ui/PRLMTableViewWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/av/SystemSound.h"
#include "tests/ui/UiTestFixtures.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Paths.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "ui/ColorSkin.h"
#include "ui/LZLoadMoreFooterView.h"
#include "ui/LZMessageLoadMoreHeaderView.h"
#include "ui/LZMessagePRLMTableViewWrapper.h"
#include "ui/LZPRLMTableViewWrapper.h"
#include "ui/LZPagePullRefreshHeaderView.h"
#include "ui/LZProfilePagePullRefreshHeaderView.h"
#include "ui/LZPullRefreshHeaderView.h"

namespace {

namespace fs = std::filesystem;
using ns::make;
using ns::Ref;

// A list screen as the screens are written: rows of 40 points, loads counted, scrolling
// forwarded to the wrapper.
class ListScreen : public ns::Object,
                   public PRLMTableViewWrapperDelegate,
                   public ui::TableViewDelegate,
                   public ui::TableViewDataSource {
public:
    // Row count that attach copies in before reloadData, so at 40 points a row, 30 rows give a
    // content height of 1200.
    std::int64_t rows = 0;
    // Counts didTriggerPullRefreshInWrapper calls, so a test can tell one refresh from none or
    // from a repeat.
    int refreshes = 0;
    int loadMores = 0;
    // Returned from showHeaderWhenRefresh. When it is false, a refresh still fires but the
    // header's inset is never applied.
    bool showsHeader = true;
    // Target of the forwarded scroll events. Clearing it stops forwarding and drops this screen's
    // reference to the wrapper.
    Ref<PRLMTableViewWrapper> wrapper;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return rows; }
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override {
        return make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override { return 40; }
    // The wrapper sees dragging only through these forwards. Without them, no state change, sound
    // or trigger would happen.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override {
        if (wrapper) wrapper->scrollViewDidScroll(scrollView);
    }
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) override {
        if (wrapper) wrapper->scrollViewDidEndDragging(scrollView);
    }
    void didTriggerPullRefreshInWrapper(PRLMTableViewWrapper&) override { ++refreshes; }
    void didTriggerLoadMoreInWrapper(PRLMTableViewWrapper&) override { ++loadMores; }
    bool showHeaderWhenRefresh(PRLMTableViewWrapper&) override { return showsHeader; }
};

// Reduces each played sound path to its file stem, so a path in any folder with any extension
// compares as a bare name such as "prlm_sound_pull".
std::vector<std::string> playedSoundNames() {
    std::vector<std::string> names;
    for (const av::PlayedSound& sound : av::playedSystemSounds()) names.push_back(fs::path(sound.path).stem().string());
    return names;
}

class PRLMTableViewWrapperTest : public SkinnedWindowTest<568> {
protected:
    void SetUp() override {
        SkinnedWindowTest::SetUp();
        // A per-process temporary folder becomes the application home, so stored defaults such as
        // refresh times never reach the real home or another run.
        root_ = fs::temp_directory_path() / ("lz-prlm-" + std::to_string(::getpid()));
        fs::create_directories(root_);
        ns::setApplicationHomeDirectory(root_.string());
        ns::UserDefaults::resetStandardUserDefaults();
        av::clearPlayedSystemSounds();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: defaults are reset before the home override is cleared
        // and the folder is deleted.
        ns::UserDefaults::resetStandardUserDefaults();
        ns::setApplicationHomeDirectory(std::nullopt);
        fs::remove_all(root_);
        SkinnedWindowTest::TearDown();
    }

    // A table 500 high under a bar (base and top inset 64, resting at its top) driven by a
    // wrapper of the given class with pull-to-refresh on.
    template <class Wrapper = PRLMTableViewWrapper>
    Ref<Wrapper> attach(std::int64_t rows, bool forceFloatingFooter = false,
                        std::optional<std::string> wrapperID = std::nullopt) {
        // The table is 500 points high and 320 wide, so the header built by the wrapper is also
        // 500 high and the lowest content offset without a bottom inset is 1200 - 500 = 700.
        table_ = make<PRLMTableView>(cg::Rect{{0, 0}, {320, 500}}, ui::TableViewStyle::Plain);
        // The base inset and the matching content inset together make the bar's 64 points
        // invisible to combined values, so resting at offset -64 reads as combined offset 0.
        table_->setBaseContentInsetTop(64);
        table_->setContentInset({64, 0, 0, 0});
        table_->setContentOffset({0, -64});
        window_->addSubview(table_);
        screen_->rows = rows;
        // With no identifier, the wrapper's refresh time is kept only in the wrapper and is not
        // stored in user defaults.
        const Ref<Wrapper> wrapper = make<Wrapper>(table_, std::move(wrapperID));
        wrapper->setDelegate(screen_);
        wrapper->setEnablePullRefresh(true);
        // True places the load-more footer below the rows instead of installing it as the table's
        // footer view.
        wrapper->setForceNotUseTableFooterView(forceFloatingFooter);
        // Called after the delegate and switches are set, because initialize is what builds the
        // header and footer from the stored switches.
        wrapper->initialize();
        screen_->wrapper = wrapper;
        table_->reloadData();
        return wrapper;
    }
    // Converts a combined offset to a content offset by subtracting the 64-point bar, so
    // dragTo(-65) sets content offset -129.
    void dragTo(double combinedY) { table_->dragToContentOffset({0, combinedY - 64}); }
    // Ending the drag alone is not enough; the trigger it starts completes only after one turn of
    // the main queue.
    void releaseAt(double combinedY) {
        dragTo(combinedY);
        table_->endDragging(false);
        host_.runOnce();
    }

    fs::path root_;
    // Created once per test and shared by every wrapper that attach makes, so its counters add up
    // across wrappers within one test.
    Ref<ListScreen> screen_ = make<ListScreen>();
    Ref<PRLMTableView> table_;
};

TEST_F(PRLMTableViewWrapperTest, PullingPastTheThresholdTurnsTheHeaderWithSoundsAndLettingGoRefreshes) {
    const Ref<PRLMTableViewWrapper> wrapper = attach(5);
    const Ref<PRLMHeaderView> header = wrapper->pullRefreshHeaderView();
    EXPECT_EQ(table_->delegate().get(), screen_.get());
    EXPECT_EQ(table_->owner().get(), wrapper.get());
    // The header sits entirely above the content, with its bottom edge at y 0 where the first row
    // starts.
    EXPECT_EQ(header->frame(), (cg::Rect{{0, -500}, {320, 500}})) << "bottom edge on the first row";
    EXPECT_EQ(table_->combinedContentOffset().y, 0);

    struct Step {
        double y;
        PRLMState state;
        std::vector<std::string> sounds;
    };
    // Each step is a drag position with the expected state and the total sounds so far. Crossing
    // past -65 turns the header with a pull sound, and coming back to -60 restores it with a
    // release sound. Returning to -65 does not turn it again, so turning needs to go strictly
    // beyond -65.
    const std::vector<Step> steps = {
        {-64, PRLMStateNormal, {}},
        {-66, PRLMStateReleaseToRefresh, {"prlm_sound_pull"}},
        {-70, PRLMStateReleaseToRefresh, {"prlm_sound_pull"}},
        {-60, PRLMStateNormal, {"prlm_sound_pull", "prlm_sound_release"}},
        {-65, PRLMStateNormal, {"prlm_sound_pull", "prlm_sound_release"}},
    };
    table_->beginDragging();
    for (const Step& step : steps) {
        dragTo(step.y);
        EXPECT_EQ(header->prlmState(), step.state) << "at " << step.y;
        EXPECT_EQ(playedSoundNames(), step.sounds) << "at " << step.y;
    }
    // Releasing at exactly -65 triggers, while the drag at -65 alone did not turn the header. The
    // trigger check therefore includes its boundary.
    releaseAt(-65);
    EXPECT_EQ(screen_->refreshes, 1) << "-65 exactly is far enough";
    EXPECT_EQ(playedSoundNames().back(), "prlm_sound_triggering");
    EXPECT_TRUE(wrapper->loading());
    EXPECT_TRUE(wrapper->isPullRefreshing());
    EXPECT_EQ(header->prlmState(), PRLMStateLoading);
    EXPECT_TRUE(header->arrowImageLayer()->isHidden());
    EXPECT_TRUE(header->activityIndicatorView()->isAnimating());
    // During loading the header takes 60 points of combined inset and the table rests at -60 to
    // show it. The raw top inset becomes 64 + 60 = 124.
    EXPECT_EQ(table_->combinedContentInset().top, 60);
    EXPECT_EQ(table_->combinedContentOffset().y, -60);
    EXPECT_EQ(table_->contentInset().top, 124) << "the bar's 64 stay under the header's 60";

    // While refreshing, scrolling up narrows the inset; scrolling into the rows leaves it.
    table_->setCombinedContentOffset({0, -20});
    // The refresh inset follows the visible header. At combined offset -20 only 20 points of it
    // are shown, so the inset shrinks to 20. At a positive offset it is left at its last value.
    EXPECT_EQ(table_->combinedContentInset().top, 20);
    table_->setCombinedContentOffset({0, 10});
    EXPECT_EQ(table_->combinedContentInset().top, 20);
    table_->setCombinedContentOffset({0, -60});

    // Finishing is queued on the main queue. Loading stays true until the host runs once more.
    wrapper->didFinishPullRefreshingOrLoadingMore();
    EXPECT_TRUE(wrapper->loading()) << "the finish waits for the main queue";
    host_.runOnce();
    EXPECT_FALSE(wrapper->loading());
    EXPECT_EQ(header->prlmState(), PRLMStateNormal);
    EXPECT_TRUE(wrapper->animatingToHideHeader());
    // Hiding the header is animated over 0.3 seconds. The inset and offset are set at once, and
    // only the animating flag lasts.
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::lastDuration(), 0.3);
    EXPECT_EQ(table_->combinedContentInset().top, 0);
    EXPECT_EQ(table_->combinedContentOffset().y, 0) << "back at the top of the rows";
    // 0.2 seconds is still inside the 0.3-second animation. The later 0.15 brings the total to
    // 0.35 and past its end.
    host_.runFor(0.2);
    EXPECT_TRUE(wrapper->animatingToHideHeader());
    host_.runFor(0.15);
    EXPECT_FALSE(wrapper->animatingToHideHeader());
    EXPECT_FALSE(header->isHidden());
}

TEST_F(PRLMTableViewWrapperTest, AHostDragPastTheHeaderRefreshesOnce) {
    const Ref<PRLMTableViewWrapper> wrapper = attach(20);
    // An eight-step host drag of 300 points downward goes well beyond the 65-point threshold, then
    // one host turn lets the trigger complete.
    host_.drag(window_, {160, 100}, {160, 400}, 8);
    host_.runOnce();
    EXPECT_EQ(screen_->refreshes, 1);
    EXPECT_EQ(table_->combinedContentOffset().y, -60);
    const std::vector<std::string> sounds = playedSoundNames();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "prlm_sound_pull");
    EXPECT_EQ(sounds.back(), "prlm_sound_triggering");
    // Pulling again while it refreshes starts nothing more.
    host_.drag(window_, {160, 100}, {160, 400}, 8);
    host_.runOnce();
    EXPECT_EQ(screen_->refreshes, 1);
}

TEST_F(PRLMTableViewWrapperTest, AScreenThatHidesTheHeaderRefreshesWithoutInsetChanges) {
    // Set before attach, because the wrapper asks this delegate method each time a refresh starts.
    screen_->showsHeader = false;
    const Ref<PRLMTableViewWrapper> wrapper = attach(5);
    table_->beginDragging();
    releaseAt(-80);
    EXPECT_EQ(screen_->refreshes, 1);
    EXPECT_EQ(table_->combinedContentInset().top, 0);
    // Even while refreshing, scrolling into the header area changes no inset when the header is
    // hidden.
    table_->setCombinedContentOffset({0, -30});
    EXPECT_EQ(table_->combinedContentInset().top, 0);
}

TEST_F(PRLMTableViewWrapperTest, LoadMoreNeedsTenPointsBeyondTheFooterAndNothingElseLoading) {
    // The floating footer adds its 51-point height as a bottom inset instead of becoming the table
    // footer view.
    const Ref<PRLMTableViewWrapper> wrapper = attach(30, true);
    wrapper->setEnableLoadMore(true);
    EXPECT_FALSE(wrapper->usingTableFooterView());
    EXPECT_EQ(table_->contentSize().height, 1200);
    EXPECT_EQ(table_->combinedContentInset().bottom, 51);
    table_->layoutIfNeeded();
    EXPECT_EQ(wrapper->loadMoreFooterView()->frame().origin.y, 1200) << "floats under the last row";

    table_->beginDragging();
    // The bottom limit is 1200 - 500 = 700 plus the 51-point inset. A load needs 10 more points,
    // so the content offset must reach 761, which is combined offset 825. At 824 nothing happens.
    releaseAt(824);
    EXPECT_EQ(screen_->loadMores, 0);
    table_->beginDragging();
    releaseAt(825);
    EXPECT_EQ(screen_->loadMores, 1) << "700 + 51 + 10 + 64";
    EXPECT_TRUE(wrapper->isLoadingMore());
    EXPECT_EQ(wrapper->loadMoreFooterView()->promptLabel()->text(), "加载中...");
    // A successful load-more records its time in the wrapper.
    EXPECT_TRUE(wrapper->lastLoadMoreTime());

    // A pull while the page loads starts no refresh.
    table_->beginDragging();
    // The wrapper is still loading more, so a pull well past the threshold does not start a
    // refresh.
    releaseAt(-90);
    EXPECT_EQ(screen_->refreshes, 0);

    // The same finish call ends a load-more as well as a refresh. It also waits for the main queue
    // before resetting the footer prompt.
    wrapper->didFinishPullRefreshingOrLoadingMore();
    host_.runOnce();
    EXPECT_FALSE(wrapper->loading());
    EXPECT_EQ(wrapper->loadMoreFooterView()->prlmState(), PRLMStateNormal);
    EXPECT_EQ(wrapper->loadMoreFooterView()->promptLabel()->text(), "更多...");
}

TEST_F(PRLMTableViewWrapperTest, EnableSwitchesStoreBeforeInitializeAndApplyAfter) {
    table_ = make<PRLMTableView>(cg::Rect{{0, 0}, {320, 500}}, ui::TableViewStyle::Plain);
    const Ref<PRLMTableViewWrapper> before = make<PRLMTableViewWrapper>(table_);
    // Before initialize, the switch is only stored. No footer exists yet and the table's footer
    // view is untouched.
    before->setEnableLoadMore(true);
    EXPECT_TRUE(before->enableLoadMore());
    EXPECT_FALSE(before->loadMoreFooterView());
    EXPECT_FALSE(table_->tableFooterView());
    // Without a forced floating footer, initialize installs the footer as the table's footer view.
    // Later switches remove it and put the same footer back.
    before->initialize();
    EXPECT_TRUE(before->usingTableFooterView());
    EXPECT_EQ(table_->tableFooterView().get(), before->loadMoreFooterView().get());
    before->setEnableLoadMore(false);
    EXPECT_FALSE(table_->tableFooterView());
    before->setEnableLoadMore(true);
    EXPECT_EQ(table_->tableFooterView().get(), before->loadMoreFooterView().get());

    // A floating footer built with load-more off is hidden and takes no bottom inset. Turning the
    // switch on shows it and adds its 51 points.
    const Ref<PRLMTableViewWrapper> after = attach(3, true);
    EXPECT_TRUE(after->loadMoreFooterView()->isHidden());
    EXPECT_EQ(table_->combinedContentInset().bottom, 0);
    after->setEnableLoadMore(true);
    EXPECT_FALSE(after->loadMoreFooterView()->isHidden());
    EXPECT_EQ(table_->combinedContentInset().bottom, 51);

    // Once support is off, enablePullRefresh keeps its earlier true value, because attach had
    // already turned it on.
    after->setSupportPullRefresh(false);
    after->setEnablePullRefresh(false);
    EXPECT_TRUE(after->enablePullRefresh()) << "a wrapper without pull-to-refresh ignores the switch";
}

TEST_F(PRLMTableViewWrapperTest, TheRefreshTimeOfAnIdentifiedListOutlivesItsWrapper) {
    {
        // The identifier "news" keys the stored refresh time inside one user-defaults dictionary
        // under kLastPullRefreshTimeKey.
        const Ref<PRLMTableViewWrapper> first = attach(3, false, "news");
        EXPECT_FALSE(first->lastPullRefreshTime());
        first->triggerPullRefresh();
        host_.runOnce();
        ASSERT_TRUE(first->lastPullRefreshTime());
        const Ref<ns::Dictionary> stored =
            ns::UserDefaults::standardUserDefaults()->dictionaryForKey(PRLMTableViewWrapper::kLastPullRefreshTimeKey);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(ns::cast<ns::Date>(stored->objectForKey("news")));
        // Drops the screen's reference before a new wrapper is attached in the same test.
        screen_->wrapper = {};
    }
    // A new wrapper with the same identifier reads the stored time at creation, while an
    // unidentified one starts with none.
    const Ref<PRLMTableViewWrapper> later = attach(3, false, "news");
    ASSERT_TRUE(later->lastPullRefreshTime()) << "shown before its first refresh";
    const Ref<PRLMTableViewWrapper> anonymous = attach(3);
    EXPECT_FALSE(anonymous->lastPullRefreshTime());
}

TEST_F(PRLMTableViewWrapperTest, HeaderShowsTheTimeAndMovesThePromptUpOnlyAfterTheFirstRefresh) {
    const Ref<PRLMTableViewWrapper> wrapper = attach(3);
    const Ref<PRLMHeaderView> header = wrapper->pullRefreshHeaderView();
    header->layoutIfNeeded();
    EXPECT_TRUE(header->lastUpdateTimeLabel()->isHidden());
    // With no refresh yet, the time label is hidden and the prompt sits 40 points above the
    // header's bottom edge.
    EXPECT_EQ(header->promptLabel()->frame().origin.y, 500 - 40);
    EXPECT_EQ(header->promptLabel()->text(), "下拉可以刷新...");

    wrapper->triggerPullRefresh();
    host_.runOnce();
    EXPECT_EQ(header->promptLabel()->text(), "加载中...");
    wrapper->didFinishPullRefreshingOrLoadingMore();
    // 0.4 seconds covers the 0.3-second hide animation, so layout is checked after the header has
    // settled.
    host_.runFor(0.4);
    header->layoutIfNeeded();
    EXPECT_FALSE(header->lastUpdateTimeLabel()->isHidden());
    EXPECT_EQ(header->lastUpdateTimeLabel()->text()->rfind("最后更新: ", 0), 0u);
    // Once a time exists, the prompt moves up 10 points to 450 and the time label takes the row at
    // 470 below it.
    EXPECT_EQ(header->promptLabel()->frame().origin.y, 500 - 50);
    EXPECT_EQ(header->lastUpdateTimeLabel()->frame().origin.y, 500 - 30);

    // The ready-to-release state sets the arrow layer's transform so its a component is -1. Going
    // back to normal sets it to 1.
    header->setPrlmState(PRLMStateReleaseToRefresh);
    EXPECT_DOUBLE_EQ(header->arrowImageLayer()->transform().affine().a, -1) << "turned over";
    header->setPrlmState(PRLMStateNormal);
    EXPECT_DOUBLE_EQ(header->arrowImageLayer()->transform().affine().a, 1) << "upright again";
}

TEST_F(PRLMTableViewWrapperTest, FooterPromptsAndItsPressedLook) {
    // A bare footer 51 high starts with the normal prompt before any wrapper uses it.
    const Ref<PRLMFooterView> footer = make<PRLMFooterView>(cg::Rect{{0, 0}, {320, 51}});
    EXPECT_EQ(footer->promptLabel()->text(), "更多...");
    footer->setPrlmState(PRLMStateLoading);
    EXPECT_EQ(footer->promptLabel()->text(), "加载中...");
    EXPECT_TRUE(footer->activityIndicatorView()->isAnimating());
    // When pressed, the background changes and the prompt turns white. Releasing restores the
    // shared prompt color from PRLMHeaderFooterView.
    footer->setHighlighted(true);
    EXPECT_TRUE(footer->backgroundColor()->isEqual(*ui::Color::colorWithRed(0.02, 0.549, 0.961, 1)));
    EXPECT_TRUE(footer->promptLabel()->textColor()->isEqual(*ui::Color::whiteColor()));
    footer->setHighlighted(false);
    EXPECT_TRUE(footer->promptLabel()->textColor()->isEqual(*PRLMHeaderFooterView::promptColor()));
}

TEST_F(PRLMTableViewWrapperTest, SkinnedHeaderReadsTheDayRelativeTimeInTheSkinColour) {
    // The skinned wrapper builds the skinned header and footer classes in place of the plain ones,
    // which the casts below check.
    const Ref<LZPRLMTableViewWrapper> wrapper = attach<LZPRLMTableViewWrapper>(3);
    const Ref<LZPullRefreshHeaderView> header = ns::cast<LZPullRefreshHeaderView>(wrapper->pullRefreshHeaderView());
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->arrowImageLayer()->contents());
    wrapper->triggerPullRefresh();
    host_.runOnce();
    wrapper->didFinishPullRefreshingOrLoadingMore();
    host_.runOnce();
    const std::optional<std::string> time = header->lastUpdateTimeLabel()->text();
    ASSERT_TRUE(time);
    // Here the time text starts with a day-relative word after the prefix. The plain header's test
    // checks only the prefix.
    EXPECT_EQ(time->rfind("最后更新: 今天 ", 0), 0u) << *time;
    EXPECT_TRUE(header->lastUpdateTimeLabel()->textColor()->isEqual(*skinColorForKey("TableViewHeaderTextColor")));
    EXPECT_TRUE(header->promptLabel()->textColor()->isEqual(*skinColorForKey("TableViewHeaderTextColor")));
}

TEST_F(PRLMTableViewWrapperTest, SkinnedFooterShowsItsPromptOnAnInsetButton) {
    // The load-more footer is built when the switch turns on after initialize. Here it is also the
    // table footer view, because attach did not force a floating one.
    const Ref<LZPRLMTableViewWrapper> wrapper = attach<LZPRLMTableViewWrapper>(3);
    wrapper->setEnableLoadMore(true);
    const Ref<LZLoadMoreFooterView> footer = ns::cast<LZLoadMoreFooterView>(wrapper->loadMoreFooterView());
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->promptLabel());
    footer->layoutIfNeeded();
    // The button is inset 6 points on each side (320 - 12 = 308) and 8 points from the top,
    // leaving 8 points below it in the 51-point footer.
    EXPECT_EQ(footer->loadMoreButton()->frame(), (cg::Rect{{6, 8}, {308, 35}}));
    EXPECT_EQ(footer->loadMoreButton()->titleForState(ui::ControlStateNormal), "更多...");
    footer->setHighlighted(true);
    EXPECT_TRUE(footer->loadMoreButton()->isHighlighted());
    EXPECT_TRUE(footer->backgroundColor()->isEqual(*ui::Color::clearColor()));
    footer->setHighlighted(false);

    // Tapping the footer starts a load-more, and the button's title takes over the loading prompt.
    host_.tap(*footer);
    host_.runOnce();
    EXPECT_EQ(screen_->loadMores, 1) << "the button lets the tap through to the footer";
    EXPECT_EQ(footer->loadMoreButton()->titleForState(ui::ControlStateNormal), "加载中...");
}

TEST_F(PRLMTableViewWrapperTest, MessageHeaderWithNothingMoreStaysInViewAndStopsFollowingTheTable) {
    const Ref<LZMessagePRLMTableViewWrapper> wrapper = attach<LZMessagePRLMTableViewWrapper>(3);
    // setHasMore is applied on a later main-queue turn, so the header is read only after runOnce.
    wrapper->setHasMore(true);
    host_.runOnce();
    const Ref<LZMessageLoadMoreHeaderView> header =
        ns::cast<LZMessageLoadMoreHeaderView>(wrapper->pullRefreshHeaderView());
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->lastUpdateTimeLabel());
    EXPECT_EQ(header->promptLabel()->text(), "下拉载入更早的消息...");
    header->layoutIfNeeded();
    EXPECT_EQ(header->promptLabel()->frame().origin.y, 500 - 40);
    EXPECT_EQ(header->activityIndicatorView()->frame().origin.x, 25);
    EXPECT_EQ(header->arrowImageLayer()->frame().origin.x, 20);
    table_->beginDragging();
    dragTo(-66);
    EXPECT_EQ(header->prlmState(), PRLMStateReleaseToRefresh);
    EXPECT_EQ(header->promptLabel()->text(), "松开即可载入...");
    dragTo(-20);

    // With nothing more to load, the wrapper switches pull-to-refresh off but leaves the header
    // visible in the no-more state with its arrow hidden.
    wrapper->setHasMore(false);
    EXPECT_TRUE(wrapper->enablePullRefresh()) << "applied on a later turn of the main queue";
    host_.runOnce();
    EXPECT_FALSE(wrapper->enablePullRefresh());
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->prlmState(), PRLMStateNoMore);
    EXPECT_EQ(header->promptLabel()->text(), "没有更多消息了");
    EXPECT_TRUE(header->arrowImageLayer()->isHidden());
    // A drag past the threshold no longer changes the state or calls the delegate, because the
    // header no longer follows the table's offset.
    table_->beginDragging();
    dragTo(-80);
    EXPECT_EQ(header->prlmState(), PRLMStateNoMore);
    EXPECT_EQ(screen_->refreshes, 0);
}

TEST_F(PRLMTableViewWrapperTest, PageHeadersShadowTheirPromptsAndProfileHeadersShowNothing) {
    // Page headers take both label colors and the shadow color from skin keys and use a one-point
    // downward shadow.
    const Ref<LZPagePullRefreshHeaderView> page = make<LZPagePullRefreshHeaderView>(cg::Rect{{0, 0}, {320, 500}});
    EXPECT_TRUE(page->arrowImageLayer()->contents());
    for (const Ref<ui::Label>& label : {page->promptLabel(), page->lastUpdateTimeLabel()}) {
        EXPECT_TRUE(label->textColor()->isEqual(*skinColorForKey("PageInfoPRLMPromptTextColor")));
        EXPECT_TRUE(label->shadowColor()->isEqual(*skinColorForKey("PageInfoPRLMPromptTextShadowColor")));
        EXPECT_EQ(label->shadowOffset(), (cg::Size{0, 1}));
    }

    // The profile variant builds the same subviews but adds none of them to the view, and sets no
    // arrow image.
    const Ref<LZProfilePagePullRefreshHeaderView> profile =
        make<LZProfilePagePullRefreshHeaderView>(cg::Rect{{0, 0}, {320, 500}});
    EXPECT_FALSE(profile->arrowImageLayer()->contents());
    EXPECT_FALSE(profile->promptLabel()->superview());
    EXPECT_FALSE(profile->lastUpdateTimeLabel()->superview());
    EXPECT_FALSE(profile->activityIndicatorView()->superview());
}

}  // namespace
