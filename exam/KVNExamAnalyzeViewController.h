#pragma once

// Answered pages shown again for study: the exercise screen in analysis mode, handed its pages,
// marks and results by a report instead of loading them. Each page shows the choice made and the
// analysis under it; the answer sheet opens in analysis mode; a page's explanation video plays
// full screen in a new player each time.

#include <optional>
#include <string>

#include "exam/KVNExamViewController.h"
#include "exam/KVNMoviePlayerViewController.h"

class KVNExamAnalyzeViewController : public KVNExamViewController {
    NS_OBJECT(KVNExamAnalyzeViewController, KVNExamViewController)
public:
    ~KVNExamAnalyzeViewController() override;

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

    std::optional<std::string> url_;
    ns::Ref<KVNMoviePlayerViewController> moviePlayerViewController_;
};
