#pragma once

// Answered pages shown again for study: the exercise screen in analysis mode, handed its pages,
// marks and results by a report instead of loading them. Each page shows the choice made and the
// analysis under it; the answer sheet opens in analysis mode; a page's explanation video plays
// full screen in a new player each time.

#include <cstdint>
#include <optional>
#include <string>

#include "exam/KVNExamViewController.h"
#include "exam/KVNMoviePlayerViewController.h"

class KVNExamAnalyzeViewController : public KVNExamViewController {
    NS_OBJECT(KVNExamAnalyzeViewController, KVNExamViewController)
public:
    ~KVNExamAnalyzeViewController() override;

    // Whether the pages are those of a practice set, whose answer sheet then opens.
    bool isAllTest() const { return isAllTest_; }
    void setIsAllTest(bool allTest) { isAllTest_ = allTest; }
    // What the practice-set answer sheet is handed: the exam, the set's reply and its section answers.
    std::uint64_t basicType() const { return basicType_; }
    void setBasicType(std::uint64_t type) { basicType_ = type; }
    const ns::Ref<ns::Dictionary>& realData() const { return realData_; }
    void setRealData(ns::Ref<ns::Dictionary> data) { realData_ = std::move(data); }
    const ns::Ref<ns::MutableDictionary>& realAnswerDict() const { return realAnswerDict_; }
    void setRealAnswerDict(ns::Ref<ns::MutableDictionary> answers) { realAnswerDict_ = std::move(answers); }
    const std::optional<std::string>& url() const { return url_; }
    // The player of `url`, made on first use and kept until the next video.
    ns::Ref<KVNMoviePlayerViewController> moviePlayerViewController();

    void viewDidLoad() override;
    // Merges each page with its mark and shows the first page on the next turn of the main queue.
    void loadData() override;
    void openSheetAction() override;
    void openMVPlayer(const ns::Ref<ns::Notification>& notification);
    void playClick(const ns::Id& sender);

private:
    void addNotification();
    void dropPlayer();

    bool isAllTest_ = false;
    std::uint64_t basicType_ = 0;
    ns::Ref<ns::Dictionary> realData_;
    ns::Ref<ns::MutableDictionary> realAnswerDict_;
    std::optional<std::string> url_;
    ns::Ref<KVNMoviePlayerViewController> moviePlayerViewController_;
};
