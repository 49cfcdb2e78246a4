/*
 * Turns a catalogue or question-list row into an open exercise screen. rowFields reads the title,
 * type and level, and the two path builders shape an exercise path from them. pushExercise locks
 * the weakly held table, finds the navigation controller of its delegate and pushes the screen
 * made under the exam class name. attachExerciseOpenHandler picks the handler from the cell's
 * runtime class, so the sub-row cells, which derive from the question-list cell, get the
 * question-list handler too.
 */
#include "exam/KVNRowHandlers.h"

#include "exam/KVNCatalog.h"
#include "exam/KVNHomeTableViewCell.h"
#include "exam/KVNQuestionListTableViewCell.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ui/NavigationController.h"

namespace {

struct RowFields {
    std::optional<std::string> title;
    std::string type;
    std::string level;
};

RowFields rowFields(const ns::Ref<ns::Dictionary>& data) {
    // A missing type or level reads as empty text, while a missing title stays unset.
    return {lz_stringForKey(data, KVNCatalogRowTitleKey), lz_stringForKey(data, KVNCatalogRowTypeKey).value_or(""),
            lz_stringForKey(data, KVNCatalogRowSubTypeKey).value_or("")};
}

std::string withLevel(std::string path, const std::string& level) {
    // The level is appended unescaped: "q/12/exercise" with level "3" becomes
    // "q/12/exercise?q_tcf_level=3".
    if (!level.empty()) path += "?q_tcf_level=" + level;
    return path;
}

void pushExercise(const ns::Weak<ui::ExpandableTableView>& tableView, KVNScreenInputs inputs) {
    const ns::Ref<ui::ExpandableTableView> table = tableView.lock();
    // If the table, and with it its screen, is already gone, the tap does nothing.
    if (!table) return;
    // A delegate that is not a view controller, or that has no navigation controller, also leaves
    // the tap without effect.
    const ns::Ref<ui::ViewController> owner = ns::cast<ui::ViewController>(table->expandableDelegate());
    const ns::Ref<ui::NavigationController> navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    // The class is always set here, so every handler opens the exam screen whatever its inputs.
    inputs.className = KVNExamViewControllerClass;
    // If no maker is registered, makeScreen gives null and nothing is pushed.
    if (const ns::Ref<ui::ViewController> screen = makeScreen(inputs)) navigation->pushViewController(screen, true);
}

}  // namespace

std::string catalogExercisePath(const ns::Ref<ns::Dictionary>& data) {
    const RowFields fields = rowFields(data);
    // A row without a type gives "q//exercise".
    return withLevel("q/" + fields.type + "/exercise", fields.level);
}

KVNQuestionListExercise questionListExercise(const ns::Ref<ns::Dictionary>& data) {
    const RowFields fields = rowFields(data);
    // A type of "q/fav/x" gives the path "q/fav/x/" and sets isFav to true.
    return {withLevel(fields.type + "/", fields.level), fields.type.starts_with("q/fav")};
}

void openCatalogExercise(const ns::Weak<ui::ExpandableTableView>& tableView, const ns::Ref<ns::Dictionary>& data) {
    KVNScreenInputs inputs;
    inputs.path = catalogExercisePath(data);
    inputs.navTitle = rowFields(data).title;
    pushExercise(tableView, std::move(inputs));
}

void openQuestionListExercise(const ns::Weak<ui::ExpandableTableView>& tableView, const ns::Ref<ns::Dictionary>& data) {
    const KVNQuestionListExercise exercise = questionListExercise(data);
    KVNScreenInputs inputs;
    inputs.path = exercise.path;
    inputs.navTitle = rowFields(data).title;
    // For other lists, isFav stays unset rather than false, so the screen keeps its own default.
    if (exercise.isFav) inputs.isFav = true;
    pushExercise(tableView, std::move(inputs));
}

void attachExerciseOpenHandler(ui::ExpandableTableView& tableView, ui::TableViewCell& cell) {
    // The handlers capture only this weak reference.
    const ns::Weak<ui::ExpandableTableView> table(ns::retained(&tableView));
    if (auto* listCell = dynamic_cast<KVNQuestionListTableViewCell*>(&cell)) {
        listCell->setClickEditButtonHandler(
            [table](const ns::Ref<ns::Dictionary>& data) { openQuestionListExercise(table, data); });
    } else if (auto* catalogCell = dynamic_cast<KVNHomeTableViewCell*>(&cell)) {
        catalogCell->setClickEditButtonHandler(
            [table](const ns::Ref<ns::Dictionary>& data) { openCatalogExercise(table, data); });
    }
}
