#pragma once

// The pull-to-refresh of the courier lists: the skinned wrapper on the screen's table, the screen
// its delegate, pulling on, and the table clear and without separators.

#include "platform/ui/Color.h"
#include "ui/LZPRLMTableViewWrapper.h"
#include "ui/LZTableViewController.h"

template <class Screen>
ns::Ref<LZPRLMTableViewWrapper> attachCourierPullRefresh(Screen& screen) {
    auto wrapper = ns::make<LZPRLMTableViewWrapper>(screen.tableView());
    wrapper->setDelegate(ns::Ref<Screen>(ns::retained(&screen)));
    wrapper->setEnablePullRefresh(true);
    wrapper->initialize();
    screen.tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    screen.tableView()->setBackgroundColor(ui::Color::clearColor());
    return wrapper;
}
