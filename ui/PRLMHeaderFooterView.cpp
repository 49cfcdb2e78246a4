/*
 * The shared base of the pull header and the load-more footer. Its constructor builds the prompt
 * label and the spinner, and it keeps a weak link back to its wrapper.
 */
#include "ui/PRLMHeaderFooterView.h"

#include "platform/ui/Font.h"
#include "ui/PRLMTableViewWrapper.h"

// Clear and flexible in width, so the view follows the table's width.
PRLMHeaderFooterView::PRLMHeaderFooterView(const cg::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(ui::Color::clearColor());
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    // The label and the spinner are made here, so subclass constructors and layouts find both
    // already present.
    promptLabel_ = ns::make<ui::Label>();
    promptLabel_->setFont(ui::Font::boldSystemFontOfSize(13));
    promptLabel_->setTextColor(promptColor());
    promptLabel_->setBackgroundColor(ui::Color::clearColor());
    promptLabel_->setTextAlignment(ui::TextAlignment::Center);
    promptLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    addSubview(promptLabel_);
    activityIndicatorView_ = ns::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    addSubview(activityIndicatorView_);
}

ns::Ref<ui::Color> PRLMHeaderFooterView::promptColor() {
    // Each component is a value out of 255, so red is about 0.341.
    return ui::Color::colorWithRed(87 / 255.0, 108 / 255.0, 137 / 255.0, 1);
}

ns::Ref<PRLMTableViewWrapper> PRLMHeaderFooterView::owner() const {
    // Nil once the wrapper is gone, or when the object stored is not a PRLMTableViewWrapper.
    return ns::cast<PRLMTableViewWrapper>(owner_.lock());
}

void PRLMHeaderFooterView::setOwner(PRLMTableViewWrapper* owner) {
    // Held weakly, so the view never keeps its wrapper alive.
    owner_ = ns::Weak<ns::Object>(owner);
}
