#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/geometry/Geometry.h"

// Only the handle type: Cairo itself stays inside the drawing code.
typedef struct _cairo cairo_t;

namespace ca {

// A digest of everything that decides a node's pixels: positions, sizes, colours, the identity of
// the bitmaps it shows. Equal digests draw equal pixels.
class PaintDigest {
public:
    PaintDigest() = default;
    // Continues a digest (what the ancestors contribute to every node below them).
    explicit PaintDigest(std::uint64_t seed) : hash_(seed) {}
    PaintDigest& add(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return add(bits);
    }
    PaintDigest& add(std::uint64_t value) {
        hash_ = (hash_ ^ value) * 0x100000001B3ull;
        hash_ ^= hash_ >> 29;
        return *this;
    }
    PaintDigest& add(const void* pointer) {
        return add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
    }
    PaintDigest& add(bool value) { return add(static_cast<std::uint64_t>(value)); }
    // The transform from the node's space to the device's pixels.
    PaintDigest& add(cairo_t* cr);
    // Where a rectangle of the node's space lands in device pixels (the same for a scrolled clip).
    PaintDigest& addDeviceRect(cairo_t* cr, const cg::Rect& rect);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// What one frame drew, node by node in painting order, so that the next frame can tell which
// pixels may differ. The renderers report each node they paint while a measuring walk is under
// way; nodes that are new or gone, whose digest or extent changed, or that moved in the painting
// order against the others, give the damage.
class FrameDamage {
public:
    // The walk under way on this thread, if any.
    static FrameDamage* measuring();

    // Makes this the measuring walk for the scope.
    class Measuring {
    public:
        explicit Measuring(FrameDamage& damage);
        ~Measuring();
        Measuring(const Measuring&) = delete;
        Measuring& operator=(const Measuring&) = delete;

    private:
        FrameDamage* previous_;
    };

    // A node at `userRect` of the context's current user space. A node drawn with pixels from
    // outside its rectangle (a blurred shadow) says so: damage that touches it then covers all of it.
    void record(const void* key, cairo_t* cr, const cg::Rect& userRect, const PaintDigest& digest,
                bool spreads = false);
    // A node whose pixels cannot be told from its properties: it counts as changed every frame.
    void recordChanging(const void* key, cairo_t* cr, const cg::Rect& userRect);

    // What the ancestors of the nodes now reported do to them (clips, group opacity): the seed
    // of their digests.
    std::uint64_t inherited() const { return inherited_; }
    void setInherited(std::uint64_t seed) { inherited_ = seed; }

    // Ends a walk: the device rectangles (whole pixels, within `bounds`) that must be drawn again,
    // at most a few of them. The walk becomes the one the next is compared with.
    std::vector<cg::Rect> finish(const cg::Rect& bounds);
    // Forgets the last walk: everything counts as changed next time.
    void reset();

private:
    struct Node {
        cg::Rect rect;
        std::uint64_t digest = 0;
        std::size_t order = 0;
        bool spreads = false;
    };
    // The nodes of the current walk that were in the previous one and kept their order against
    // each other; the others moved.
    std::vector<bool> keptOrder() const;

    std::unordered_map<const void*, Node> previous_;
    std::unordered_map<const void*, Node> current_;
    std::vector<const void*> currentOrder_;
    std::uint64_t inherited_ = 0;
};

}  // namespace ca
