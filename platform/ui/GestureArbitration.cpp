/*
 * Decides whether a gesture recognizer may begin. It may not while another enabled recognizer on
 * its view, an ancestor or a descendant is tracking a touch in the Began or Changed state, unless
 * either recognizer's delegate allows both at once. A scroll view's own pan must also find room to
 * scroll in the drag's main direction.
 */
#include "platform/ui/GestureArbitration.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

bool following(const GestureRecognizer& recognizer) {
    return recognizer.state() == GestureRecognizerState::Began || recognizer.state() == GestureRecognizerState::Changed;
}

bool simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
    // Only the first recognizer's delegate is asked, which is why `blocks` checks both orders.
    auto* delegate = dynamic_cast<GestureRecognizerDelegate*>(a.delegate().get());
    return delegate && delegate->gestureRecognizerShouldRecognizeSimultaneously(a, b);
}

bool blocks(GestureRecognizer& recognizer, GestureRecognizer& other) {
    return &other != &recognizer && other.isEnabled() && following(other) && !simultaneous(recognizer, other) &&
           !simultaneous(other, recognizer);
}

bool followedBelow(GestureRecognizer& recognizer, View& view) {
    for (const auto& other : view.gestureRecognizers()) {
        if (blocks(recognizer, *other)) return true;
    }
    const auto subviews = view.subviews();
    // Descends through every subview recursively.
    return std::any_of(subviews.begin(), subviews.end(),
                       [&](const ns::Ref<View>& subview) { return followedBelow(recognizer, *subview); });
}

// The recognizers that can share a touch with this one are those of its view, of the views
// around it and of the views inside it.
bool touchesFollowedByAnother(GestureRecognizer& recognizer) {
    auto view = recognizer.view();
    if (!view) return false;
    for (auto around = view->superview(); around; around = around->superview()) {
        for (const auto& other : around->gestureRecognizers()) {
            if (blocks(recognizer, *other)) return true;
        }
    }
    return followedBelow(recognizer, *view);
}

}  // namespace

bool scrollViewFollowsDrag(const ScrollView& scrollView, const cg::Point& translation) {
    const cg::Size content = scrollView.contentSize();
    const cg::Size size = scrollView.bounds().size;
    // A mostly horizontal drag needs scrollable width or horizontal bounce. Ties between the axes
    // count as vertical.
    if (std::fabs(translation.x) > std::fabs(translation.y)) {
        if (!(content.width > size.width || scrollView.alwaysBounceHorizontal())) return false;
        const double x = scrollView.contentOffset().x;
        // Dragging right needs the offset more than half a point above the minimum; with a minimum
        // of 0, an offset of 0.3 gives false, so a drag at the edge is left to other recognizers.
        if (translation.x > 0) return x > scrollView.minimumContentOffset().x + 0.5;
        return x < scrollView.maximumContentOffset().x - 0.5;
    }
    // A vertical drag is accepted whenever the content can scroll or bounce vertically, even at an
    // edge.
    return content.height > size.height || scrollView.alwaysBounceVertical();
}

bool gestureMayBegin(GestureRecognizer& recognizer) {
    if (touchesFollowedByAnother(recognizer)) return false;
    auto* scrollView = dynamic_cast<ScrollView*>(recognizer.view().get());
    // The edge test applies only to the scroll view's built-in pan; any other recognizer that is
    // not blocked may begin.
    if (scrollView && scrollView->panGestureRecognizer().get() == &recognizer) {
        return scrollViewFollowsDrag(*scrollView,
                                     static_cast<PanGestureRecognizer&>(recognizer).translationInView(nullptr));
    }
    return true;
}

}  // namespace ui
