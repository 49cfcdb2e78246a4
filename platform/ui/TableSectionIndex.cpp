/*
 * Lays the titles out as a centred column of equal lines and maps touch points to title indices.
 * Touch events and a pan recognizer both feed track, which marks the strip as tracking and calls
 * back only when the index differs from the last one picked. endTracking clears both; a new touch
 * or new titles also forget the last pick.
 */
#include "platform/ui/TableSectionIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/Text.h"

namespace ui {

TableSectionIndex::TableSectionIndex() : View(cg::rectZero) {
    setBackgroundColor(Color::clearColor());
    pan_ = ns::make<PanGestureRecognizer>();
    // The strip follows its own touches as well; the pan only keeps the drag from the table.
    pan_->setCancelsTouchesInView(false);
    // The recognizer the view owns holds this closure, so the closure captures the view weakly and
    // does not keep it alive.
    ns::Weak<TableSectionIndex> weak(this);
    pan_->addTarget({}, [weak](GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->handlePan(recognizer);
    });
    addGestureRecognizer(pan_);
}

void TableSectionIndex::setTitles(std::vector<std::string> titles) {
    if (titles == titles_) return;
    titles_ = std::move(titles);
    // Forgetting the last pick lets the next touch report its title even when the index is
    // unchanged.
    lastPicked_.reset();
    setNeedsDisplay();
}

void TableSectionIndex::setColors(ns::Ref<Color> text, ns::Ref<Color> background, ns::Ref<Color> tracking) {
    if (text == textColor_ && background == backgroundColor_ && tracking == trackingColor_) return;
    textColor_ = std::move(text);
    backgroundColor_ = std::move(background);
    trackingColor_ = std::move(tracking);
    setNeedsDisplay();
}

double TableSectionIndex::lineHeight() const {
    if (titles_.empty()) return 0;
    const double room = std::max(0.0, bounds().size.height - 2 * kVerticalMargin);
    // The height less 12 points of margin is shared by the titles, capped at 16: 300 high with 10
    // titles gives 16, and 100 high gives 8.8.
    return std::min(kMaximumLineHeight, room / static_cast<double>(titles_.size()));
}

cg::Rect TableSectionIndex::rectForTitleAtIndex(std::size_t index) const {
    if (index >= titles_.size()) return cg::rectZero;
    const double line = lineHeight();
    // The column is centred, so 300 high with 10 lines of 16 starts at 70, and index 2 is at 102.
    const double top = (bounds().size.height - line * static_cast<double>(titles_.size())) / 2;
    return {{0, top + line * static_cast<double>(index)}, {bounds().size.width, line}};
}

std::optional<std::size_t> TableSectionIndex::indexAtPoint(const cg::Point& point) const {
    const double line = lineHeight();
    // Catches an empty title list and a strip with no room.
    if (!(line > 0)) return std::nullopt;
    const double top = rectForTitleAtIndex(0).origin.y;
    const double slot = std::floor((point.y - top) / line);
    return static_cast<std::size_t>(std::clamp(slot, 0.0, static_cast<double>(titles_.size() - 1)));
}

void TableSectionIndex::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    // While tracking, the tracking colour replaces the background; a nil colour leaves the strip
    // unpainted.
    const ns::Ref<Color>& fill = tracking_ ? trackingColor_ : backgroundColor_;
    if (fill) {
        context->setFillColor(fill->cgColor());
        context->fillRect(bounds());
    }
    const cg::Color ink = textColor_ ? textColor_->cgColor() : tintColor()->cgColor();
    auto font = Font::boldSystemFontOfSize(kFontSize);
    TextStyle style;
    style.font = font.get();
    style.alignment = TextAlignment::Center;
    style.numberOfLines = 1;
    style.lineBreakMode = LineBreakMode::Clip;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const cg::Rect slot = rectForTitleAtIndex(i);
        const double height = sizeWithFont(titles_[i], *font).height;
        // Each title is measured and centred vertically in its slot, clipped rather than
        // truncated.
        drawText(titles_[i], {{0, cg::midY(slot) - height / 2}, {slot.size.width, height}}, style, ink, context.get());
    }
}

void TableSectionIndex::track(const cg::Point& point) {
    if (!tracking_) {
        tracking_ = true;
        setNeedsDisplay();
    }
    const auto index = indexAtPoint(point);
    // Touches and the pan can report the same point; only a change of index calls back, once for
    // each title reached.
    if (!index || index == lastPicked_) return;
    lastPicked_ = index;
    // The strip stays alive while the callback runs, even if the callback releases it.
    ns::Ref<TableSectionIndex> keep = ns::retained(this);
    if (picked_) picked_(*index);
}

void TableSectionIndex::endTracking() {
    lastPicked_.reset();
    if (!tracking_) return;
    tracking_ = false;
    setNeedsDisplay();
}

void TableSectionIndex::touchesBegan(const TouchSet& touches, Event*) {
    // A new touch forgets the last pick, so tapping the same title again reports it again.
    lastPicked_.reset();
    track(touches.front()->locationInView(this));
}

void TableSectionIndex::touchesMoved(const TouchSet& touches, Event*) {
    track(touches.front()->locationInView(this));
}

void TableSectionIndex::touchesEnded(const TouchSet&, Event*) {
    endTracking();
}

void TableSectionIndex::touchesCancelled(const TouchSet&, Event*) {
    endTracking();
}

void TableSectionIndex::handlePan(GestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        case GestureRecognizerState::Began:
        case GestureRecognizerState::Changed: track(recognizer.locationInView(this)); break;
        case GestureRecognizerState::Ended:
        case GestureRecognizerState::Cancelled:
        case GestureRecognizerState::Failed: endTracking(); break;
        // Other recognizer states change nothing.
        default: break;
    }
}

}  // namespace ui
