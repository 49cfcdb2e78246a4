#pragma once

#include <cstdint>
#include <vector>

#include "platform/cg/Color.h"
#include "platform/cg/Gradient.h"
#include "platform/cg/Image.h"
#include "platform/cg/Path.h"
#include "platform/geometry/Geometry.h"
#include "platform/ns/Object.h"

// Cairo stays an implementation detail of the drawing code: includers see only the handle types.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace cg {

enum class BlendMode {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    SoftLight,
    HardLight,
    Difference,
    Exclusion,
    Hue,
    Saturation,
    Color,
    Luminosity,
    Clear,
    Copy,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    XOR,
    PlusLighter,
};

enum class InterpolationQuality { Default, None, Low, Medium, High };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// A drawing destination over a 32-bit bitmap: ARGB32 premultiplied (native-endian 0xAARRGGBB),
// or opaque with the alpha byte ignored.
//
// User space follows the platform: a bitmap context starts with its origin at the bottom left and y
// up (the CTM is the identity); an image context starts at the top left with y down, scaled by its
// scale. ctm() always maps user space to that y-up pixel space.
class Context : public ns::Object {
    NS_OBJECT_NAMED(Context, "CGContext", ns::Object)
public:
    // Empty when the size is outside the pixel budget.
    static ns::Ref<Context> createBitmap(int pixelWidth, int pixelHeight, bool opaque = false);
    // Pixels are the size times the scale, rounded up; user space is in points with y down.
    static ns::Ref<Context> createImageContext(Size size, bool opaque, double scale);
    // Whether createImageContext accepts the size and scale (it can still run out of memory).
    static bool imageContextFits(Size size, double scale);

    Context(cairo_surface_t* surface, int width, int height, bool opaque, double scale, bool topDown);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isOpaque() const { return opaque_; }
    double scale() const { return scale_; }
    std::size_t bytesPerRow() const;
    // The live pixels (flushed); rows top to bottom.
    const std::uint32_t* data() const;
    std::uint32_t pixelAt(int x, int y) const { return data()[static_cast<std::size_t>(y) * bytesPerRow() / 4 + x]; }
    // A copy of the pixels as an image; an opaque context gives an opaque image.
    ns::Ref<Image> makeImage() const;

    void saveGState();
    void restoreGState();

    AffineTransform ctm() const;
    void concatCTM(const AffineTransform& t);
    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double radians);

    void beginPath();
    void addPath(const Path& path);
    void addRect(const Rect& rect);
    void moveTo(Point p);
    void lineTo(Point p);
    void closePath();
    bool isPathEmpty() const;

    // Intersects the clip with the current path (consumed) or a rectangle.
    void clip(bool evenOdd = false);
    void clipToRect(const Rect& rect);
    void clipToPath(const Path& path, bool evenOdd = false);
    // The clip's bounds in user space.
    Rect clipBoundingBox() const;

    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    const Color& fillColor() const { return states_.back().fill; }
    void setAlpha(double alpha);
    double alpha() const { return states_.back().alpha; }
    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const { return states_.back().blend; }
    // Off, edges of fills and strokes fall on whole pixels: no in-between levels.
    void setShouldAntialias(bool antialias);
    void setInterpolationQuality(InterpolationQuality quality);
    InterpolationQuality interpolationQuality() const { return states_.back().quality; }
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setLineDash(double phase, const std::vector<double>& lengths);

    // Fill and stroke consume the current path.
    void fillPath(bool evenOdd = false);
    void strokePath();
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void clearRect(const Rect& rect);
    void fillEllipseInRect(const Rect& rect);

    // Paints only between the two ends (the lines through them at right angles, or the two circles),
    // within the clip.
    void drawLinearGradient(const Gradient& gradient, Point start, Point end);
    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius);

    // Draws the whole image into the rectangle, upright when y points up (its first row at maxY).
    void drawImage(const Rect& rect, const Image& image);
    // Draws a pixel rectangle of the image, mapped by partToUser from the part's own pixel space
    // (0...width, 0...height, first row at 0) into user space. Edges repeat the part's own pixels,
    // so neighbouring parts never bleed in when stretched.
    void drawImagePart(const Image& image, const Rect& pixelRect, const AffineTransform& partToUser);

    // For the text engine and the layer renderer of the platform.
    cairo_t* cairo() const { return cr_; }

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
        BlendMode blend = BlendMode::Normal;
        InterpolationQuality quality = InterpolationQuality::Default;
    };

    void setSource(const Color& color);
    void paintWithOperator(bool stroke, bool evenOdd);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_;
    int height_;
    bool opaque_;
    double scale_;
    std::vector<State> states_{State{}};
};

}  // namespace cg
