#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {

// The strip of section index titles a table shows along its right edge: the titles one under the
// other, centred in the strip's height. A touch on a title, and a finger dragged along the strip,
// picks the title under it; the strip takes the drag itself, so the table does not scroll under it.
class TableSectionIndex final : public View {
    NS_OBJECT_NAMED(TableSectionIndex, "UITableViewIndex", View)
public:
    static constexpr double kWidth = 15;
    static constexpr double kFontSize = 11;
    // The tallest a title's line grows on a tall strip, and the room left above and below.
    static constexpr double kMaximumLineHeight = 16;
    static constexpr double kVerticalMargin = 6;

    // Called with the index of the title picked, once each time the finger reaches another one.
    using Picked = std::function<void(std::size_t index)>;

    TableSectionIndex();

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    void setPicked(Picked picked) { picked_ = std::move(picked); }
    // The titles' colour (the platform's tint when nil), the strip's background and its background
    // while a finger is on it.
    void setColors(ns::Ref<Color> text, ns::Ref<Color> background, ns::Ref<Color> tracking);
    bool isTracking() const { return tracking_; }

    // Where the title of that index is drawn, in the strip's coordinates.
    cg::Rect rectForTitleAtIndex(std::size_t index) const;
    // The title under a point of the strip: the nearest one for a point above or below them all.
    std::optional<std::size_t> indexAtPoint(const cg::Point& point) const;

    void drawRect(const cg::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    double lineHeight() const;
    void track(const cg::Point& point);
    void endTracking();
    void handlePan(GestureRecognizer& recognizer);

    std::vector<std::string> titles_;
    Picked picked_;
    ns::Ref<Color> textColor_;
    ns::Ref<Color> backgroundColor_;
    ns::Ref<Color> trackingColor_;
    ns::Ref<PanGestureRecognizer> pan_;
    bool tracking_ = false;
    std::optional<std::size_t> lastPicked_;
};

}  // namespace ui
