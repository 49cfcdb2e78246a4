#pragma once

#include "platform/geometry/Geometry.h"

namespace ui {

class GestureRecognizer;
class ScrollView;

// Which of the recognizers watching one touch gets a drag, as on the phone. Recognizers see a
// touch's moves from the touched view outwards, so the nearest one that can follow a drag begins
// first; a gesture cannot then begin on touches that another continuous gesture (a pan) is
// already following, unless a delegate of either lets the two run together. A scroll view's own
// pan begins only for a drag the scroll view can follow, leaving the others to the recognizers
// further out (a drawer's pan over a table or a page view).

// Whether the recognizer may leave Possible now; it fails otherwise.
bool gestureMayBegin(GestureRecognizer& recognizer);

// Whether a drag that has moved by `translation` is one the scroll view scrolls along: up and
// down when its content is taller (or it always bounces vertically); sideways when its content
// is wider and it is not at the edge the drag pulls away from (past a paging view's first page, a
// right swipe is not its own).
bool scrollViewFollowsDrag(const ScrollView& scrollView, const cg::Point& translation);

}  // namespace ui
