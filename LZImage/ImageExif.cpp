/*
 * Encodes an image as JPEG, then writes those bytes again through an image source and destination
 * so the given dictionary is merged into the single image's metadata. A null reference comes back
 * when encoding, creating the destination or finalizing fails.
 */
#include "LZImage/ImageExif.h"

#include "platform/cg/ImageSource.h"

ns::Ref<ns::Data> imageDataWithCompressionQuality(const ui::Image& image, double quality,
                                                  const ns::Ref<ns::Dictionary>& metadata) {
    const ns::Ref<ns::Data> jpeg = ui::jpegRepresentation(image, quality);
    return jpeg ? taggedImageDataWithImageData(*jpeg, metadata) : ns::Ref<ns::Data>();
}

ns::Ref<ns::Data> taggedImageDataWithImageData(const ns::Data& data, const ns::Ref<ns::Dictionary>& properties) {
    const ns::Ref<cg::ImageSource> source = cg::ImageSource::create(data);
    auto tagged = ns::make<ns::MutableData>();
    const ns::Ref<cg::ImageDestination> destination = cg::ImageDestination::create(tagged, source->type(), 1);
    // The destination is made for exactly one image of the source's own type, and only image 0 is
    // copied; a source with no images yields nothing.
    if (!destination || source->count() == 0) return {};
    destination->addImageFromSource(*source, 0, properties);
    if (!destination->finalize()) return {};
    return tagged;
}
