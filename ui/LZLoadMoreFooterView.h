#pragma once

// The application's load-more footer: the prompt is the title of an inset button in skin colours.
// The button takes no touches, so a tap still reaches the footer and loads more.

#include "platform/ui/Button.h"
#include "ui/PRLMFooterView.h"

class LZLoadMoreFooterView : public PRLMFooterView {
    NS_OBJECT(LZLoadMoreFooterView, PRLMFooterView)
public:
    explicit LZLoadMoreFooterView(const cg::Rect& frame = cg::rectZero);

    const ns::Ref<ui::Button>& loadMoreButton() const { return loadMoreButton_; }
    void reloadUIElements();
    void appLanguageDidChange();

    void setPrlmState(PRLMState state) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

private:
    ns::Ref<ui::Button> loadMoreButton_;
};
