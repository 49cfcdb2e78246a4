/*
 * Builds an answer-sheet view: a stretched sheet background in an image view of its bounds, with
 * one empty-looking button per complete group of five entries in `answerIndexsArray_`. Each button
 * is tagged with its group number and added to that image view.
 */
#include "exam/KVNAnswerSheetIndexView.h"

#include "platform/ui/Button.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

NS_REGISTER_CLASS(KVNAnswerSheetIndexView);

KVNAnswerSheetIndexView::KVNAnswerSheetIndexView(const cg::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clearColor());
    backView_ = ns::make<ui::ImageView>(bounds());
    // When the skin has no such image, the image view is left without one.
    if (auto background = skinImageNamed("bg_sheet.png")) backView_->setImage(stretchableImageByCenter(*background));
    // Integer division drops an incomplete group: 12 entries give 2 groups.
    const std::size_t groups = answerIndexsArray_->count() / kGroupSize;
    for (std::size_t group = 0; group < groups; ++group) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(skinImageNamed("ico_sheet_empty.png"), ui::ControlStateNormal);
        button->setTag(static_cast<std::int64_t>(group));
        backView_->addSubview(button);
    }
}
