#include "exam/KVNRowHandlers.h"

#include "exam/KVNCatalog.h"
#include "exam/KVNHomeTableViewCell.h"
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
    return {lz_stringForKey(data, KVNCatalogRowTitleKey), lz_stringForKey(data, KVNCatalogRowTypeKey).value_or(""),
            lz_stringForKey(data, KVNCatalogRowSubTypeKey).value_or("")};
}

std::string withLevel(std::string path, const std::string& level) {
    if (!level.empty()) path += "?q_tcf_level=" + level;
    return path;
}

// By name, as the question-list cells belong to the list screens' own code.
bool isKindOfClassNamed(const ns::Object& object, std::string_view className) {
    for (const ns::ClassInfo* info = &object.objectClass(); info; info = info->superclass()) {
        if (info->name() == className) return true;
    }
    return false;
}

void pushExercise(const ns::Weak<ui::ExpandableTableView>& tableView, KVNScreenInputs inputs) {
    const ns::Ref<ui::ExpandableTableView> table = tableView.lock();
    if (!table) return;
    const ns::Ref<ui::ViewController> owner = ns::cast<ui::ViewController>(table->expandableDelegate());
    const ns::Ref<ui::NavigationController> navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    inputs.className = KVNExamViewControllerClass;
    if (const ns::Ref<ui::ViewController> screen = makeScreen(inputs)) navigation->pushViewController(screen, true);
}

}  // namespace

std::string catalogExercisePath(const ns::Ref<ns::Dictionary>& data) {
    const RowFields fields = rowFields(data);
    return withLevel("q/" + fields.type + "/exercise", fields.level);
}

KVNQuestionListExercise questionListExercise(const ns::Ref<ns::Dictionary>& data) {
    const RowFields fields = rowFields(data);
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
    if (exercise.isFav) inputs.isFav = true;
    pushExercise(tableView, std::move(inputs));
}

void attachExerciseOpenHandler(ui::ExpandableTableView& tableView, ui::TableViewCell& cell) {
    auto* rowCell = dynamic_cast<KVNHomeTableViewCell*>(&cell);
    if (!rowCell) return;
    const ns::Weak<ui::ExpandableTableView> table(ns::retained(&tableView));
    if (isKindOfClassNamed(cell, KVNQuestionListTableViewCellClass) ||
        isKindOfClassNamed(cell, KVNQuestionListDetailTableViewCellClass)) {
        rowCell->setClickEditButtonHandler(
            [table](const ns::Ref<ns::Dictionary>& data) { openQuestionListExercise(table, data); });
        return;
    }
    rowCell->setClickEditButtonHandler(
        [table](const ns::Ref<ns::Dictionary>& data) { openCatalogExercise(table, data); });
}
