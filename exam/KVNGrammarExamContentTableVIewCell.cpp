/*
 * Lays out one option row: the check icon at a fixed left inset and the label to its right.
 * Heights are measured from the text at a width derived from the screen, so the table's row height
 * and the label's frame agree. The constructor places the views against the cell's initial size;
 * `setContent` then resizes the label to the measured text.
 */
#include "exam/KVNGrammarExamContentTableVIewCell.h"

#include "exam/KVNExamSizes.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// The label's height before any content is set, centred in the cell.
constexpr double kLabelHeight = 40;

ns::Ref<ui::Font> optionFont() {
    return ui::Font::systemFontOfSize(examSize(14));
}

// The option's width: the screen less the icon's inset, the gaps and a right margin.
double textWidth() {
    // For example, a 320-point screen with normal sizes gives 320 − 20 − 25 − 15 = 260. A
    // 375-point screen with larger sizes gives 375 − 22 − 28 − 15 = 310, since floor(11.5) = 11
    // and floor(28.75) = 28.
    return ui::Application::sharedApplication()->screenSize().width - 2 * examSize(10) - examSize(25) - 15;
}

double contentTextHeight(const std::string& text) {
    // The width is fixed from `textWidth`, and the height is what the text needs when wrapped at
    // word boundaries.
    return ui::sizeWithFont(text, *optionFont(), {textWidth(), 1000}, ui::LineBreakMode::WordWrap).height;
}

}  // namespace

KVNGrammarExamContentTableVIewCell::KVNGrammarExamContentTableVIewCell(ui::TableViewCellStyle style,
                                                                       std::optional<std::string> reuseIdentifier,
                                                                       const ns::Id& userInfo)
    : LZTableViewCell(style, std::move(reuseIdentifier), userInfo) {
    setBackgroundColor(ui::Color::clearColor());
    contentImageView_ = ns::make<ui::ImageView>(skinImageNamed("ico_check_listening_unselect.png"));
    setLeft(*contentImageView_, examSize(25));
    setCenterY(*contentImageView_, height(*this) / 2);
    contentView()->addSubview(contentImageView_);
    contentLabel_ = ns::make<ui::Label>();
    contentLabel_->setTextColor(skinColorForKey("KVNMainContentTextColor"));
    contentLabel_->setFont(optionFont());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    const double gap = examSize(10);
    contentLabel_->setFrame({{right(*contentImageView_) + gap, (height(*this) - kLabelHeight) / 2},
                             {width(*this) - right(*contentImageView_) - 2 * gap, kLabelHeight}});
    contentView()->addSubview(contentLabel_);
}

double KVNGrammarExamContentTableVIewCell::heightOfGrammarExamContentTableVIewCell(
    const std::optional<std::string>& content) {
    // A missing option gets the fixed row height rather than a measured one.
    if (!content) return kEmptyHeight;
    // The label's top sits one gap down in `setContent`, so the row adds a gap above and below.
    // Text 34 high with normal sizes gives 34 + 20 = 54.
    return contentTextHeight(*content) + 2 * examSize(10);
}

void KVNGrammarExamContentTableVIewCell::setContent(std::optional<std::string> content) {
    content_ = std::move(content);
    contentLabel_->setText(content_);
    const double gap = examSize(10);
    // The label takes the same width and height the row height was measured with; no content
    // measures as an empty string.
    contentLabel_->setFrame(
        {{right(*contentImageView_) + gap, gap}, {textWidth(), contentTextHeight(content_.value_or(""))}});
}

void KVNGrammarExamContentTableVIewCell::setIsSelected(bool selected) {
    isSelected_ = selected;
    contentImageView_->setImage(
        skinImageNamed(selected ? "ico_check_listening_select.png" : "ico_check_listening_unselect.png"));
    // Resized after the image swap so the icon's frame follows the new image's size.
    contentImageView_->sizeToFit();
}
