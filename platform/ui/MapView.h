#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cl/Location.h"
#include "platform/ui/View.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class MapView;

// Something placed on a map.
class MapAnnotation : public ns::Object {
    NS_OBJECT(MapAnnotation, ns::Object)
public:
    virtual cl::LocationCoordinate2D coordinate() const = 0;
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> subtitle() const { return std::nullopt; }
};

// An annotation that is just a place with texts.
class PointAnnotation : public MapAnnotation {
    NS_OBJECT_NAMED(PointAnnotation, "MKPointAnnotation", MapAnnotation)
public:
    cl::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(cl::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    std::optional<std::string> title() const override { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    std::optional<std::string> subtitle() const override { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }

private:
    cl::LocationCoordinate2D coordinate_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
};

// The map's annotation of the user's own place.
class UserLocation final : public PointAnnotation {
    NS_OBJECT_NAMED(UserLocation, "MKUserLocation", PointAnnotation)
};

// The view that shows an annotation on the map.
class AnnotationView : public View {
    NS_OBJECT_NAMED(AnnotationView, "MKAnnotationView", View)
public:
    AnnotationView(ns::Ref<MapAnnotation> annotation, std::optional<std::string> reuseIdentifier)
        : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

    const ns::Ref<MapAnnotation>& annotation() const { return annotation_; }
    void setAnnotation(ns::Ref<MapAnnotation> annotation) { annotation_ = std::move(annotation); }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool value) { canShowCallout_ = value; }

private:
    ns::Ref<MapAnnotation> annotation_;
    std::optional<std::string> reuseIdentifier_;
    bool enabled_ = true;
    bool canShowCallout_ = false;
};

enum class PinAnnotationColor { Red = 0, Green = 1, Purple = 2 };

class PinAnnotationView final : public AnnotationView {
    NS_OBJECT_NAMED(PinAnnotationView, "MKPinAnnotationView", AnnotationView)
public:
    using AnnotationView::AnnotationView;

    PinAnnotationColor pinColor() const { return pinColor_; }
    void setPinColor(PinAnnotationColor color) { pinColor_ = color; }
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool value) { animatesDrop_ = value; }

private:
    PinAnnotationColor pinColor_ = PinAnnotationColor::Red;
    bool animatesDrop_ = false;
};

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view for an annotation; nil lets the map use its own.
    virtual ns::Ref<AnnotationView> mapViewViewForAnnotation(MapView&, const ns::Ref<MapAnnotation>&) { return {}; }
};

// A map with annotations. No tiles are drawn: the map keeps its annotations, asks its delegate
// for their views as they are added (its own pin for those the delegate leaves to it) and reuses
// the views of removed annotations by identifier.
class MapView : public View {
    NS_OBJECT_NAMED(MapView, "MKMapView", View)
public:
    MapView();
    explicit MapView(const cg::Rect& frame);

    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        mapDelegate_.set(delegate.get(), static_cast<MapViewDelegate*>(delegate.get()));
    }
    void clearDelegate() { mapDelegate_.reset(); }
    ns::Id delegate() const { return mapDelegate_.object(); }

    bool showsUserLocation() const { return showsUserLocation_; }
    // Showing the user's place adds the user-location annotation; hiding it takes it away.
    void setShowsUserLocation(bool shows);
    const ns::Ref<UserLocation>& userLocation() const { return userLocation_; }

    const std::vector<ns::Ref<MapAnnotation>>& annotations() const { return annotations_; }
    void addAnnotation(const ns::Ref<MapAnnotation>& annotation);
    void removeAnnotation(const MapAnnotation* annotation);
    // The view shown for an annotation on the map, nil when it is not on the map.
    ns::Ref<AnnotationView> viewForAnnotation(const MapAnnotation* annotation) const;
    ns::Ref<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);

private:
    void setUp();

    ns::WeakProtocol<MapViewDelegate> mapDelegate_;
    bool showsUserLocation_ = false;
    ns::Ref<UserLocation> userLocation_;
    std::vector<ns::Ref<MapAnnotation>> annotations_;
    std::unordered_map<const MapAnnotation*, ns::Ref<AnnotationView>> views_;
    std::unordered_map<std::string, std::vector<ns::Ref<AnnotationView>>> reusable_;
};

}  // namespace ui
