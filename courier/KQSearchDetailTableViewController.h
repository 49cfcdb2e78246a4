#pragma once

// The waybill number search: the user types a number (or the scan brings one), and the companies
// that may have issued it are listed as rows of their name and the number, ended by a row that
// lets the user pick the company by hand. A guess opens the waybill's route; the last row opens
// the company list with the number.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "ui/LZTableViewController.h"

// The last row's text, and its item's only member "name".
inline constexpr const char* KQPickCompanyByHandText = "点击选择快递公司";

class KQSearchDetailTableViewController final : public LZTableViewController, public ui::SearchBarDelegate {
    NS_OBJECT(KQSearchDetailTableViewController, LZTableViewController)
public:
    KQSearchDetailTableViewController();

    // The number as last typed or as handed over (before the view loads); nil until then.
    const std::optional<std::string>& searchWord() const { return searchWord_; }
    void setSearchWord(std::optional<std::string> word) { searchWord_ = std::move(word); }
    // The rows: {code: name} of each guess, then {"name": "点击选择快递公司"}; nil before the first
    // list is built.
    const ns::Ref<ns::MutableArray>& listArray() const { return listArray_; }
    const ns::Ref<ui::SearchBar>& searchBar() const { return searchBar_; }
    const ns::Ref<ui::ImageView>& barBgView() const { return barBgView_; }
    const ns::Ref<ui::Label>& emptyLabel() const { return emptyLabel_; }

    // The guesses for searchWord as {code: name} dictionaries, most likely first; nil for none.
    ns::Ref<ns::Array> getCompanysWithSearchWord() const;
    // The empty text shows exactly while there are no rows.
    void configEmpty();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarTextDidBeginEditing(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void buildList();

    std::optional<std::string> searchWord_;
    ns::Ref<ns::MutableArray> listArray_;
    ns::Ref<ui::SearchBar> searchBar_;
    ns::Ref<ui::ImageView> barBgView_;
    ns::Ref<ui::Label> emptyLabel_;
    bool appeared_ = false;
};
