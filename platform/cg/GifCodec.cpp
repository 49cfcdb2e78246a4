#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/cg/Codecs.h"
#include "platform/cg/PixelBudget.h"

namespace cg::codec {

namespace {

struct Reader {
    Bytes bytes;
    std::size_t pos = 0;
};

int readBytes(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), reader->bytes.size() - reader->pos);
    std::memcpy(buffer, reader->bytes.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

struct GifHandle {
    GifFileType* gif = nullptr;
    ~GifHandle() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

std::string gifError(int code) {
    const char* text = GifErrorString(code);
    return std::string("GIF: ") + (text ? text : "unreadable data");
}

struct Frame {
    int disposal = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    bool hasControl = false;
};

// Walks every record. With a canvas, composites frames up to and including `target` onto it.
class Walker {
public:
    Walker(Bytes bytes, Info& info, std::string& error) : reader_{bytes, 0}, info_(info), error_(error) {}

    bool run(std::vector<std::uint32_t>* canvas, std::size_t target) {
        decoding_ = canvas != nullptr;
        int code = 0;
        handle_.gif = DGifOpen(&reader_, readBytes, &code);
        if (!handle_.gif) return fail(gifError(code));
        GifFileType* gif = handle_.gif;
        info_.width = gif->SWidth;
        info_.height = gif->SHeight;
        if (!withinPixelBudget(static_cast<std::uint64_t>(std::max(gif->SWidth, 0)),
                               static_cast<std::uint64_t>(std::max(gif->SHeight, 0))))
            return fail("GIF: dimensions exceed the pixel budget");
        if (canvas) canvas->assign(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);

        Frame pending;
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        do {
            if (DGifGetRecordType(gif, &type) == GIF_ERROR) return endOfData(gif->Error);
            if (type == EXTENSION_RECORD_TYPE) {
                if (!readExtension(pending)) return endOfData(gif->Error);
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif) == GIF_ERROR) return endOfData(gif->Error);
                const std::size_t index = info_.frameCount++;
                info_.delays.push_back(pending.hasControl ? std::optional<double>(delay_) : std::nullopt);
                const bool draw = canvas && index <= target;
                if (!(draw ? drawFrame(*canvas, pending) : skipFrame())) return endOfData(gif->Error);
                if (canvas && index == target) return true;
                pending = Frame{};
                delay_ = 0;
            }
        } while (type != TERMINATE_RECORD_TYPE);
        if (canvas) return fail("GIF: no such frame");
        return info_.frameCount > 0 || fail("GIF: no frames");
    }

private:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // Data that ends early still leaves the frames read so far countable.
    bool endOfData(int code) {
        if (info_.frameCount > 0 && !decoding_) return true;
        return fail(gifError(code));
    }

    bool readExtension(Frame& pending) {
        GifFileType* gif = handle_.gif;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
        bool netscape = false;
        bool first = true;
        while (block) {
            if (code == GRAPHICS_EXT_FUNC_CODE && first && block[0] >= 4) {
                GraphicsControlBlock gcb;
                DGifExtensionToGCB(block[0], block + 1, &gcb);
                pending.hasControl = true;
                pending.disposal = gcb.DisposalMode;
                pending.transparent = gcb.TransparentColor;
                delay_ = gcb.DelayTime / 100.0;
            } else if (code == APPLICATION_EXT_FUNC_CODE && first && block[0] == 11) {
                netscape = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
            } else if (netscape && !first && block[0] >= 3 && block[1] == 1) {
                info_.loopCount = static_cast<std::uint64_t>(block[2] | (block[3] << 8));
            }
            first = false;
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        }
        return true;
    }

    bool skipFrame() {
        int size = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(handle_.gif, &size, &block) == GIF_ERROR) return false;
        while (block) {
            if (DGifGetCodeNext(handle_.gif, &block) == GIF_ERROR) return false;
        }
        return true;
    }

    bool drawFrame(std::vector<std::uint32_t>& canvas, const Frame& frame) {
        GifFileType* gif = handle_.gif;
        const GifImageDesc& desc = gif->Image;
        const int cw = gif->SWidth, ch = gif->SHeight;
        // The previous frame's disposal happens before this one is drawn.
        if (previous_.disposal == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, prevTop_); y < std::min(ch, prevTop_ + prevHeight_); ++y)
                for (int x = std::max(0, prevLeft_); x < std::min(cw, prevLeft_ + prevWidth_); ++x)
                    canvas[static_cast<std::size_t>(y) * cw + x] = 0;
        } else if (previous_.disposal == DISPOSE_PREVIOUS && !saved_.empty()) {
            canvas = saved_;
        }
        if (frame.disposal == DISPOSE_PREVIOUS) saved_ = canvas;
        previous_ = frame;
        prevLeft_ = desc.Left, prevTop_ = desc.Top, prevWidth_ = desc.Width, prevHeight_ = desc.Height;

        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map) return fail("GIF: frame without a colour map");
        if (desc.Width <= 0 || desc.Height <= 0 ||
            !withinPixelBudget(static_cast<std::uint64_t>(desc.Width), static_cast<std::uint64_t>(desc.Height)))
            return fail("GIF: frame dimensions exceed the pixel budget");
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        std::vector<int> rows;
        if (desc.Interlace) {
            for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
                for (int y = start; y < desc.Height; y += step) rows.push_back(y);
        } else {
            for (int y = 0; y < desc.Height; ++y) rows.push_back(y);
        }
        for (const int row : rows) {
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) {
                // A frame cut short keeps the rows it has.
                return true;
            }
            const int y = desc.Top + row;
            if (y < 0 || y >= ch) continue;
            for (int i = 0; i < desc.Width; ++i) {
                const int x = desc.Left + i;
                const int index = line[static_cast<std::size_t>(i)];
                if (x < 0 || x >= cw || index == frame.transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                canvas[static_cast<std::size_t>(y) * cw + x] = 0xFF000000u | (static_cast<std::uint32_t>(c.Red) << 16) |
                                                               (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
            }
        }
        return true;
    }

    Reader reader_;
    Info& info_;
    std::string& error_;
    GifHandle handle_;
    double delay_ = 0;
    Frame previous_;
    int prevLeft_ = 0, prevTop_ = 0, prevWidth_ = 0, prevHeight_ = 0;
    std::vector<std::uint32_t> saved_;
    bool decoding_ = false;
};

}  // namespace

bool readGifInfo(Bytes bytes, Info& info, std::string& error) {
    Walker walker(bytes, info, error);
    if (!walker.run(nullptr, 0)) return false;
    info.hasAlpha = true;
    return true;
}

ns::Ref<Image> decodeGifFrame(Bytes bytes, std::size_t index, std::string& error) {
    Info info;
    std::vector<std::uint32_t> canvas;
    Walker walker(bytes, info, error);
    if (!walker.run(&canvas, index)) return {};
    return Image::create(info.width, info.height, std::move(canvas), false);
}

}  // namespace cg::codec
