/*
 * Builds the row cell of the question lists. The constructor adds the expand arrow, a title label
 * and an edit button to the content view. setData keeps the row dictionary and fits the title to
 * its text. The button's touch-up runs doTest, which hands the kept row to whatever handler the
 * table set. layoutSubviews chains arrow, title and button from left to right, so the button's
 * place depends on the title width that setData fitted.
 */
#include "exam/KVNQuestionListTableViewCell.h"

#include "exam/KVNCatalog.h"
#include "exam/KVNExamLabel.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNExpandArrow.h"
#include "foundation/DictionaryTypeCast.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

KVNQuestionListTableViewCell::KVNQuestionListTableViewCell(ui::TableViewCellStyle style,
                                                           std::optional<std::string> reuseIdentifier)
    : ui::ExpandableTableViewCell(style, std::move(reuseIdentifier)) {
    const ns::Ref<ui::View>& content = contentView();
    arrowImageView_ = ns::make<ui::ImageView>(skinImageNamed("btn_expand_list_normal.png"));
    arrowImageView_->sizeToFit();
    content->addSubview(arrowImageView_);
    nameLabel_ = makeExamLabel(ui::Color::blackColor(), examSize(17));
    content->addSubview(nameLabel_);
    editButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    editButton_->setImage(skinImageNamed("btn_write_list_normal.png"), ui::ControlStateNormal);
    editButton_->setImage(skinImageNamed("btn_write_list_active.png"), ui::ControlStateHighlighted);
    editButton_->sizeToFit();
    editButton_->setImageEdgeInsets({0, 0, 0, kEditImageRightInset});
    // The width is widened after sizeToFit, so the 60 is added to the image's own size: a 30-wide
    // image gives a 90-wide button.
    setWidth(*editButton_, width(*editButton_) + kEditButtonExtraWidth);
    editButton_->addTarget(ns::retained(this), &KVNQuestionListTableViewCell::doTest, ui::ControlEventTouchUpInside,
                           "doTest:");
    content->addSubview(editButton_);
}

void KVNQuestionListTableViewCell::setData(const ns::Ref<ns::Dictionary>& data) {
    data_ = data;
    nameLabel_->setText(lz_stringForKey(data, KVNCatalogRowTitleKey));
    // The title is fitted to its text so that layout can put the edit button right after the
    // visible title.
    nameLabel_->sizeToFit();
    // The button's place depends on the new title width, so layout must run again.
    setNeedsLayout();
}

void KVNQuestionListTableViewCell::doTest(const ns::Id&) {
    // With no handler set, the tap does nothing. Before any setData, the handler receives whatever
    // data_ holds.
    if (clickEditBlock_) clickEditBlock_(data_);
}

void KVNQuestionListTableViewCell::accessoryViewAnimation() {
    // Turns the arrow when the row folds or unfolds. The sub-row cell hides this arrow.
    turnExpandArrow(*this, arrowImageView_);
}

void KVNQuestionListTableViewCell::layoutSubviews() {
    ui::ExpandableTableViewCell::layoutSubviews();
    setLeft(*arrowImageView_, examSize(2));
    setTop(*arrowImageView_, examSize(6));
    setTop(*nameLabel_, examSize(19));
    setLeft(*nameLabel_, right(*arrowImageView_) + examSize(2));
    setLeft(*editButton_, right(*nameLabel_) + examSize(6));
    setTop(*editButton_, top(*arrowImageView_) + examSize(2));
}
