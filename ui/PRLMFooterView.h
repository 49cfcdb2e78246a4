#pragma once

// The plain load-more footer: "更多..." while idle, "加载中..." with a spinner while loading; a
// tap on it loads more.

#include "ui/PRLMHeaderFooterView.h"

class PRLMFooterView : public PRLMHeaderFooterView {
    NS_OBJECT(PRLMFooterView, PRLMHeaderFooterView)
public:
    explicit PRLMFooterView(const cg::Rect& frame = cg::rectZero);

    virtual double footerHeight() const { return 51; }
    std::optional<std::string> localizedPromptText() const override;
    void setPrlmState(PRLMState state) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;
};
