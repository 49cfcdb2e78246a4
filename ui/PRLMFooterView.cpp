/*
 * The load-more footer puts its text, spinner and highlight on top of the shared header and footer
 * base. Each state change restarts or stops the spinner, stores the state in the base, and then
 * rewrites the prompt from that state.
 */
#include "ui/PRLMFooterView.h"

#include "foundation/Localization.h"

PRLMFooterView::PRLMFooterView(const cg::Rect& frame) : PRLMHeaderFooterView(frame) {
    // The state starts as Normal, so the first prompt is "更多...".
    promptLabel()->setText(localizedPromptText());
}

std::optional<std::string> PRLMFooterView::localizedPromptText() const {
    // Loading is the only state with its own text; every other state, NoMore included, shows
    // "更多...".
    return localizedStringNoComment(prlmState() == PRLMStateLoading ? "加载中..." : "更多...");
}

void PRLMFooterView::setPrlmState(PRLMState state) {
    if (state == PRLMStateLoading) {
        activityIndicatorView()->startAnimating();
    } else {
        activityIndicatorView()->stopAnimating();
    }
    // The state is stored before the prompt is rebuilt, because localizedPromptText reads it.
    PRLMHeaderFooterView::setPrlmState(state);
    // The label can be nil once a skinned footer has let it go.
    if (promptLabel()) promptLabel()->setText(localizedPromptText());
}

void PRLMFooterView::setHighlighted(bool highlighted) {
    PRLMHeaderFooterView::setHighlighted(highlighted);
    // A highlighted footer gets a blue fill with white text; un-highlighting returns it to the
    // clear fill and the resting prompt colour.
    setBackgroundColor(highlighted ? ui::Color::colorWithRed(0.02, 0.549, 0.961, 1) : ui::Color::clearColor());
    if (promptLabel()) promptLabel()->setTextColor(highlighted ? ui::Color::whiteColor() : promptColor());
}

void PRLMFooterView::layoutSubviews() {
    const double width = bounds().size.width;
    if (promptLabel()) promptLabel()->setFrame({{0, 15}, {width, 20}});
    // The spinner sits 50 points from the right edge, with no null check because the base always
    // makes one. For example, a width of 320 puts it at x 270.
    activityIndicatorView()->setFrame({{width - 50, 15}, {20, 20}});
}
