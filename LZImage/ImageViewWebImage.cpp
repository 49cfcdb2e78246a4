/*
 * Shows a URL's image in an image view: a cached image is used at once, otherwise the placeholder
 * is set and a load starts through the shared manager with the view as the request's delegate. The
 * completion holds the view weakly, so a view that is gone before the load ends is left alone;
 * cancelling asks the manager to drop the requests tied to that view.
 */
#include "LZImage/ImageViewWebImage.h"

#include "LZImage/LZWebImageManager.h"

void setImageWithURL(ui::ImageView& view, const std::string& url, const ns::Ref<ui::Image>& placeholder,
                     ImageViewLoadedBlock complete) {
    const auto manager = LZWebImageManager::sharedManager();
    if (ns::Ref<ui::Image> cached = manager->cache()->imageForURL(url)) {
        if (complete) {
            complete(ns::retained(&view), cached, true);
        } else {
            view.setImage(cached);
        }
        return;
    }
    view.setImage(placeholder);
    ns::Weak<ui::ImageView> weak(&view);
    manager->loadImage(
        url, ns::retained(&view),
        [weak, complete](const ns::Ref<LZImageLoadRequest>&, const ns::Ref<ui::Image>& image, const ns::Ref<ns::Data>&,
                         const ns::Ref<ns::Error>&) {
            const auto shown = weak.lock();
            // A failed load delivers no image, so the placeholder stays and the block is not
            // called.
            if (!shown || !image) return;
            if (complete) {
                complete(shown, image, true);
            } else {
                shown->setImage(image);
            }
        },
        nullptr, true);
}

void cancelCurrentImageLoading(ui::ImageView& view) {
    LZWebImageManager::sharedManager()->cancelRequestForDelegate(&view);
}
