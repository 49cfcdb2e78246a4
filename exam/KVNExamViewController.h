#pragma once

// A per-type exercise: the questions of one catalogue kind, or of a wrong-question or favourite
// list, fetched once and shown as pages the user swipes through. Each answer is recorded the
// moment it is given and the next page slides in; after the last page, or from the bar, the
// answer sheet takes the very arrays of answers recorded here. The bar also adds the question
// to the favourites, or removes it on a favourite list. The analysis screen is a subclass that
// is handed its pages instead of a path.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "exam/KVNExamContainerView.h"
#include "exam/KVNExamRequests.h"
#include "platform/ns/Notification.h"
#include "platform/ui/Button.h"
#include "ui/ISPageScrollView.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZViewController.h"

// Posted by the answer sheets with {"index": page}: every living exercise or analysis screen
// shows that page.
inline constexpr const char* KVNOpenExamIndexNotification = "OpenExamIndex";
inline constexpr const char* KVNOpenExamIndexKey = "index";

class KVNExamViewController : public LZViewController,
                              public ISPageScrollViewDataSource,
                              public ISPageScrollViewDelegate,
                              public KVNExamContainerViewDelegate {
    NS_OBJECT(KVNExamViewController, LZViewController)
public:
    static constexpr const char* kGuestFavouriteMessage = "当前为游客模式，请退出考试重新登录以使用更多功能";
    static constexpr double kFavouriteMessageDuration = 1.5;

    // Observes "OpenExamIndex" for the screen's whole life.
    KVNExamViewController();
    ~KVNExamViewController() override;

    // Registers the maker through which the catalogue and the question lists open this screen.
    static void registerScreenMaker();

    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const std::optional<std::string>& navTitle() const { return navTitle_; }
    void setNavTitle(std::optional<std::string> title) { navTitle_ = std::move(title); }
    bool isFav() const { return isFav_; }
    void setIsFav(bool fav) { isFav_ = fav; }
    const ns::Ref<ns::Array>& testDataArray() const { return testDataArray_; }
    void setTestDataArray(ns::Ref<ns::Array> pages) { testDataArray_ = std::move(pages); }
    const ns::Ref<ns::MutableArray>& answerIndexsArray() const { return answerIndexsArray_; }
    void setAnswerIndexsArray(ns::Ref<ns::MutableArray> marks) { answerIndexsArray_ = std::move(marks); }
    const ns::Ref<ns::MutableArray>& answersArray() const { return answersArray_; }
    void setAnswersArray(ns::Ref<ns::MutableArray> results) { answersArray_ = std::move(results); }
    std::uint64_t currentIndex() const { return currentIndex_; }
    std::uint64_t indexExam() const { return indexExam_; }
    void setIndexExam(std::uint64_t index) { indexExam_ = index; }
    bool isAnalyze() const { return isAnalyze_; }
    const ns::Ref<ISPageScrollView>& pageScrollView() const { return pageScrollView_; }
    const ns::Ref<ui::Button>& favButton() const { return favButton_; }
    const ns::Ref<ui::Button>& sheetButton() const { return sheetButton_; }
    // The page view kept for the page; nil when the scroll view keeps none.
    ns::Ref<KVNExamContainerView> pageView(std::int64_t page) const;
    bool isLoading() const { return requests_.isRunning(); }

    void viewDidLoad() override;
    void configViews();
    virtual void loadData();
    // Builds the pages and their results from the reply's questions (nil: no pages).
    void setupData(const ns::Ref<ns::Array>& questions);
    // Shows the first page and gives every page its empty mark.
    virtual void configData();
    void loadDataView();
    virtual void openSheetAction();
    void openAnswerSheetAction(const ns::Id& sender);
    void openAction(const ns::Ref<ns::Notification>& notification);
    virtual void favAction(const ns::Id& sender);
    void showIDAction(const ns::Id& sender);

    ns::Ref<ui::View> viewForScrollView(ISPageScrollView& scrollView, std::int64_t page) override;
    std::int64_t numberOfPagesForPageScrollView(ISPageScrollView& scrollView) override;
    void pageScrollViewDidShowPage(ISPageScrollView& scrollView, std::int64_t page) override;
    void didSelectedExamView(KVNExamContainerView& view, const ns::Ref<ns::Dictionary>& info) override;

protected:
    void setIsAnalyze(bool analyze) { isAnalyze_ = analyze; }
    // Whether showing a page pauses the audio of the page before it.
    void setPausesAudioOfLeftPage(bool pauses) { pausesAudioOfLeftPage_ = pauses; }
    KVNExamRequests& requests() { return requests_; }
    std::size_t pageCount() const { return testDataArray_ ? testDataArray_->count() : 0; }
    // GETs `path` with the parameters under a loading HUD that then shows the failure, if any;
    // `arrived` follows in every case while the screen lives.
    void requestPages(const ns::Ref<ns::Dictionary>& parameters, KVNExamRequests::Completion arrived);
    // Records the option (from 1) chosen on the page, before the screen moves on.
    virtual void recordAnswerOnPage(std::size_t page, KVNExamContainerView& view, std::int64_t option);
    void showPage(std::int64_t page);

private:
    void questionsDidArrive(const ns::Id& reply, const ns::Ref<ns::Error>& error);
    void favouriteDidArrive(const ns::Ref<LZProgressHUD>& hud, const std::string& id, const ns::Id& reply,
                            const ns::Ref<ns::Error>& error);
    // The "id" of the page shown; empty without one.
    std::string currentQuestionID() const;
    // Pressed on a favourite list and on the pages favourited during this visit.
    const char* favouriteImageName() const;
    void showFavouriteState();
    // Lets the kept pages load the stems they hold back.
    void releaseKeptStems();

    std::optional<std::string> path_;
    std::optional<std::string> navTitle_;
    bool isFav_ = false;
    // The questions favourited from this screen.
    std::set<std::string> favouritedIDs_;
    ns::Ref<ns::Array> testDataArray_;
    ns::Ref<ns::MutableArray> answerIndexsArray_;
    ns::Ref<ns::MutableArray> answersArray_;
    std::uint64_t currentIndex_ = 0;
    std::uint64_t indexExam_ = 0;
    bool isAnalyze_ = false;
    bool pausesAudioOfLeftPage_ = true;
    ns::Ref<ISPageScrollView> pageScrollView_;
    ns::Ref<ui::Button> favButton_;
    ns::Ref<ui::Button> sheetButton_;
    KVNExamRequests requests_;
};
