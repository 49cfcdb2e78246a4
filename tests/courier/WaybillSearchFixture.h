#pragma once

// The waybill search's screens on the sample service with the sample account signed in: the
// screen on top of the opener's navigation stack, the texts of a search list's rows, and the
// account's query history.

#include <string>
#include <vector>

#include "courier/KQSearchTableViewCell.h"
#include "foundation/ArrayTypeCast.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountManager.h"
#include "tests/courier/OrderScreenFixture.h"

namespace waybilltest {

inline ns::Ref<KQSearchTableViewCell> searchCell(ui::TableView& table, std::int64_t row, std::int64_t section = 0) {
    table.layoutIfNeeded();
    auto cell =
        ns::cast<KQSearchTableViewCell>(table.cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, section)));
    if (cell) cell->layoutIfNeeded();
    return cell;
}

// The texts of the section's rows in view.
inline std::vector<std::string> rowTexts(ui::TableView& table, std::int64_t section = 0) {
    std::vector<std::string> texts;
    for (std::int64_t row = 0; row < table.numberOfRowsInSection(section); ++row) {
        auto cell = searchCell(table, row, section);
        texts.push_back(cell ? cell->textLabel()->text().value_or("") : "(not in view)");
    }
    return texts;
}

// The "mail_num" of each record of the account's history, oldest first.
inline std::vector<std::string> historyNumbers() {
    std::vector<std::string> numbers;
    if (auto history = KQAccountManager::sharedManager()->getQueryHistory()) {
        for (std::size_t i = 0; i < history->count(); ++i)
            numbers.push_back(lz_stringForKey(lz_dictAtIndex(history, i), "mail_num").value_or("(none)"));
    }
    return numbers;
}

inline bool navigationBarShown(const ui::NavigationController& navigation) {
    return static_cast<bool>(navigation.navigationBar()->superview());
}

template <class Screen>
ns::Ref<Screen> topScreen(const ui::NavigationController& navigation) {
    return ns::cast<Screen>(navigation.topViewController());
}

}  // namespace waybilltest

class WaybillSearchFixture : public OrderScreenFixture {
protected:
    template <class Screen>
    ns::Ref<Screen> topScreen() const {
        return waybilltest::topScreen<Screen>(*navigation_);
    }
    bool navigationBarShown() const { return waybilltest::navigationBarShown(*navigation_); }
};
