#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cg/Context.h"

namespace cg {

// A device-grey bitmap context over the caller's bytes: 8 bits a pixel, no alpha, rows of
// bytesPerRow bytes, origin at the bottom left like every bitmap context. Drawing happens on a
// 32-bit surface seeded from the bytes; flush() writes the grey levels back, and so does the
// destructor. The bytes must outlive the context.
class GreyBitmapContext : public Context {
    NS_OBJECT(GreyBitmapContext, Context)
public:
    // Empty for a null buffer, a size outside the pixel budget or rows narrower than the width.
    static ns::Ref<GreyBitmapContext> create(std::uint8_t* bytes, int width, int height, std::size_t bytesPerRow);

    GreyBitmapContext(cairo_surface_t* surface, int width, int height, std::uint8_t* bytes, std::size_t bytesPerRow);
    ~GreyBitmapContext() override;

    void flush();

private:
    std::uint8_t* bytes_;
    std::size_t bytesPerRow_;
};

}  // namespace cg
