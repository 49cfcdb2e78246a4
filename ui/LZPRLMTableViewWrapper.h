#pragma once

// The wrapper every list screen uses: the skinned header and footer, and language changes passed
// on to them.

#include "ui/PRLMTableViewWrapper.h"

class LZPRLMTableViewWrapper : public PRLMTableViewWrapper {
    NS_OBJECT(LZPRLMTableViewWrapper, PRLMTableViewWrapper)
public:
    explicit LZPRLMTableViewWrapper(const ns::Ref<PRLMTableView>& tableView,
                                    std::optional<std::string> wrapperID = std::nullopt);
    ~LZPRLMTableViewWrapper() override;

    ns::Ref<PRLMHeaderView> headerView() override;
    ns::Ref<PRLMFooterView> footerView() override;
    void appLanguageDidChange();
};
