#pragma once

// The modal view's button. In the flat look it carries hairlines along its four edges; the
// dialog's layout decides which of them show.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

class CHCustomSeperatorButton final : public ui::Button {
    NS_OBJECT(CHCustomSeperatorButton, ui::Button)
public:
    // A custom-type button, with its four lines in the flat look.
    CHCustomSeperatorButton();

    const ns::Ref<ui::ImageView>& leftSep() const { return leftSep_; }
    const ns::Ref<ui::ImageView>& topSep() const { return topSep_; }
    const ns::Ref<ui::ImageView>& bottomSep() const { return bottomSep_; }
    const ns::Ref<ui::ImageView>& rightSep() const { return rightSep_; }

    void layoutSubviews() override;

private:
    ns::Ref<ui::ImageView> leftSep_;
    ns::Ref<ui::ImageView> topSep_;
    ns::Ref<ui::ImageView> bottomSep_;
    ns::Ref<ui::ImageView> rightSep_;
};
