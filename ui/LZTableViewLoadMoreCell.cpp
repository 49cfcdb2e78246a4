/*
 * Sets the cell's label from its loading flag. Observing the app-language notification keeps that
 * text in the current language.
 */
#include "ui/LZTableViewLoadMoreCell.h"

#include "foundation/Localization.h"
#include "platform/ns/NotificationCenter.h"
#include "ui/AppLanguageNotification.h"

LZTableViewLoadMoreCell::LZTableViewLoadMoreCell(ui::TableViewCellStyle style,
                                                 std::optional<std::string> reuseIdentifier, const ns::Id& userInfo)
    : LZTableViewPromptCell(style, std::move(reuseIdentifier), userInfo) {
    // The block holds only a weak reference, so once the cell is gone it does nothing; the
    // destructor also removes the cell as an observer.
    ns::Weak<LZTableViewLoadMoreCell> weakSelf(this);
    ns::NotificationCenter::defaultCenter()->addObserver(this, LZAppLanguageDidChangeNotification, {},
                                                         [weakSelf](const ns::Ref<ns::Notification>&) {
                                                             if (const auto self = weakSelf.lock())
                                                                 self->appLanguageDidChange();
                                                         });
    // Fills the label with the not-loading text from the start.
    setLoading(false);
}

LZTableViewLoadMoreCell::~LZTableViewLoadMoreCell() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

// The flag is stored, so appLanguageDidChange can re-run this with the same value to localize the
// text again.
void LZTableViewLoadMoreCell::setLoading(bool loading) {
    loading_ = loading;
    textLabel()->setText(localizedStringNoComment(loading ? "加载中..." : "更多..."));
}
