#pragma once

// The express companies to pick a waybill's company from by hand ("选择快递公司"): the account
// store's groups under their letters with a section index, led by "常用公司", the companies picked
// before. A pick joins that group and opens the waybill's route for the company and the number
// carried over.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ns/Array.h"
#include "ui/LZTableViewController.h"

// The company's icon: plain http on the courier service's host, "static/express_icon/<code>.png"
// with the code in lower case.
std::string KQExpressCompanyIconURL(const std::string& companyCode);

class KQCompanyListTableViewController final : public LZTableViewController {
    NS_OBJECT(KQCompanyListTableViewController, LZTableViewController)
public:
    static constexpr double kSectionHeaderHeight = 24;

    // The waybill number, set by the opener ("" when none was typed).
    const std::string& mailNum() const { return mailNum_; }
    void setMailNum(std::string mailNum) { mailNum_ = std::move(mailNum); }
    // The store's own groups, not a copy.
    const ns::Ref<ns::MutableArray>& listArray() const { return listArray_; }
    // "*", then "#" while the picked companies lead, then the sixteen letters.
    const std::vector<std::string>& titleList() const { return titleList_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::int64_t numberOfSectionsInTableView(ui::TableView& tableView) override;
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, std::int64_t section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
    // "*" and "#" show the first section, each letter its own group.
    std::int64_t tableViewSectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title,
                                                      std::int64_t index) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void configTitles();
    ns::Ref<ns::Dictionary> companyAt(const ui::IndexPathRef& indexPath) const;

    std::string mailNum_;
    ns::Ref<ns::MutableArray> listArray_;
    std::vector<std::string> titleList_;
};
