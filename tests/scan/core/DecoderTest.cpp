/*
 * Tests the Decoder either on rendered frames with its own scanner, or with a RecordingScanner
 * that logs every call's size, stride, mask, rectangle and grey pixels and answers with a fixed
 * result. A RecordingDelegate records the will, did and failed callbacks and whether decoding()
 * was on in each. The tests check how a decode type chooses formats and masks, and how rectangles
 * become whole-pixel ScanRects. They also check that still images are decoded grey at their size
 * in points, which result text survives, the decoding flag, runs without a usable delegate, and
 * the single log line per call.
 */
#include "scan/core/Decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/cg/Context.h"
#include "platform/ns/Log.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace {

// Remembers what it was asked and answers as told.
struct RecordingScanner : barcode::IxBarCodeScanner {
    // One entry per scanner call; grey is filled only by decodeGrey, and rect stays empty when the
    // decoder passed a null rectangle.
    struct Call {
        std::string operation;
        int width = 0, height = 0, bytesPerRow = 0, mask = 0;
        std::optional<barcode::ScanRect> rect;
        std::vector<unsigned char> grey;
    };
    std::vector<Call>* calls;
    barcode::ScanResult answer;
    int found;

    RecordingScanner(std::vector<Call>* record, barcode::ScanResult result, int answerFound)
        : calls(record), answer(std::move(result)), found(answerFound) {}

    // Copies the canned answer only when found is nonzero, so a miss leaves the caller's result
    // untouched, and returns found as the scanner's verdict.
    int respond(barcode::ScanResult* result) {
        if (found) *result = answer;
        return found;
    }
    // This entry point has no stride, so bytesPerRow is recorded as width, and width × height
    // bytes are copied so tests can inspect pixel values after the call returns.
    int decodeGrey(const unsigned char* grey, int width, int height, int mask, barcode::ScanResult* result) override {
        calls->push_back({"grey", width, height, width, mask, std::nullopt,
                          std::vector<unsigned char>(grey, grey + static_cast<std::size_t>(width) * height)});
        return respond(result);
    }
    // A null rect becomes nullopt, letting tests compare against an expected optional ScanRect
    // directly.
    int decodeGreyRect(const unsigned char*, int width, int height, int bytesPerRow, int mask,
                       barcode::ScanResult* result, const barcode::ScanRect* rect) override {
        calls->push_back(
            {"greyRect", width, height, bytesPerRow, mask, rect ? std::optional(*rect) : std::nullopt, {}});
        return respond(result);
    }
    int decodeBGRARect(const unsigned char*, int width, int height, int bytesPerRow, int mask,
                       barcode::ScanResult* result, const barcode::ScanRect* rect) override {
        calls->push_back({"bgra", width, height, bytesPerRow, mask, rect ? std::optional(*rect) : std::nullopt, {}});
        return respond(result);
    }
};

// decodingDuring holds decoder.decoding() as seen inside each callback, in callback order.
struct RecordingDelegate : ns::Object, DecoderDelegate {
    std::vector<std::string> events;
    std::vector<bool> decodingDuring;
    ns::Ref<DecoderResult> last;
    void willDecodeImage(Decoder& decoder) override {
        events.push_back("will");
        decodingDuring.push_back(decoder.decoding());
    }
    void didDecodeImage(Decoder& decoder, const ns::Ref<DecoderResult>& result) override {
        events.push_back("did");
        decodingDuring.push_back(decoder.decoding());
        // Kept so tests can read type() and resultString() of the last success.
        last = result;
    }
    void failedToDecodeImage(Decoder& decoder, const std::optional<std::string>& reason) override {
        events.push_back(reason ? "failed with a reason" : "failed");
        decodingDuring.push_back(decoder.decoding());
    }
};

// Renders with a fixed seed and 3-pixel modules, then widens each grey value v to the four bytes
// v, v, v, 0xFF: equal colour bytes make channel order irrelevant, with opaque alpha.
std::vector<std::uint8_t> bgraFrame(const scantest::CodeSymbol& symbol) {
    std::mt19937 random(17);
    scantest::FrameLook look;
    look.modulePixels = 3;
    const scantest::GreyFrame grey = scantest::renderFrame(symbol, look, random);
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t v : grey.pixels) bytes.insert(bytes.end(), {v, v, v, 0xFF});
    return bytes;
}

// The cases expect type 1 to read QR only, type 2 to read QR and Code 128 but not Codabar, type 0
// to read Codabar, and types 3 and -1 to read nothing; a result's type is 0 for QR and 1 for the
// linear codes.
TEST(DecoderTest, DecodeTypesChooseTheFormats) {
    const auto qr = bgraFrame(scantest::qrSymbol("decoder", 2, scantest::QrLevel::M));
    const auto code128 = bgraFrame(scantest::code128Symbol("CODE-128", 30));
    const auto codabar = bgraFrame(scantest::codabarSymbol("A40156B", 30));
    const struct {
        const char* name;
        const std::vector<std::uint8_t>& frame;
        std::int64_t type;
        std::optional<std::int64_t> resultType;  // empty: nothing found
    } cases[] = {
        {"QR, QR only", qr, 1, 0},
        {"Code 128, QR only", code128, 1, std::nullopt},
        {"QR, barcode mode", qr, 2, 0},
        {"Code 128, barcode mode", code128, 2, 1},
        {"Codabar, barcode mode", codabar, 2, std::nullopt},
        {"Codabar, still-image mode", codabar, 0, 1},
        {"QR, type 3", qr, 3, std::nullopt},
        {"QR, type -1", qr, -1, std::nullopt},
    };
    // One decoder and delegate serve every case; events are cleared each round so each case sees
    // only its own callbacks.
    auto delegate = ns::make<RecordingDelegate>();
    auto decoder = ns::make<Decoder>();
    decoder->setDelegate(delegate);
    for (const auto& c : cases) {
        delegate->events.clear();
        // 640 × 480 BGRA with a stride of 2560 = 640 × 4 bytes; rectZero asks for the whole image.
        const bool found = decoder->decodeImage(c.frame.data(), c.type, 0, 640, 480, 2560, cg::rectZero);
        EXPECT_EQ(found, c.resultType.has_value()) << c.name;
        if (c.resultType) {
            EXPECT_EQ(delegate->events, (std::vector<std::string>{"will", "did"})) << c.name;
            EXPECT_EQ(delegate->last->type(), *c.resultType) << c.name;
        } else {
            EXPECT_EQ(delegate->events, (std::vector<std::string>{"will", "failed"})) << c.name;
        }
    }
}

TEST(DecoderTest, RectanglesBecomeWholePixelCornersAndEmptyOnesMeanTheWholeImage) {
    const struct {
        cg::Rect rect;
        std::optional<barcode::ScanRect> scanRect;
    } cases[] = {
        {{{12.9, 40.2}, {200.5, 100}}, barcode::ScanRect{12, 40, 212, 139}},
        {{{-3.5, 2}, {10, 10}}, barcode::ScanRect{-3, 2, 5, 11}},
        {{{1e12, 0}, {5, 5}}, barcode::ScanRect{INT_MAX, 0, INT_MAX, 4}},
        {cg::rectZero, std::nullopt},
        {{{5, 5}, {0, 30}}, std::nullopt},
        {{{5, 5}, {30, 0}}, std::nullopt},
        {cg::rectNull, std::nullopt},
    };
    std::vector<RecordingScanner::Call> calls;
    // The scanner answers 0 every time, so only the recorded arguments matter here.
    auto decoder = ns::make<Decoder>(new RecordingScanner(&calls, {}, 0));
    const std::vector<std::uint8_t> frame(640 * 480 * 4);
    auto image = ui::Image::withCGImage(cg::Context::createBitmap(64, 48, true)->makeImage());
    for (const auto& c : cases) {
        calls.clear();
        // The fractional size 640.7 × 480.2 is expected to reach the scanner as 640 × 480.
        decoder->decodeImage(frame.data(), 2, 0, 640.7, 480.2, 2560, c.rect);
        // A still image goes grey at one byte per pixel (stride 64), using decodeGreyRect only
        // when a rectangle survives.
        decoder->decodeImage(*image, 1, c.rect);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].operation, "bgra");
        EXPECT_EQ(calls[0].width, 640);
        EXPECT_EQ(calls[0].height, 480);
        EXPECT_EQ(calls[0].bytesPerRow, 2560);
        EXPECT_EQ(calls[0].mask, 262072);
        EXPECT_EQ(calls[0].rect, c.scanRect);
        EXPECT_EQ(calls[1].operation, c.scanRect ? "greyRect" : "grey");
        EXPECT_EQ(calls[1].bytesPerRow, 64);
        EXPECT_EQ(calls[1].mask, 4096);
        EXPECT_EQ(calls[1].rect, c.scanRect);
    }
}

// The black-to-white edge at bitmap x = 100 lands at grey x = 50 after halving to points, and row
// 49 of the 100-wide buffer is the last row.
TEST(DecoderTest, AStillImageIsDecodedGreyAtItsSizeInPoints) {
    // 200 × 100 pixels at scale 2: black on the left, white on the right.
    auto bitmap = cg::Context::createBitmap(200, 100, true);
    bitmap->setFillColor(cg::Color::rgba(1, 1, 1));
    bitmap->fillRect(cg::Rect{{100, 0}, {100, 100}});
    auto image = ui::Image::withCGImage(bitmap->makeImage(), 2);

    std::vector<RecordingScanner::Call> calls;
    auto decoder = ns::make<Decoder>(new RecordingScanner(&calls, {}, 0));
    // Called without a type or rectangle; the mask checked below differs from the other tests'
    // masks.
    decoder->decodeImage(*image);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].width, 100);
    EXPECT_EQ(calls[0].height, 50);
    EXPECT_EQ(calls[0].mask, 262076);
    const auto& grey = calls[0].grey;
    EXPECT_EQ(grey[0], 0);
    EXPECT_EQ(grey[49], 0);
    EXPECT_EQ(grey[50], 255);
    EXPECT_EQ(grey[49 * 100 + 99], 255);
}

// Formats 12 and 7 and 5 map to types 0, 1 and 1; a text that is not UTF-8 gives no resultString,
// while an empty text gives an empty string rather than none.
TEST(DecoderTest, ResultsCarryTheTextWhenItIsUTF8AndTheirKind) {
    const struct {
        std::string text;
        int format;
        std::optional<std::string> resultString;
        std::int64_t type;
    } cases[] = {
        {"héllo", 12, "héllo", 0},
        {"\xFF\xFE", 12, std::nullopt, 0},
        {"12345670", 7, "12345670", 1},
        {"", 5, "", 1},
    };
    for (const auto& c : cases) {
        std::vector<RecordingScanner::Call> calls;
        auto decoder = ns::make<Decoder>(new RecordingScanner(&calls, {c.text, c.format, {}}, 1));
        auto delegate = ns::make<RecordingDelegate>();
        decoder->setDelegate(delegate);
        const std::vector<std::uint8_t> frame(16);
        // A 2 × 2 BGRA frame, 8 bytes per row, 16 bytes in all, decoded with type 0.
        EXPECT_TRUE(decoder->decodeImage(frame.data(), 0, 0, 2, 2, 8, cg::rectZero));
        ASSERT_TRUE(delegate->last);
        EXPECT_EQ(delegate->last->resultString(), c.resultString);
        EXPECT_EQ(delegate->last->type(), c.type);
    }
}

// For both a hit and a miss, decoding() is off before and after the call but on in both callbacks.
TEST(DecoderTest, DecodingIsOnExactlyWhileACallRunsCallbacksIncluded) {
    const std::vector<std::uint8_t> frame(16);
    for (const int found : {1, 0}) {
        std::vector<RecordingScanner::Call> calls;
        auto decoder = ns::make<Decoder>(new RecordingScanner(&calls, {"x", 12, {}}, found));
        auto delegate = ns::make<RecordingDelegate>();
        decoder->setDelegate(delegate);
        EXPECT_FALSE(decoder->decoding());
        decoder->decodeImage(frame.data(), 1, 0, 2, 2, 8, cg::rectZero);
        EXPECT_EQ(delegate->decodingDuring, (std::vector<bool>{true, true}));
        EXPECT_FALSE(decoder->decoding());
    }
}

// Decoding proceeds with no delegate, with an object that is not a DecoderDelegate, and after the
// test drops its only reference to a delegate; all three calls reach the scanner.
TEST(DecoderTest, WithoutADelegateOrWithOneThatIsNotADecoderDelegateDecodesAllTheSame) {
    const std::vector<std::uint8_t> frame(16);
    std::vector<RecordingScanner::Call> calls;
    auto decoder = ns::make<Decoder>(new RecordingScanner(&calls, {"x", 12, {}}, 1));
    EXPECT_TRUE(decoder->decodeImage(frame.data(), 1, 0, 2, 2, 8, cg::rectZero));
    auto stranger = ns::make<DecoderResult>();
    decoder->setDelegate(stranger);
    EXPECT_TRUE(decoder->decodeImage(frame.data(), 1, 0, 2, 2, 8, cg::rectZero));
    {
        auto gone = ns::make<RecordingDelegate>();
        decoder->setDelegate(gone);
    }
    EXPECT_TRUE(decoder->decodeImage(frame.data(), 1, 0, 2, 2, 8, cg::rectZero));
    EXPECT_EQ(calls.size(), 3u);
}

// The first call logs format 12 and 17 bytes, the length of the answer text, or 0 and 0 on a miss.
// Type 7 always logs 0 and 0, even when the scanner would answer, and the text itself never
// appears.
TEST(DecoderTest, EachCallLogsOneLineWithFormatAndLengthButNeverTheText) {
    const std::vector<std::uint8_t> frame(16);
    for (const int found : {1, 0}) {
        std::vector<RecordingScanner::Call> calls;
        auto decoder = ns::make<Decoder>(new RecordingScanner(&calls, {"token=s3cr3t-4711", 12, {}}, found));
        ns::log::Capture capture;
        decoder->decodeImage(frame.data(), 1, 0, 2, 2, 8, cg::rectZero);
        decoder->decodeImage(frame.data(), 7, 0, 2, 2, 8, cg::rectZero);
        const auto lines = capture.messages();
        ASSERT_EQ(capture.count("result ----->"), 2u);
        EXPECT_EQ(lines[0], found ? "result -----> 12 (17 bytes of text)" : "result -----> 0 (0 bytes of text)");
        EXPECT_EQ(lines[1], "result -----> 0 (0 bytes of text)");
        EXPECT_FALSE(capture.contains("s3cr3t"));
    }
}

}  // namespace
