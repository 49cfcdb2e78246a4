/*
 * Tracks the device rectangle and digest of every painted node, keyed by pointer, and compares
 * them with the previous frame to produce damage rectangles. A Measuring scope installs a
 * FrameDamage as the thread's current walk and resets its current state. Renderers then call
 * record or recordChanging for each node in painting order. finish compares the two maps, merges
 * touching rectangles and swaps current into previous for the next frame. PaintDigest hashes
 * transforms and device rectangles into the values those records carry.
 */
#include "platform/ca/FrameDamage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ca {

namespace {

// The walk installed by the innermost live Measuring on this thread; each Measuring saves the
// outer walk and restores it on exit, so scopes nest.
thread_local FrameDamage* measuringWalk = nullptr;

// Beyond this many separate rectangles one rectangle around them all is cheaper to draw.
constexpr std::size_t kMostRectangles = 6;

// Maps all four corners because a rotation or skew can put any of them at an extreme.
cg::Rect deviceRect(cairo_t* cr, const cg::Rect& rect) {
    double xs[4] = {rect.origin.x, rect.origin.x + rect.size.width, rect.origin.x, rect.origin.x + rect.size.width};
    double ys[4] = {rect.origin.y, rect.origin.y, rect.origin.y + rect.size.height, rect.origin.y + rect.size.height};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    // Antialiased edges touch the pixel around them.
    x0 = std::floor(x0) - 1;
    y0 = std::floor(y0) - 1;
    // Both sides are padded by a pixel before the size is measured; for example, device x from 2.3
    // to 5.6 gives origin 1 and width 7 - 1 = 6.
    return cg::makeRect(x0, y0, std::ceil(x1) + 1 - x0, std::ceil(y1) + 1 - y0);
}

// Sharing an edge counts: two such rectangles are drawn as well as one.
bool touches(const cg::Rect& a, const cg::Rect& b) {
    return a.origin.x <= b.origin.x + b.size.width && b.origin.x <= a.origin.x + a.size.width &&
           a.origin.y <= b.origin.y + b.size.height && b.origin.y <= a.origin.y + a.size.height;
}

// Adds a rectangle to a set of disjoint ones, merging whatever it touches.
void addTo(std::vector<cg::Rect>& rects, cg::Rect rect) {
    // Repeats after each merge because the grown rectangle may now touch ones it missed before;
    // every merge removes one rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects.begin(); it != rects.end(); ++it) {
            if (touches(*it, rect)) {
                rect = cg::unionRect(*it, rect);
                rects.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects.push_back(rect);
}

}  // namespace

PaintDigest& PaintDigest::addDeviceRect(cairo_t* cr, const cg::Rect& rect) {
    const cg::Rect device = deviceRect(cr, rect);
    return add(device.origin.x).add(device.origin.y).add(device.size.width).add(device.size.height);
}

PaintDigest& PaintDigest::add(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return add(m.xx).add(m.yx).add(m.xy).add(m.yy).add(m.x0).add(m.y0);
}

FrameDamage* FrameDamage::measuring() {
    return measuringWalk;
}

FrameDamage::Measuring::Measuring(FrameDamage& damage) : previous_(measuringWalk) {
    measuringWalk = &damage;
    // Clears only the current walk; previous_ stays as the frame to compare with, and its size
    // sets the reservation.
    damage.current_.clear();
    damage.current_.reserve(damage.previous_.size());
    damage.currentOrder_.clear();
    damage.inherited_ = 0;
}

FrameDamage::Measuring::~Measuring() {
    measuringWalk = previous_;
}

void FrameDamage::record(const void* key, cairo_t* cr, const cg::Rect& userRect, const PaintDigest& digest,
                         bool spreads) {
    // try_emplace keeps the first Node for a repeated key, including its order, so a second report
    // changes only its digest and rectangle.
    auto [it, added] =
        current_.try_emplace(key, Node{deviceRect(cr, userRect), digest.value(), currentOrder_.size(), spreads});
    if (added) {
        currentOrder_.push_back(key);
    } else {
        // Painted twice in one frame: it never counts as unchanged.
        it->second.digest = 0;
        it->second.rect = cg::unionRect(it->second.rect, deviceRect(cr, userRect));
    }
}

void FrameDamage::recordChanging(const void* key, cairo_t* cr, const cg::Rect& userRect) {
    record(key, cr, userRect, PaintDigest(0), false);
    // record has already inserted or merged the key, so operator[] finds the existing node.
    // Zeroing the digest also covers a first report, because finish always treats a zero digest as
    // changed.
    current_[key].digest = 0;
}

std::vector<bool> FrameDamage::keptOrder() const {
    // The longest run of nodes whose previous orders increase in the current order keeps its
    // order; every other node moved against at least one of it.
    std::vector<std::size_t> indices;
    std::vector<std::size_t> previousOrders;
    for (std::size_t i = 0; i < currentOrder_.size(); ++i) {
        auto before = previous_.find(currentOrder_[i]);
        if (before == previous_.end()) continue;
        indices.push_back(i);
        previousOrders.push_back(before->second.order);
    }
    std::vector<std::size_t> tails;  // positions in previousOrders ending the best run of each length
    std::vector<std::size_t> parent(previousOrders.size(), SIZE_MAX);
    // Longest increasing run in O(n log n): tails[len-1] holds the index whose previous order is
    // smallest among runs of that length, and parent links each index to its predecessor. For
    // example, previous orders 0, 2, 1, 3 leave tails [0, 2, 3], which traces back to orders 0, 1,
    // 3, so only the node with order 2 counts as moved.
    for (std::size_t k = 0; k < previousOrders.size(); ++k) {
        auto at = std::lower_bound(tails.begin(), tails.end(), previousOrders[k],
                                   [&](std::size_t t, std::size_t value) { return previousOrders[t] < value; });
        if (at != tails.begin()) parent[k] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(k);
        } else {
            *at = k;
        }
    }
    std::vector<bool> kept(currentOrder_.size(), false);
    // Follows parent links back from the end of the longest run, where SIZE_MAX marks the run's
    // start; if tails is empty, every node stays unkept.
    for (std::size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = parent[k]) kept[indices[k]] = true;
    return kept;
}

std::vector<cg::Rect> FrameDamage::finish(const cg::Rect& bounds) {
    std::vector<cg::Rect> damaged;
    // Clips to the bounds before merging, so rectangles outside the output never enlarge the
    // damage.
    auto add = [&](const cg::Rect& rect) {
        const cg::Rect clipped = cg::intersection(rect, bounds);
        if (!cg::isEmpty(clipped)) addTo(damaged, clipped);
    };
    const std::vector<bool> kept = keptOrder();
    for (std::size_t i = 0; i < currentOrder_.size(); ++i) {
        const Node& node = current_[currentOrder_[i]];
        auto before = previous_.find(currentOrder_[i]);
        if (before == previous_.end()) {
            add(node.rect);
        } else if (!kept[i] || node.digest == 0 || before->second.digest != node.digest ||
                   !(before->second.rect == node.rect)) {
            // A node present in both frames damages both where it is now and where it was, so its
            // old pixels are redrawn too. Any of these triggers it: a moved order, a zero digest,
            // a new digest or a new rectangle.
            add(node.rect);
            add(before->second.rect);
        }
    }
    // Nodes that are gone since the previous frame damage their old rectangle.
    for (const auto& [key, node] : previous_) {
        if (!current_.count(key)) add(node.rect);
    }
    // A blurred shadow drawn in part would be blurred against nothing at the cut.
    for (const auto& [key, node] : current_) {
        if (!node.spreads) continue;
        // Only the rectangles damaged so far are checked; a spreading node that is partly covered
        // is added whole, and that addition may merge with other rectangles.
        for (const auto& rect : damaged) {
            if (touches(rect, node.rect) && !cg::contains(rect, node.rect)) {
                add(node.rect);
                break;
            }
        }
    }
    // Seven or more rectangles are replaced by one rectangle that bounds them all.
    if (damaged.size() > kMostRectangles) {
        cg::Rect all = damaged.front();
        for (const auto& rect : damaged) all = cg::unionRect(all, rect);
        damaged = {all};
    }
    // The swap leaves the old previous map in current_, which is then cleared.
    previous_.swap(current_);
    current_.clear();
    currentOrder_.clear();
    return damaged;
}

// With previous_ empty, every node in the next finish counts as new and damages its rectangle.
void FrameDamage::reset() {
    previous_.clear();
    current_.clear();
    currentOrder_.clear();
}

}  // namespace ca
