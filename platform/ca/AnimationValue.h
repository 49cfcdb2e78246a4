#pragma once

#include <variant>

#include "platform/ca/Transform3D.h"
#include "platform/cg/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/cg/Image.h"
#include "platform/cg/Path.h"

namespace ca {

// A value an animation can carry: numbers, geometry, transforms, colours, images and paths.
// Empty means "not given".
using AnimationValue = std::variant<std::monostate, double, cg::Point, cg::Size, cg::Rect, Transform3D, cg::Color,
                                    ns::Ref<cg::Image>, cg::Path>;

// The value a fraction t of the way from `from` to `to`. Images, and paths whose elements differ,
// switch at the end; values of different kinds give `to`.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double t);
// from + by, for additive animations of numbers and geometry; `from` otherwise.
AnimationValue add(const AnimationValue& from, const AnimationValue& by);
// to - by for numbers, points and sizes; empty for other kinds.
AnimationValue subtract(const AnimationValue& to, const AnimationValue& by);

}  // namespace ca
