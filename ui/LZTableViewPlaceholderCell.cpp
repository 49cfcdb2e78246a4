/*
 * Shows one of three states chosen by setLoading. They sit over a separator image that
 * layoutSubviews sizes to the label's fitted height plus 15 points above and below.
 */
#include "ui/LZTableViewPlaceholderCell.h"

#include "foundation/Localization.h"
#include "ui/CommentSeparatorImage.h"

LZTableViewPlaceholderCell::LZTableViewPlaceholderCell(ui::TableViewCellStyle style,
                                                       std::optional<std::string> reuseIdentifier,
                                                       const ns::Id& userInfo)
    : LZTableViewPromptCell(style, std::move(reuseIdentifier), userInfo) {
    separatorImageView_ = makeCommentSeparatorImageView();
    insertSubviewAtIndex(separatorImageView_, 0);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void LZTableViewPlaceholderCell::setLoading(bool loading, bool hasData) {
    // With data the cell goes blank, with empty text and a hidden separator, whatever the loading
    // flag says.
    if (hasData) {
        textLabel()->setText(std::string());
        separatorImageView_->setHidden(true);
        return;
    }
    separatorImageView_->setHidden(false);
    if (loading) {
        textLabel()->setText(localizedStringNoComment("加载中..."));
    } else {
        // A prompt set by the screen wins over the default localized text; an empty prompt string
        // still counts as set.
        textLabel()->setText(noDataPrompt_ ? *noDataPrompt_ : localizedStringNoComment("暂无数据..."));
    }
}

void LZTableViewPlaceholderCell::layoutSubviews() {
    LZTableViewPromptCell::layoutSubviews();
    const double width = bounds().size.width;
    // Fits the label to its current text first, so the separator follows its height. A
    // 15-point-high text gives a label at y 15 and a 45-point separator.
    textLabel()->sizeToFit();
    const double textHeight = textLabel()->frame().size.height;
    textLabel()->setFrame({{0, 15}, {width, textHeight}});
    separatorImageView_->setFrame({{0, 0}, {width, textHeight + 30}});
}
