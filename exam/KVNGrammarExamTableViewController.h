#pragma once

// The grammar question list: the questions of one exercise path, fetched once, shown as a head
// row with the first question's title and the position counter ("1/3"), then five empty rows.
// No screen of the application opens it; a caller sets the path and the title.

#include <cstdint>
#include <optional>
#include <string>

#include "exam/KVNExamRequests.h"
#include "platform/ns/Array.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZTableViewController.h"

class KVNGrammarExamTableViewController : public LZTableViewController {
    NS_OBJECT(KVNGrammarExamTableViewController, LZTableViewController)
public:
    static constexpr std::int64_t kRowCount = 6;
    // How long the HUD stays after the reply, whatever it brought.
    static constexpr double kHUDHideDelay = 1.5;

    KVNGrammarExamTableViewController() = default;

    // Both set by the creator before the view loads.
    const std::optional<std::string>& path() const { return path_; }
    void setPath(std::optional<std::string> path) { path_ = std::move(path); }
    const std::optional<std::string>& navTitle() const { return navTitle_; }
    void setNavTitle(std::optional<std::string> title) { navTitle_ = std::move(title); }
    // The reply's questions; nil until a reply brings them.
    const ns::Ref<ns::Array>& testDataArray() const { return testDataArray_; }
    std::uint64_t currentIndex() const { return currentIndex_; }
    bool isLoading() const { return requests_.isRunning(); }

    void viewDidLoad() override;
    void loadData();
    void configData();

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void questionsDidArrive(LZProgressHUD& hud, const ns::Id& reply, const ns::Ref<ns::Error>& error);

    std::optional<std::string> path_;
    std::optional<std::string> navTitle_;
    ns::Ref<ns::Array> testDataArray_;
    std::uint64_t currentIndex_ = 0;
    KVNExamRequests requests_;
};
