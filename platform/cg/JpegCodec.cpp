#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/cg/Codecs.h"
#include "platform/cg/PixelBudget.h"

namespace cg::codec {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (a truncated file among them) are expected; the library must not print them.
void silent(j_common_ptr) {}

void installErrors(jpeg_common_struct* cinfo, ErrorManager& manager) {
    cinfo->err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = onError;
    manager.pub.output_message = silent;
    manager.message[0] = '\0';
}

bool isExifMarker(const jpeg_saved_marker_ptr marker) {
    return marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 && std::memcmp(marker->data, "Exif\0\0", 6) == 0;
}

// Adobe writes CMYK inverted, which is what nearly every CMYK JPEG in the wild is.
void convertInvertedCmykRow(std::uint32_t* row, std::size_t count) {
    for (std::uint32_t* p = row; p != row + count; ++p) {
        const auto* c = reinterpret_cast<const std::uint8_t*>(p);
        const unsigned k = c[3];
        const std::uint32_t r = c[0] * k / 255, g = c[1] * k / 255, b = c[2] * k / 255;
        *p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

}  // namespace

bool readJpegInfo(Bytes bytes, Info& info, std::string& error) {
    jpeg_decompress_struct cinfo;
    ErrorManager manager;
    installErrors(reinterpret_cast<jpeg_common_struct*>(&cinfo), manager);
    if (setjmp(manager.jump)) {
        error = std::string("JPEG: ") + manager.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    info.hasAlpha = false;
    info.frameCount = 1;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (isExifMarker(m)) {
            info.exifBlock.assign(m->data, m->data + m->data_length);
            readExif(info.exifBlock, info);
            break;
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return true;
}

ns::Ref<Image> decodeJpeg(Bytes bytes, std::string& error) {
    jpeg_decompress_struct cinfo;
    ErrorManager manager;
    std::vector<std::uint32_t> pixels;
    installErrors(reinterpret_cast<jpeg_common_struct*>(&cinfo), manager);
    if (setjmp(manager.jump)) {
        error = std::string("JPEG: ") + manager.message;
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!withinPixelBudget(cinfo.image_width, cinfo.image_height)) {
        error = "JPEG: dimensions exceed the pixel budget";
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // BGRA in memory is 0xAARRGGBB in a little-endian word, with alpha 255: the image's own layout.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    // The buffer grows a row at a time so that each row is cleared while it is in the cache, just
    // before the decoder writes it, instead of clearing the whole picture in a pass of its own. The
    // memory source never suspends (missing data decodes as grey), so every row gets written; were
    // a row ever refused, finishing below reports too few scanlines.
    pixels.reserve(static_cast<std::size_t>(width) * height);
    while (cinfo.output_scanline < cinfo.output_height) {
        const std::size_t rowStart = pixels.size();
        pixels.resize(rowStart + static_cast<std::size_t>(width));
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + rowStart);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (cmyk) convertInvertedCmykRow(pixels.data() + rowStart, static_cast<std::size_t>(width));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return Image::create(width, height, std::move(pixels), true);
}

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, double quality, Bytes exifBlock) {
    if (exifBlock.size() > 65533) return std::nullopt;
    jpeg_compress_struct cinfo;
    ErrorManager manager;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    installErrors(reinterpret_cast<jpeg_common_struct*>(&cinfo), manager);
    if (setjmp(manager.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return std::nullopt;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 4;
    // The premultiplied colour with alpha dropped: transparent parts come out black, as on the platform.
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    const int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    jpeg_set_quality(&cinfo, std::clamp(q, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (!exifBlock.empty()) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exifBlock.data(), static_cast<unsigned>(exifBlock.size()));
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(
            image.pixels().data() + static_cast<std::size_t>(cinfo.next_scanline) * image.width()));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::optional<std::vector<std::uint8_t>> replaceJpegExif(Bytes jpeg, Bytes exifBlock) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || exifBlock.size() > 65533) return std::nullopt;
    std::vector<std::uint8_t> out{0xFF, 0xD8};
    std::size_t pos = 2;
    bool inserted = false;
    auto insertExif = [&] {
        if (inserted || exifBlock.empty()) return;
        const std::size_t length = exifBlock.size() + 2;
        out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
        out.insert(out.end(), exifBlock.begin(), exifBlock.end());
        inserted = true;
    };
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        const std::uint8_t marker = jpeg[pos + 1];
        if (marker == 0xDA) break;  // start of scan: the rest is entropy-coded data
        const std::size_t length = (static_cast<std::size_t>(jpeg[pos + 2]) << 8) | jpeg[pos + 3];
        if (length < 2 || pos + 2 + length > jpeg.size()) return std::nullopt;
        const auto segment = jpeg.subspan(pos, length + 2);
        const bool exif = marker == 0xE1 && length >= 8 && std::memcmp(segment.data() + 4, "Exif\0\0", 6) == 0;
        if (marker != 0xE0) insertExif();
        if (!exif) out.insert(out.end(), segment.begin(), segment.end());
        pos += length + 2;
    }
    insertExif();
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(pos), jpeg.end());
    return out;
}

}  // namespace cg::codec
