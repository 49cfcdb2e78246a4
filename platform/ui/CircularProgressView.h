#pragma once

#include "platform/ui/View.h"

namespace ui {

// A round progress indicator: a disc of the track colour, over it a sector of the progress colour
// from twelve o'clock clockwise, the centre cut out to leave a ring. With the separating line on,
// the sector stands one point inside the disc and a thin line of the track colour runs along the
// inner edge of the ring.
class CircularProgressView : public View {
    NS_OBJECT_NAMED(CircularProgressView, "DACircularProgressView", View)
public:
    static constexpr double kDefaultThicknessRatio = 0.28;

    CircularProgressView();
    explicit CircularProgressView(const cg::Rect& frame);

    // Kept below 1: the sector never closes into a full circle.
    double progress() const { return progress_; }
    void setProgress(double progress);
    const ns::Ref<Color>& progressTintColor() const { return progressTint_; }
    void setProgressTintColor(ns::Ref<Color> color);
    const ns::Ref<Color>& trackTintColor() const { return trackTint_; }
    void setTrackTintColor(ns::Ref<Color> color);
    // Small discs cap both ends of the sector.
    bool roundedCorners() const { return roundedCorners_; }
    void setRoundedCorners(bool rounded);
    double thicknessRatio() const { return thicknessRatio_; }
    void setThicknessRatio(double ratio);
    bool showsSeparatorLine() const { return showsSeparatorLine_; }
    void setShowsSeparatorLine(bool shows);

    void drawRect(const cg::Rect& rect) override;

private:
    double progress_ = 0;
    ns::Ref<Color> progressTint_;
    ns::Ref<Color> trackTint_;
    bool roundedCorners_ = false;
    double thicknessRatio_ = kDefaultThicknessRatio;
    bool showsSeparatorLine_ = false;
};

}  // namespace ui
