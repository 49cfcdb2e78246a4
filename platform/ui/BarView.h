#pragma once

#include <map>
#include <utility>

#include "platform/cg/UIImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace ui {

enum class BarStyle { Default = 0, Black = 1 };
enum class BarPosition { Any = 0, Bottom = 1, Top = 2, TopAttached = 3 };
enum class BarMetrics { Default = 0, LandscapePhone = 1 };

// What the navigation bar and the toolbar share: their height, style, translucency, tint and
// background images by position and metrics, and the background drawn from them.
class BarView : public View {
public:
    static constexpr double kHeight = 44;

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) {
        barStyle_ = style;
        setNeedsDisplay();
    }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) {
        translucent_ = translucent;
        setNeedsDisplay();
    }
    const ns::Ref<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(ns::Ref<Color> color) {
        barTintColor_ = std::move(color);
        setNeedsDisplay();
    }
    void setBackgroundImage(const ns::Ref<Image>& image, BarPosition position, BarMetrics metrics);

    cg::Size sizeThatFits(const cg::Size& size) const override { return {size.width, kHeight}; }

protected:
    explicit BarView(const cg::Rect& frame) : View(frame) {}

    ns::Ref<Image> backgroundImageAt(BarPosition position, BarMetrics metrics) const;
    // A grey of the given white, which translucent bars let a little through.
    cg::Color untintedFill(double white) const { return cg::Color::white(white, translucent_ ? 0.9 : 1); }
    // The background image for any position in `rect`, or else the tint (or `fill`) with a hairline
    // at `hairlineY`.
    void drawBackground(const cg::Color& fill, const cg::Rect& rect, double hairlineY);

private:
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    ns::Ref<Color> barTintColor_;
    std::map<std::pair<int, int>, ns::Ref<Image>> backgrounds_;
};

}  // namespace ui
