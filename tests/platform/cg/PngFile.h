#pragma once

// Writes a PNG file of a plain picture, for tests that look images up by file name and tell them
// apart by their size.

#include <string>

#include "platform/cg/Context.h"
#include "platform/cg/UIImage.h"
#include "platform/ns/DataFile.h"

inline void writePngFile(const std::string& path, int pixelWidth, int pixelHeight) {
    const ns::Ref<cg::Context> context = cg::Context::createBitmap(pixelWidth, pixelHeight);
    context->setFillColor(cg::Color::rgba(0.2, 0.4, 0.6));
    context->fillRect({{0, 0}, {static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)}});
    const ns::Ref<ui::Image> image = ui::Image::withCGImage(context->makeImage());
    ns::writeToFile(*ui::pngRepresentation(*image), path, false);
}
