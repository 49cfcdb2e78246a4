/*
 * Setters for the four animatable shape properties. Each one ignores a value equal to the current
 * one and reports the old value through willChange before storing the new one. An unset path or
 * colour is reported, and read by key, as an empty path or a clear colour. setValueForKey picks
 * the property by both key and the value's variant type. A key it does not claim, or a value of
 * the wrong type, goes on to Layer.
 */
#include "platform/ca/ShapeLayer.h"

namespace ca {

void ShapeLayer::setPath(std::optional<cg::Path> path) {
    if (path == path_) return;
    // The old value must be reported before path_ changes, since willChange is handed that value.
    willChange("path", path_.value_or(cg::Path{}));
    path_ = std::move(path);
}

void ShapeLayer::setFillColor(std::optional<cg::Color> color) {
    if (color == fillColor_) return;
    willChange("fillColor", fillColor_.value_or(cg::Color::clear()));
    fillColor_ = color;
}

void ShapeLayer::setStrokeColor(std::optional<cg::Color> color) {
    if (color == strokeColor_) return;
    willChange("strokeColor", strokeColor_.value_or(cg::Color::clear()));
    strokeColor_ = color;
}

void ShapeLayer::setLineWidth(double width) {
    if (width == lineWidth_) return;
    willChange("lineWidth", lineWidth_);
    lineWidth_ = width;
}

AnimationValue ShapeLayer::valueForKey(const std::string& key) const {
    if (key == "path") return path_.value_or(cg::Path{});
    if (key == "fillColor") return fillColor_.value_or(cg::Color::clear());
    if (key == "strokeColor") return strokeColor_.value_or(cg::Color::clear());
    if (key == "lineWidth") return lineWidth_;
    return Layer::valueForKey(key);
}

void ShapeLayer::setValueForKey(const std::string& key, const AnimationValue& value) {
    // A path value under any other key, or a non-path value under "path", falls through to the
    // later tests and finally to Layer.
    if (auto* p = std::get_if<cg::Path>(&value); p && key == "path") return setPath(*p);
    if (auto* c = std::get_if<cg::Color>(&value)) {
        if (key == "fillColor") return setFillColor(*c);
        if (key == "strokeColor") return setStrokeColor(*c);
    }
    if (auto* d = std::get_if<double>(&value); d && key == "lineWidth") return setLineWidth(*d);
    Layer::setValueForKey(key, value);
}

}  // namespace ca
