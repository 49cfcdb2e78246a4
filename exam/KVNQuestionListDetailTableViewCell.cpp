/*
 * Adapts the question-list row cell to sub-rows: the base cell builds the arrow, title and edit
 * button, and this cell tints the ground, hides the arrow and then moves the title to a fixed
 * indent after the base layout has run.
 */
#include "exam/KVNQuestionListDetailTableViewCell.h"

#include "exam/KVNExamSizes.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KVNQuestionListDetailTableViewCell::KVNQuestionListDetailTableViewCell(ui::TableViewCellStyle style,
                                                                       std::optional<std::string> reuseIdentifier)
    : KVNQuestionListTableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(skinColorForKey("TableViewCellSelectedBackgroundGradientColorTop"));
    arrowImageView()->setHidden(true);
}

void KVNQuestionListDetailTableViewCell::layoutSubviews() {
    // The base layout runs first; the lines below only override where the title sits and then
    // re-place the edit button, which follows the title.
    KVNQuestionListTableViewCell::layoutSubviews();
    setTop(*nameLabel(), examSize(19));
    setLeft(*nameLabel(), examSize(48));
    // Placed again because it hangs off the title's right edge, and the title has just moved.
    setLeft(*editButton(), right(*nameLabel()) + examSize(6));
    setTop(*editButton(), top(*arrowImageView()) + examSize(2));
}
