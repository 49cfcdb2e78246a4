/*
 * Decodes GIF data through giflib, which reads from an in-memory buffer through readBytes.
 * GifWalker steps through the file's records one frame at a time. It gathers size, frame count,
 * per-frame delays and loop count into an Info. When decoding, it applies the previous frame's
 * disposal and then composes each frame onto a full-size canvas. readGifInfo counts frames with a
 * walker that skips pixel data. GifFrameDecoder keeps one decoding walker and its last composed
 * frame, so frames asked for in rising order only read forward; an earlier frame restarts from the
 * first. open() must succeed before next() is called.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/cg/Codecs.h"
#include "platform/cg/PixelBudget.h"

namespace cg::codec {

// The walker's parts are members of a class the header names, so they are not this file's alone.
struct GifReader {
    Bytes bytes;
    std::size_t pos = 0;
};

struct GifFrame {
    int disposal = 0;
    // Palette index drawn as see-through, or NO_TRANSPARENT_COLOR when the control block names
    // none.
    int transparent = NO_TRANSPARENT_COLOR;
    bool hasControl = false;
};

struct GifArea {
    int left = 0, top = 0, width = 0, height = 0;
};

namespace {

int readBytes(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<GifReader*>(gif->UserData);
    // Clamps the request to what is left and treats a negative length as zero; answering fewer
    // bytes than asked lets giflib see the data run out instead of reading past the buffer.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(length, 0)), reader->bytes.size() - reader->pos);
    std::memcpy(buffer, reader->bytes.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

std::string gifError(int code) {
    const char* text = GifErrorString(code);
    // Falls back to fixed text when giflib gives no message for the code.
    return std::string("GIF: ") + (text ? text : "unreadable data");
}

}  // namespace

// Reads the records of one GIF in order, one frame per step. When decoding, it keeps the
// composed canvas from frame to frame, and for a frame that asks to be undone afterwards
// ("restore previous") the pixels under that frame only, so a step costs the frame's own area.
class GifWalker {
public:
    enum class Step { Frame, End, Failed };

    GifWalker(Bytes bytes, bool decode) : reader_{bytes, 0}, decoding_(decode) {}
    ~GifWalker() {
        int code = 0;
        if (gif_) DGifCloseFile(gif_, &code);
    }
    GifWalker(const GifWalker&) = delete;
    GifWalker& operator=(const GifWalker&) = delete;

    bool open() {
        int code = 0;
        gif_ = DGifOpen(&reader_, readBytes, &code);
        if (!gif_) return fail(gifError(code));
        info_.width = gif_->SWidth;
        info_.height = gif_->SHeight;
        // Checks the logical screen size before anything is allocated; negative sizes count as
        // zero.
        if (!withinPixelBudget(static_cast<std::uint64_t>(std::max(gif_->SWidth, 0)),
                               static_cast<std::uint64_t>(std::max(gif_->SHeight, 0))))
            return fail("GIF: dimensions exceed the pixel budget");
        // The canvas starts as all-zero words, which is fully transparent, in rows of SWidth
        // pixels.
        if (decoding_) canvas_.assign(static_cast<std::size_t>(gif_->SWidth) * gif_->SHeight, 0);
        return true;
    }

    // Reads up to and including the next frame, composing it onto the canvas when decoding.
    Step next() {
        GifFrame pending;
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        do {
            // Extension records gather settings into pending and the loop goes on; an image record
            // returns a frame; only the trailer record ends with End, and any giflib error becomes
            // Failed.
            if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return endOfData();
            if (type == EXTENSION_RECORD_TYPE) {
                if (!readExtension(pending)) return endOfData();
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif_) == GIF_ERROR) return endOfData();
                ++info_.frameCount;
                // A delay is recorded only when this frame had a graphics control block; otherwise
                // the entry is empty.
                info_.delays.push_back(pending.hasControl ? std::optional<double>(delay_) : std::nullopt);
                delay_ = 0;
                if (!(decoding_ ? drawFrame(pending) : skipFrame())) return endOfData();
                return Step::Frame;
            }
        } while (type != TERMINATE_RECORD_TYPE);
        return Step::End;
    }

    Info& info() { return info_; }
    std::string& error() { return error_; }
    const std::vector<std::uint32_t>& canvas() const { return canvas_; }

private:
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    Step endOfData() {
        // Keeps a message already set by fail(), such as a budget or colour-map error, in place of
        // giflib's own code.
        if (error_.empty()) error_ = gifError(gif_->Error);
        return Step::Failed;
    }

    bool readExtension(GifFrame& pending) {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return false;
        bool netscape = false;
        bool first = true;
        while (block) {
            // block[0] is a sub-block's length; only the first sub-block of a graphics control
            // extension holds the control fields, and it needs at least four bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && first && block[0] >= 4) {
                GraphicsControlBlock gcb;
                DGifExtensionToGCB(block[0], block + 1, &gcb);
                pending.hasControl = true;
                pending.disposal = gcb.DisposalMode;
                pending.transparent = gcb.TransparentColor;
                // GIF delays count hundredths of a second; they are stored in seconds, so 10
                // becomes 0.1.
                delay_ = gcb.DelayTime / 100.0;
            } else if (code == APPLICATION_EXT_FUNC_CODE && first && block[0] == 11) {
                netscape =
                    std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0;
            } else if (netscape && !first && block[0] >= 3 && block[1] == 1) {
                // A looping sub-block has id 1 and then a little-endian 16-bit count, so bytes
                // 0x03 0x00 give 3.
                info_.loopCount = static_cast<std::uint64_t>(block[2] | (block[3] << 8));
            }
            first = false;
            if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return false;
        }
        return true;
    }

    bool skipFrame() {
        int size = 0;
        GifByteType* block = nullptr;
        // Reads the compressed image data block by block without decoding it, which is all that
        // frame counting needs.
        if (DGifGetCode(gif_, &size, &block) == GIF_ERROR) return false;
        while (block) {
            if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) return false;
        }
        return true;
    }

    // The part of an area that lies on the canvas.
    GifArea clipped(const GifArea& area) const {
        // Example: on a 10-wide canvas, an area at x=8 with width 5 gives left 8 and width 2; an
        // area at x=12 gives width 0.
        const int left = std::max(0, area.left), top = std::max(0, area.top);
        const int right = std::min(gif_->SWidth, area.left + area.width);
        const int bottom = std::min(gif_->SHeight, area.top + area.height);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }

    std::uint32_t* row(int y, int x) { return canvas_.data() + static_cast<std::size_t>(y) * gif_->SWidth + x; }

    // The previous frame's disposal happens before the next one is drawn.
    void disposePrevious() {
        const GifArea area = clipped(previousArea_);
        if (previous_.disposal == DISPOSE_BACKGROUND) {
            // Background disposal clears the previous frame's area to transparent zero.
            for (int y = area.top; y < area.top + area.height; ++y) std::fill_n(row(y, area.left), area.width, 0u);
        } else if (previous_.disposal == DISPOSE_PREVIOUS) {
            const std::uint32_t* from = saved_.data();
            for (int y = area.top; y < area.top + area.height; ++y, from += area.width)
                std::copy_n(from, area.width, row(y, area.left));
        }
    }

    void saveUnder(const GifArea& frameArea) {
        const GifArea area = clipped(frameArea);
        saved_.resize(static_cast<std::size_t>(area.width) * area.height);
        std::uint32_t* to = saved_.data();
        for (int y = area.top; y < area.top + area.height; ++y, to += area.width)
            std::copy_n(row(y, area.left), area.width, to);
    }

    bool drawFrame(const GifFrame& frame) {
        const GifImageDesc& desc = gif_->Image;
        const int cw = gif_->SWidth, ch = gif_->SHeight;
        // Disposal runs first, so the pixels saved for a restore-previous frame are the canvas as
        // it stands after the old frame was disposed of.
        disposePrevious();
        const GifArea area{desc.Left, desc.Top, desc.Width, desc.Height};
        if (frame.disposal == DISPOSE_PREVIOUS) saveUnder(area);
        previous_ = frame;
        previousArea_ = area;

        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        if (!map) return fail("GIF: frame without a colour map");
        if (desc.Width <= 0 || desc.Height <= 0 ||
            !withinPixelBudget(static_cast<std::uint64_t>(desc.Width), static_cast<std::uint64_t>(desc.Height)))
            return fail("GIF: frame dimensions exceed the pixel budget");
        line_.resize(static_cast<std::size_t>(desc.Width));
        rows_.clear();
        if (desc.Interlace) {
            // Interlaced rows arrive in four passes, and rows_ maps each line read to its row; for
            // a height of 5 the order is 0, 4, 2, 1, 3.
            for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
                for (int y = start; y < desc.Height; y += step) rows_.push_back(y);
        } else {
            for (int y = 0; y < desc.Height; ++y) rows_.push_back(y);
        }
        for (const int y : rows_) {
            if (DGifGetLine(gif_, line_.data(), desc.Width) == GIF_ERROR) {
                // A frame cut short keeps the rows it has.
                return true;
            }
            drawLine(desc.Top + y, desc.Left, frame.transparent, *map, cw, ch);
        }
        return true;
    }

    void drawLine(int y, int left, int transparent, const ColorMapObject& map, int cw, int ch) {
        if (y < 0 || y >= ch) return;
        for (std::size_t i = 0; i < line_.size(); ++i) {
            const int x = left + static_cast<int>(i);
            const int index = line_[i];
            // Skips pixels off the canvas, indexes past the palette, and the transparent index,
            // which leaves the composed pixel beneath showing.
            if (x < 0 || x >= cw || index == transparent || index >= map.ColorCount) continue;
            const GifColorType& c = map.Colors[index];
            canvas_[static_cast<std::size_t>(y) * cw + x] = 0xFF000000u | (static_cast<std::uint32_t>(c.Red) << 16) |
                                                            (static_cast<std::uint32_t>(c.Green) << 8) | c.Blue;
        }
    }

    GifReader reader_;
    bool decoding_;
    GifFileType* gif_ = nullptr;
    Info info_;
    std::string error_;
    double delay_ = 0;
    GifFrame previous_;
    GifArea previousArea_;
    std::vector<std::uint32_t> canvas_;
    std::vector<std::uint32_t> saved_;
    std::vector<GifPixelType> line_;
    std::vector<int> rows_;
};

bool readGifInfo(Bytes bytes, Info& info, std::string& error) {
    GifWalker walker(bytes, false);
    if (!walker.open()) {
        error = walker.error();
        return false;
    }
    GifWalker::Step step = GifWalker::Step::Frame;
    while (step == GifWalker::Step::Frame) step = walker.next();
    // Data that ends early still leaves the frames read so far countable.
    if (walker.info().frameCount == 0) {
        // With no frame read, a Failed step reports the walker's error and a clean End reports
        // that there are no frames.
        error = step == GifWalker::Step::Failed ? walker.error() : "GIF: no frames";
        return false;
    }
    info = std::move(walker.info());
    info.hasAlpha = true;
    return true;
}

GifFrameDecoder::GifFrameDecoder(Bytes bytes) : bytes_(bytes) {}

GifFrameDecoder::~GifFrameDecoder() = default;

ns::Ref<Image> GifFrameDecoder::frame(std::size_t index, std::string& error) {
    // Asking again for the frame last composed answers the same image without reading.
    if (image_ && index == composed_) return image_;
    // Frames build on the ones before them, so an earlier frame starts over from the first.
    if (!walker_ || index < composed_) {
        walker_ = std::make_unique<GifWalker>(bytes_, true);
        composed_ = 0;
        image_ = nullptr;
        if (!walker_->open()) return failed(error);
    }
    // Counts the frames already consumed: composed_ + 1 after a composed frame, or 0 after a fresh
    // start. Example: with composed_ at 2, index 5 steps three more times, through frames 3, 4 and
    // 5.
    std::size_t read = image_ ? composed_ + 1 : 0;
    while (read <= index) {
        const GifWalker::Step step = walker_->next();
        if (step != GifWalker::Step::Frame) {
            // End carries no error of its own, so running out of frames before the index is
            // reported here.
            if (step == GifWalker::Step::End) walker_->error() = "GIF: no such frame";
            return failed(error);
        }
        ++read;
    }
    const Info& info = walker_->info();
    composed_ = index;
    // Copies the canvas as it stands, since the walker keeps composing onto it for later frames.
    image_ = Image::create(info.width, info.height, walker_->canvas(), false);
    return image_;
}

ns::Ref<Image> GifFrameDecoder::failed(std::string& error) {
    error = walker_->error();
    walker_.reset();
    image_ = nullptr;
    return {};
}

ns::Ref<Image> decodeGifFrame(Bytes bytes, std::size_t index, std::string& error) {
    // Builds a throwaway decoder, so each call reads every frame up to the index.
    return GifFrameDecoder(bytes).frame(index, error);
}

}  // namespace cg::codec
