/*
 * Supplies this application's pull header and load-more footer to the generic wrapper. It also
 * relays the app-language notification to whichever of them is present. The observer is added in
 * the constructor and removed in the destructor.
 */
#include "ui/LZPRLMTableViewWrapper.h"

#include "platform/ns/NotificationCenter.h"
#include "ui/AppLanguageNotification.h"
#include "ui/LZLoadMoreFooterView.h"
#include "ui/LZPullRefreshHeaderView.h"

LZPRLMTableViewWrapper::LZPRLMTableViewWrapper(const ns::Ref<PRLMTableView>& tableView,
                                               std::optional<std::string> wrapperID)
    : PRLMTableViewWrapper(tableView, std::move(wrapperID)) {
    // The block holds only a weak reference, so the notification centre does not keep the wrapper
    // alive, and once the wrapper is gone the block does nothing.
    ns::Weak<LZPRLMTableViewWrapper> weakSelf(this);
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, LZAppLanguageDidChangeNotification, {}, [weakSelf](const ns::Ref<ns::Notification>&) {
            if (const ns::Ref<LZPRLMTableViewWrapper> self = weakSelf.lock()) self->appLanguageDidChange();
        });
}

LZPRLMTableViewWrapper::~LZPRLMTableViewWrapper() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

ns::Ref<PRLMHeaderView> LZPRLMTableViewWrapper::headerView() {
    return ns::make<LZPullRefreshHeaderView>();
}

ns::Ref<PRLMFooterView> LZPRLMTableViewWrapper::footerView() {
    return ns::make<LZLoadMoreFooterView>();
}

void LZPRLMTableViewWrapper::appLanguageDidChange() {
    // The cast yields nil for a header or footer of another class, and that view is skipped.
    if (const ns::Ref<LZPullRefreshHeaderView> header = ns::cast<LZPullRefreshHeaderView>(pullRefreshHeaderView()))
        header->appLanguageDidChange();
    if (const ns::Ref<LZLoadMoreFooterView> footer = ns::cast<LZLoadMoreFooterView>(loadMoreFooterView()))
        footer->appLanguageDidChange();
}
