/*
 * Declares a control holding an ordered list of segments, each with a title or image and an
 * enabled flag, plus one selected index. Segment positions are unsigned sizes, while the selection
 * is signed so that NoSegment can mean nothing is selected.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/cg/UIImage.h"
#include "platform/ui/Control.h"

namespace ui {

// A row of segments of which one is selected; a tap on another segment selects it and sends
// value-changed. Subclasses may draw the segments themselves.
class SegmentedControl : public Control {
    NS_OBJECT_NAMED(SegmentedControl, "UISegmentedControl", Control)
public:
    // Selection value for no segment: a new control holds it, as does one whose selected segment
    // was removed and a momentary control after a tap.
    static constexpr std::int64_t NoSegment = -1;

    SegmentedControl();
    explicit SegmentedControl(const std::vector<std::string>& titles);

    std::size_t numberOfSegments() const { return segments_.size(); }
    void insertSegmentWithTitle(const std::string& title, std::size_t index, bool animated = false);
    void insertSegmentWithImage(const ns::Ref<Image>& image, std::size_t index, bool animated = false);
    void removeSegmentAtIndex(std::size_t index, bool animated = false);
    void removeAllSegments();
    std::optional<std::string> titleForSegmentAtIndex(std::size_t index) const;
    void setTitle(const std::string& title, std::size_t index);
    ns::Ref<Image> imageForSegmentAtIndex(std::size_t index) const;
    void setImage(const ns::Ref<Image>& image, std::size_t index);
    bool isEnabledForSegmentAtIndex(std::size_t index) const;
    void setEnabled(bool enabled, std::size_t index);
    using Control::setEnabled;
    std::int64_t selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(std::int64_t index);
    bool isMomentary() const { return momentary_; }
    // Only later taps are affected; a current selection stays until the next tap.
    void setMomentary(bool momentary) { momentary_ = momentary; }
    // The segment under a point of the control.
    std::int64_t segmentAtPoint(const cg::Point& point) const;

    void endTrackingWithTouch(Touch* touch, Event* event) override;
    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

private:
    // A segment made by insertSegmentWithImage has no title, and one made from a title has no
    // image.
    struct Segment {
        std::optional<std::string> title;
        ns::Ref<Image> image;
        bool enabled = true;
    };
    std::vector<Segment> segments_;
    std::int64_t selected_ = NoSegment;
    bool momentary_ = false;
};

}  // namespace ui
