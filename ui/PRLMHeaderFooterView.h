#pragma once

// What the pull header and the load-more footer share: a prompt for the current state, a spinner
// and a weak link to the wrapper that drives them.

#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "ui/PRLMState.h"

class PRLMTableViewWrapper;

class PRLMHeaderFooterView : public ui::Control {
    NS_OBJECT(PRLMHeaderFooterView, ui::Control)
public:
    explicit PRLMHeaderFooterView(const cg::Rect& frame);

    ns::Ref<PRLMTableViewWrapper> owner() const;
    void setOwner(PRLMTableViewWrapper* owner);

    PRLMState prlmState() const { return prlmState_; }
    virtual void setPrlmState(PRLMState state) { prlmState_ = state; }
    // The prompt of the current state; nil here.
    virtual std::optional<std::string> localizedPromptText() const { return std::nullopt; }

    const ns::Ref<ui::Label>& promptLabel() const { return promptLabel_; }
    // Skinned footers show the prompt elsewhere and let the label go.
    void setPromptLabel(ns::Ref<ui::Label> label) { promptLabel_ = std::move(label); }
    const ns::Ref<ui::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }

    // The prompt's resting colour: red 87, green 108, blue 137.
    static ns::Ref<ui::Color> promptColor();

private:
    ns::Weak<ns::Object> owner_;
    PRLMState prlmState_ = PRLMStateNormal;
    ns::Ref<ui::Label> promptLabel_;
    ns::Ref<ui::ActivityIndicatorView> activityIndicatorView_;
};
