#pragma once

// JPEG bytes with metadata written in (the UIImage(EXIF) category).

#include "platform/cg/UIImage.h"
#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"

// JPEG bytes of the image at the quality (0...1) with the metadata (EXIF, GPS, ... dictionaries)
// merged in; nil when encoding or writing fails.
ns::Ref<ns::Data> imageDataWithCompressionQuality(const ui::Image& image, double quality,
                                                  const ns::Ref<ns::Dictionary>& metadata);
// The same picture in the same format with the properties merged into its metadata; nil when the
// bytes are no image that can be written again.
ns::Ref<ns::Data> taggedImageDataWithImageData(const ns::Data& data, const ns::Ref<ns::Dictionary>& properties);
