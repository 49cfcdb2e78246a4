/*
 * Keeps an ordered list of segments and a selected index that is either NoSegment (-1) or a valid
 * position; every insert and removal shifts that index so it keeps naming the same segment.
 * Segments share the bounds in equal widths, which both hit-testing and drawing rely on. A touch
 * ending on an enabled segment changes the selection and sends value-changed; a momentary control
 * clears the selection again straight away.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/Touch.h"

namespace ui {

SegmentedControl::SegmentedControl() {
    setOpaque(false);
}

// Each title becomes an enabled segment with no image, and the control is then sized to fit them.
SegmentedControl::SegmentedControl(const std::vector<std::string>& titles) : SegmentedControl() {
    for (auto& title : titles) segments_.push_back({title, {}, true});
    sizeToFit();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, std::size_t index, bool) {
    // An index past the end appends, so inserting at 99 into three segments puts the new one at 3.
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{title, {}, true});
    // The selection moves up when the new segment lands at or before it: with 2 selected,
    // inserting at 1 or 2 makes it 3. NoSegment (-1) is below every index, so it stays.
    if (selected_ >= static_cast<std::int64_t>(index)) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(const ns::Ref<Image>& image, std::size_t index, bool) {
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{std::nullopt, image, true});
    if (selected_ >= static_cast<std::int64_t>(index)) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(std::size_t index, bool) {
    if (index >= segments_.size()) return;
    segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing the selected segment clears the selection; removing one before it shifts it down,
    // so with 3 selected, removing 1 leaves 2.
    if (selected_ == static_cast<std::int64_t>(index)) {
        selected_ = NoSegment;
    } else if (selected_ > static_cast<std::int64_t>(index)) {
        --selected_;
    }
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = NoSegment;
    setNeedsDisplay();
}

std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].title : std::nullopt;
}

void SegmentedControl::setTitle(const std::string& title, std::size_t index) {
    if (index < segments_.size()) segments_[index].title = title;
    setNeedsDisplay();
}

ns::Ref<Image> SegmentedControl::imageForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].image : ns::Ref<Image>();
}

void SegmentedControl::setImage(const ns::Ref<Image>& image, std::size_t index) {
    if (index < segments_.size()) segments_[index].image = image;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() && segments_[index].enabled;
}

void SegmentedControl::setEnabled(bool enabled, std::size_t index) {
    if (index < segments_.size()) segments_[index].enabled = enabled;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(std::int64_t index) {
    // NoSegment is accepted and clears the selection; anything below it or past the last segment
    // is ignored.
    if (index < NoSegment || index >= static_cast<std::int64_t>(segments_.size())) return;
    selected_ = index;
    setNeedsDisplay();
}

std::int64_t SegmentedControl::segmentAtPoint(const cg::Point& point) const {
    if (segments_.empty() || !cg::contains(bounds(), point)) return NoSegment;
    double width = bounds().size.width / static_cast<double>(segments_.size());
    // With equal cells, the index is the offset from the left edge divided by one width; for a
    // 300-wide control of three segments, x 150 gives 1.
    auto index = static_cast<std::int64_t>((point.x - bounds().origin.x) / width);
    // A point on the right edge divides to the segment count itself, so it is pulled back to the
    // last segment.
    return std::min(index, static_cast<std::int64_t>(segments_.size()) - 1);
}

void SegmentedControl::endTrackingWithTouch(Touch* touch, Event*) {
    if (!touch) return;
    auto index = segmentAtPoint(touch->locationInView(this));
    // Touches ending outside the control or on a disabled segment change nothing and send no
    // event.
    if (index == NoSegment || !segments_[static_cast<std::size_t>(index)].enabled) return;
    // Tapping the selected segment again sends nothing, unless the control is momentary; a
    // momentary control reports every tap.
    if (index == selected_ && !momentary_) return;
    selected_ = momentary_ ? NoSegment : index;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

cg::Size SegmentedControl::sizeThatFits(const cg::Size&) const {
    double widest = 0;
    auto font = Font::systemFontOfSize(13);
    for (auto& segment : segments_) {
        double w = segment.title ? sizeWithFont(*segment.title, *font).width
                                 : (segment.image ? segment.image->size().width : 0);
        // Each segment is measured in the 13-point font used to draw it, by its title if it has
        // one, else by its image, plus 20 points of padding.
        widest = std::max(widest, w + 20);
    }
    // Every cell gets the widest segment's width, so segments 30 and 50 wide give 2 × 70 = 140 by
    // 29.
    return {widest * static_cast<double>(segments_.size()), 29};
}

void SegmentedControl::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context || segments_.empty()) return;
    const auto& b = bounds();
    auto tint = tintColor()->cgColor();
    double width = b.size.width / static_cast<double>(segments_.size());
    auto font = Font::systemFontOfSize(13);
    context->setStrokeColor(tint);
    context->setLineWidth(1);
    // Insetting by half a point keeps the one-point outline inside the bounds.
    context->strokeRect(cg::inset(b, 0.5, 0.5));
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        cg::Rect cell{{b.origin.x + width * static_cast<double>(i), b.origin.y}, {width, b.size.height}};
        bool selected = static_cast<std::int64_t>(i) == selected_;
        // The selected cell is filled with the tint and its title is drawn in white; other titles
        // are drawn in the tint.
        if (selected) {
            context->setFillColor(tint);
            context->fillRect(cell);
        }
        if (const auto& title = segments_[i].title) {
            double h = font->lineHeight();
            // A box one line high is placed at half the leftover height, which centres the single
            // line vertically; text too wide is truncated at the tail.
            drawText(*title, {{cell.origin.x, cell.origin.y + (cell.size.height - h) / 2}, {cell.size.width, h}},
                     TextStyle{font.get(), LineBreakMode::TailTruncation, TextAlignment::Center, 1},
                     selected ? cg::Color::white(1) : tint);
        } else if (const auto& image = segments_[i].image) {
            auto size = image->size();
            // Images are centred at their own size and not scaled to the cell.
            image->drawInRect({{cg::midX(cell) - size.width / 2, cg::midY(cell) - size.height / 2}, size});
        }
    }
}

}  // namespace ui
