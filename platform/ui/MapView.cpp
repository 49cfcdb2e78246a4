/*
 * Keeps annotations in insertion order. views_ maps each annotation's address to its view and
 * doubles as the membership test, so an annotation is on the map at most once. Adding asks the
 * delegate for a view, falls back to a pin and adds the view as a subview. Removing detaches the
 * view and pools it by reuse identifier for dequeuing. Both constructors create the user-location
 * annotation, which setShowsUserLocation adds or removes.
 */
#include "platform/ui/MapView.h"

#include <algorithm>

namespace ui {

MapView::MapView() {
    setUp();
}

MapView::MapView(const cg::Rect& frame) : View(frame) {
    setUp();
}

void MapView::setUp() {
    userLocation_ = ns::make<UserLocation>();
}

void MapView::setShowsUserLocation(bool shows) {
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    if (shows) {
        addAnnotation(userLocation_);
    } else {
        removeAnnotation(userLocation_.get());
    }
}

void MapView::addAnnotation(const ns::Ref<MapAnnotation>& annotation) {
    // A null annotation, or one already on the map, is ignored.
    if (!annotation || views_.count(annotation.get())) return;
    auto keep = ns::retained(this);
    annotations_.push_back(annotation);
    ns::Ref<AnnotationView> view;
    if (auto delegate = mapDelegate_.lock()) view = delegate->mapViewViewForAnnotation(*this, annotation);
    if (!view) {
        auto pin = ns::make<PinAnnotationView>(annotation, std::nullopt);
        // The fallback pin has no reuse identifier, so removing it later does not pool it.
        pin->setPinColor(ns::cast<UserLocation>(annotation) ? PinAnnotationColor::Purple : PinAnnotationColor::Red);
        view = pin;
    }
    views_[annotation.get()] = view;
    addSubview(view);
}

void MapView::removeAnnotation(const MapAnnotation* annotation) {
    auto found = views_.find(annotation);
    if (found == views_.end()) return;
    auto view = found->second;
    views_.erase(found);
    // Removal matches by pointer identity, the same key views_ uses.
    std::erase_if(annotations_, [annotation](const ns::Ref<MapAnnotation>& a) { return a.get() == annotation; });
    view->removeFromSuperview();
    // A view without an identifier is dropped; one with an identifier is pooled for dequeuing.
    if (view->reuseIdentifier()) reusable_[*view->reuseIdentifier()].push_back(view);
}

ns::Ref<AnnotationView> MapView::viewForAnnotation(const MapAnnotation* annotation) const {
    auto found = views_.find(annotation);
    return found == views_.end() ? ns::Ref<AnnotationView>() : found->second;
}

ns::Ref<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    auto found = reusable_.find(identifier);
    if (found == reusable_.end() || found->second.empty()) return {};
    // The most recently pooled view comes out first, still holding its old annotation until the
    // caller sets a new one.
    auto view = found->second.back();
    found->second.pop_back();
    return view;
}

}  // namespace ui
