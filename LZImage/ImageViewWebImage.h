#pragma once

// A plain image view showing the image at a URL through the image loader (the
// UIImageView(LZImage) category). The view owns its loads: they stop when it goes.

#include <functional>
#include <string>

#include "platform/ui/ImageView.h"

using ImageViewLoadedBlock =
    std::function<void(const ns::Ref<ui::ImageView>& view, const ns::Ref<ui::Image>& image, bool finished)>;

// A cached image shows (or goes to the block) at once; otherwise the placeholder shows and the
// loaded image follows. A failed load changes nothing.
void setImageWithURL(ui::ImageView& view, const std::string& url, const ns::Ref<ui::Image>& placeholder = {},
                     ImageViewLoadedBlock complete = nullptr);
void cancelCurrentImageLoading(ui::ImageView& view);
