#pragma once

// The handlers the catalogue and question-list tables attach to their cells' edit buttons: each
// turns a row's data into an exercise path and pushes the exercise screen on the navigation
// controller of the table's delegate. The handlers hold the table weakly: the table keeps its
// cells, and a strong hold from a cell's handler would keep the table and its screen forever.

#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ui/ExpandableTableView.h"

// Run by the table before it shows a cell: catalogue cells get the catalogue handler,
// question-list cells the question-list handler, other cells keep theirs.
void attachExerciseOpenHandler(ui::ExpandableTableView& tableView, ui::TableViewCell& cell);

// "q/<type>/exercise", with "?q_tcf_level=<level>" for a TCF level.
std::string catalogExercisePath(const ns::Ref<ns::Dictionary>& data);

struct KVNQuestionListExercise {
    // "<type>/", with "?q_tcf_level=<level>" for a TCF level.
    std::string path;
    // Rows of the favourite lists, whose type begins with "q/fav".
    bool isFav = false;
};
KVNQuestionListExercise questionListExercise(const ns::Ref<ns::Dictionary>& data);

void openCatalogExercise(const ns::Weak<ui::ExpandableTableView>& tableView, const ns::Ref<ns::Dictionary>& data);
void openQuestionListExercise(const ns::Weak<ui::ExpandableTableView>& tableView, const ns::Ref<ns::Dictionary>& data);
