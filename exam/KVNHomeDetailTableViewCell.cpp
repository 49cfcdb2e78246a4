/*
 * Reuses the section cell's whole layout on a tinted background with the expand arrow hidden, then
 * shifts the title and the edit sign.
 */
#include "exam/KVNHomeDetailTableViewCell.h"

#include "exam/KVNExamSizes.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KVNHomeDetailTableViewCell::KVNHomeDetailTableViewCell(ui::TableViewCellStyle style,
                                                       std::optional<std::string> reuseIdentifier)
    : KVNHomeTableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(skinColorForKey("TableViewCellSelectedBackgroundGradientColorTop"));
    arrowImageView()->setHidden(true);
}

void KVNHomeDetailTableViewCell::layoutSubviews() {
    KVNHomeTableViewCell::layoutSubviews();
    // The title starts at examSize(20), the same left edge the base layout gives the progress bar;
    // the edit sign and its button are placed again after it, because the base layout put them
    // against the title's old position.
    setTop(*nameLabel(), 19);
    setLeft(*nameLabel(), examSize(20));
    for (ui::View* view : {static_cast<ui::View*>(editView().get()), static_cast<ui::View*>(editButton().get())}) {
        setLeft(*view, right(*nameLabel()) + 4);
        setTop(*view, top(*arrowImageView()) + 2);
    }
}
