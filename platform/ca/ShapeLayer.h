/*
 * A layer holding a path and how it is filled and stroked. Path, fill colour, stroke colour and
 * line width are key-value properties that report changes through willChange. Line cap, line join
 * and the even-odd flag are stored directly.
 */
#pragma once

#include <optional>

#include "platform/ca/Layer.h"
#include "platform/cg/Path.h"

namespace ca {

// A layer that fills and strokes a path in its own coordinates.
class ShapeLayer : public Layer {
    NS_OBJECT_NAMED(ShapeLayer, "CAShapeLayer", Layer)
public:
    ShapeLayer() = default;

    const std::optional<cg::Path>& path() const { return path_; }
    void setPath(std::optional<cg::Path> path);
    // Black by default; none fills nothing.
    const std::optional<cg::Color>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<cg::Color> color);
    // None by default.
    const std::optional<cg::Color>& strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<cg::Color> color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    cg::LineCap lineCap() const { return lineCap_; }
    // A plain store: unlike the four properties above, a cap, join or fill-rule change is not
    // reported through willChange.
    void setLineCap(cg::LineCap cap) { lineCap_ = cap; }
    cg::LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(cg::LineJoin join) { lineJoin_ = join; }
    bool evenOddFill() const { return evenOdd_; }
    void setEvenOddFill(bool evenOdd) { evenOdd_ = evenOdd; }

    AnimationValue valueForKey(const std::string& key) const override;
    void setValueForKey(const std::string& key, const AnimationValue& value) override;

private:
    // Unset by default; valueForKey reads it as an empty path.
    std::optional<cg::Path> path_;
    // Unlike the stroke colour, this starts set, so a new layer fills in black unless the colour
    // is cleared to none.
    std::optional<cg::Color> fillColor_ = cg::Color::black();
    std::optional<cg::Color> strokeColor_;
    // In the layer's own coordinates.
    double lineWidth_ = 1;
    cg::LineCap lineCap_ = cg::LineCap::Butt;
    cg::LineJoin lineJoin_ = cg::LineJoin::Miter;
    bool evenOdd_ = false;
};

}  // namespace ca
