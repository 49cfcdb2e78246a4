/*
 * Exercises image decoding and encoding through cg::ImageSource, cg::ImageDestination and
 * ui::Image, using PNG, JPEG, GIF and WebP byte fixtures built in memory. Each test creates a
 * source from whole or partial bytes, reads its status, type, frame count and property
 * dictionaries, and decodes frames whose premultiplied pixels are checked with the pixeltest
 * helpers. Incremental sources are fed growing prefixes of one file through updateData. Written
 * files are read back through a fresh source to check what the destination kept. GIF frames are
 * requested in several orders to check that composited results do not depend on earlier requests.
 */
#include "platform/cg/ImageSource.h"

#include <gtest/gtest.h>

#include "platform/cg/UIImage.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "tests/platform/cg/ImageFixtures.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// Opaque white, which the tests expect in the bottom-right quadrant of the fixture pictures;
// PixelTestSupport provides the other quadrant colours but not this one.
const RGBA kWhite{255, 255, 255, 255};

// Gives -1 when the dictionary is null, the key is absent or the value is not a number, so a
// missing property fails a comparison against 0 (as a GIF delay of 0 is) instead of passing or
// crashing.
double number(const ns::Ref<ns::Dictionary>& dict, std::string_view key) {
    auto n = dict ? ns::cast<ns::Number>(dict->objectForKey(key)) : ns::Ref<ns::Number>();
    return n ? n->doubleValue() : -1;
}

// A null input yields null, so lookups chain into number() without checks, and tests use a null
// result to show that a property group is absent.
ns::Ref<ns::Dictionary> sub(const ns::Ref<ns::Dictionary>& dict, std::string_view key) {
    return dict ? ns::cast<ns::Dictionary>(dict->objectForKey(key)) : ns::Ref<ns::Dictionary>();
}

// Calls create on any bytes, since the error tests show it returns a source even for garbage; a
// failed decode therefore surfaces as a null image, not a null source.
ns::Ref<cg::Image> decode(const fixtures::Bytes& bytes, std::size_t index = 0) {
    return cg::ImageSource::create(fixtures::data(bytes))->createImage(index);
}

// JPEG bytes of the quadrant picture with the EXIF orientation written in.
fixtures::Bytes withOrientation(const fixtures::Bytes& jpeg, int orientation) {
    auto source = cg::ImageSource::create(fixtures::data(jpeg));
    auto out = ns::make<ns::MutableData>();
    // Uses a destination of the source's own type holding exactly one image, so the result stays a
    // JPEG that differs only in the property added below.
    auto destination = cg::ImageDestination::create(out, source->type(), 1);
    destination->addImageFromSource(*source, 0,
                                    ns::Dictionary::of({{"Orientation", ns::Number::withInt(orientation)}}));
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; a failed finalize still fails the test and returns whatever bytes were written.
    EXPECT_TRUE(destination->finalize());
    return out->bytes();
}

}  // namespace

// The middle pixel is half-transparent blue stored premultiplied, while PNG keeps straight alpha,
// so the round trip converts both ways and the tolerance of 1 covers the rounding. Properties are
// read before createImage to show they come from the header alone.
TEST(ImageSourceTest, PngRoundTripKeepsPremultipliedPixelsAndReportsPropertiesWithoutDecoding) {
    auto original = imageOf(3, 1, {kRed, {0, 0, 128, 128}, kClear});
    auto png = ui::pngRepresentation(*ui::Image::withCGImage(original));
    ASSERT_TRUE(png);
    auto source = cg::ImageSource::create(*png);
    EXPECT_EQ(source->status(), cg::ImageSource::Status::Complete);
    EXPECT_EQ(source->type(), "public.png");
    EXPECT_EQ(source->count(), 1u);
    auto props = source->propertiesAtIndex(0);
    EXPECT_EQ(number(props, "PixelWidth"), 3);
    EXPECT_EQ(number(props, "PixelHeight"), 1);
    EXPECT_EQ(number(props, "HasAlpha"), 1);
    auto decoded = source->createImage(0);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(near(decoded->pixelAt(0, 0), kRed, 0));
    EXPECT_TRUE(near(decoded->pixelAt(1, 0), {0, 0, 128, 128}, 1));
    EXPECT_TRUE(near(decoded->pixelAt(2, 0), kClear, 0));
}

TEST(ImageSourceTest, BaselineAndProgressiveJpegDecode) {
    // Both the baseline and the progressive encoding of the 48 × 32 picture must decode alike.
    // Samples sit 4 pixels in from each corner, away from the quadrant edges where compression
    // blurs colours, and the tolerance of 12 covers JPEG loss.
    for (const bool progressive : {false, true}) {
        auto image = decode(fixtures::jpeg(48, 32, progressive));
        ASSERT_TRUE(image) << progressive;
        EXPECT_EQ(image->width(), 48);
        EXPECT_EQ(image->height(), 32);
        EXPECT_TRUE(image->isOpaque());
        EXPECT_TRUE(near(image->pixelAt(4, 4), kRed, 12));
        EXPECT_TRUE(near(image->pixelAt(44, 4), kGreen, 12));
        EXPECT_TRUE(near(image->pixelAt(4, 28), kBlue, 12));
        EXPECT_TRUE(near(image->pixelAt(44, 28), kWhite, 12));
    }
}

TEST(ImageSourceTest, TruncatedProgressiveJpegGivesAPartialImage) {
    const fixtures::Bytes whole = fixtures::jpeg(64, 64, true);
    // Only the first scan (the coarse one with each block's average) arrives.
    const std::size_t cut = fixtures::startOfScan(whole, 1);
    ASSERT_GT(cut, 0u);
    // The prefix ends where the second scan begins; if that scan started at byte 900, the part
    // would hold bytes 0–899, with every header and nothing of the refining scans.
    const fixtures::Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));

    // Each updateData call below passes the whole prefix received so far, not only the new bytes;
    // the flag says whether these are the final bytes.
    auto source = cg::ImageSource::createIncremental();
    // Four bytes are too few for the frame header, so the status stays ReadingHeader and no image
    // can be made yet.
    source->updateData(ns::Data(fixtures::Bytes(part.begin(), part.begin() + 4)), false);
    EXPECT_EQ(source->status(), cg::ImageSource::Status::ReadingHeader);
    EXPECT_FALSE(source->createImage(0));

    source->updateData(ns::Data(part), false);
    EXPECT_EQ(source->status(), cg::ImageSource::Status::Incomplete);
    // With only the coarse scan the image can show no more than block averages, hence the
    // tolerance of 40. The samples lie in the middle of the 32 × 32 quadrants, where whole blocks
    // are one colour.
    auto partial = source->createImage(0);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->width(), 64);
    EXPECT_TRUE(near(partial->pixelAt(10, 10), kRed, 40));
    EXPECT_TRUE(near(partial->pixelAt(54, 54), kWhite, 40));

    // Passing the whole file with the final flag completes the source, and the same index then
    // decodes at full detail within the usual 12.
    source->updateData(ns::Data(whole), true);
    EXPECT_EQ(source->status(), cg::ImageSource::Status::Complete);
    EXPECT_TRUE(near(source->createImage(0)->pixelAt(10, 10), kRed, 12));
}

TEST(ImageSourceTest, GreyscaleAndCmykJpegsDecodeToOpaqueColour) {
    const int w = 48, h = 32;
    // Four quadrants as in the other fixtures; the last is a mid grey where white would be, so
    // that the CMYK black channel is seen scaling the colour.
    const RGBA kGrey{128, 128, 128, 255};
    // Gives the quadrant colour at a pixel, with the white quadrant swapped for mid grey.
    auto colourAt = [&](int x, int y) {
        const RGBA c = fixtures::quadrant(x, y, w, h);
        return c.r == 255 && c.g == 255 && c.b == 255 ? kGrey : c;
    };
    fixtures::Bytes grey, invertedCmyk;
    // Greyscale takes one byte per pixel, the mean of red, green and blue (red gives (255 + 0 + 0)
    // / 3 = 85, grey gives 128); CMYK takes four bytes per pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGBA c = colourAt(x, y);
            grey.push_back(static_cast<std::uint8_t>((c.r + c.g + c.b) / 3));
            // Inverted CMYK as Adobe writes it: each ink stored as 255 - ink.
            const bool isGrey = c.r == 128;
            invertedCmyk.insert(
                invertedCmyk.end(),
                {static_cast<std::uint8_t>(isGrey ? 255 : c.r), static_cast<std::uint8_t>(isGrey ? 255 : c.g),
                 static_cast<std::uint8_t>(isGrey ? 255 : c.b), static_cast<std::uint8_t>(isGrey ? 128 : 255)});
        }
    struct Case {
        const char* name;
        fixtures::Bytes jpeg;
        bool greyscale;
    };
    // The three encodings are a one-channel greyscale JPEG, a four-channel CMYK JPEG, and the same
    // CMYK samples written with the YCCK colour transform; only the greyscale case expects grey
    // levels instead of the quadrant colours.
    for (const Case& k :
         {Case{"grey", fixtures::encodeJpegSamples(grey, w, h, JCS_GRAYSCALE, 1, JCS_GRAYSCALE), true},
          Case{"cmyk", fixtures::encodeJpegSamples(invertedCmyk, w, h, JCS_CMYK, 4, JCS_CMYK), false},
          Case{"ycck", fixtures::encodeJpegSamples(invertedCmyk, w, h, JCS_CMYK, 4, JCS_YCCK, true), false}}) {
        SCOPED_TRACE(k.name);
        auto image = decode(k.jpeg);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), w);
        EXPECT_EQ(image->height(), h);
        EXPECT_TRUE(image->isOpaque());
        for (const auto& [x, y] : {std::pair{4, 4}, {44, 4}, {4, 28}, {44, 28}}) {
            const RGBA c = colourAt(x, y);
            // The greyscale case must show the sample mean, so red decodes as (85, 85, 85).
            const int level = (c.r + c.g + c.b) / 3;
            EXPECT_TRUE(near(image->pixelAt(x, y), k.greyscale ? RGBA{level, level, level, 255} : c, 12))
                << x << "," << y;
        }
    }
}

TEST(ImageSourceTest, TruncatedBaselineJpegFillsTheMissingRowsWithOpaqueGrey) {
    const fixtures::Bytes whole = fixtures::jpeg(64, 64, false);
    // This is the offset of the first scan; everything before it is headers and tables, which must
    // arrive whole before any row can decode.
    const std::size_t scan = fixtures::startOfScan(whole, 0);
    ASSERT_GT(scan, 0u);
    // The first third of the entropy-coded data: the top rows arrive, the bottom ones never do.
    const fixtures::Bytes part(whole.begin(),
                               whole.begin() + static_cast<std::ptrdiff_t>(scan + (whole.size() - scan) / 3));

    // The part keeps the headers plus a third of the entropy-coded bytes: for a 1200-byte file
    // whose scan starts at 300, it ends at 300 + 900 / 3 = 600.
    auto source = cg::ImageSource::createIncremental();
    source->updateData(ns::Data(part), false);
    EXPECT_EQ(source->status(), cg::ImageSource::Status::Incomplete);
    auto partial = source->createImage(0);
    ASSERT_TRUE(partial);
    // The partial image keeps the full 64-row height. Rows decoded so far show the picture, and
    // the undecoded bottom rows must read as opaque (128, 128, 128) across the last row, within 4.
    EXPECT_EQ(partial->height(), 64);
    EXPECT_TRUE(near(partial->pixelAt(10, 2), kRed, 12));
    for (int x : {0, 31, 63}) EXPECT_TRUE(near(partial->pixelAt(x, 63), {128, 128, 128, 255}, 4)) << x;
}

TEST(ImageSourceTest, EveryExifOrientationShowsUpright) {
    // The quadrants red, green / blue, white as stored; what the top corners show once upright.
    struct Case {
        int exif;
        ui::ImageOrientation orientation;
        RGBA topLeft, topRight;
    };
    const fixtures::Bytes plain = fixtures::jpeg(48, 32, false);
    // EXIF 6 (Right), for example, turns the stored picture a quarter-turn clockwise, which brings
    // its left column to the top row: blue top-left, red top-right.
    for (const Case& k :
         {Case{1, ui::ImageOrientation::Up, kRed, kGreen}, Case{2, ui::ImageOrientation::UpMirrored, kGreen, kRed},
          Case{3, ui::ImageOrientation::Down, kWhite, kBlue},
          Case{4, ui::ImageOrientation::DownMirrored, kBlue, kWhite},
          Case{5, ui::ImageOrientation::LeftMirrored, kRed, kBlue}, Case{6, ui::ImageOrientation::Right, kBlue, kRed},
          Case{7, ui::ImageOrientation::RightMirrored, kWhite, kGreen},
          Case{8, ui::ImageOrientation::Left, kGreen, kWhite}}) {
        const fixtures::Bytes bytes = withOrientation(plain, k.exif);
        // The orientation written by withOrientation must read back from the properties unchanged.
        EXPECT_EQ(number(cg::ImageSource::create(fixtures::data(bytes))->propertiesAtIndex(0), "Orientation"), k.exif);
        auto image = ui::Image::withData(fixtures::data(bytes));
        ASSERT_TRUE(image) << k.exif;
        EXPECT_EQ(image->imageOrientation(), k.orientation);
        // Values 5 to 8 swap width and height, so the 48 × 32 stored picture shows as 32 × 48.
        const bool transposed = k.exif >= 5;
        EXPECT_EQ(image->size(), transposed ? (cg::Size{32, 48}) : (cg::Size{48, 32})) << k.exif;
        // Draws at scale 1 into a context the size of the upright image, so context pixels map one
        // to one to image points. The samples sit 3 pixels in from the top corners.
        auto context = cg::Context::createImageContext(image->size(), false, 1);
        image->drawInRect(cg::Rect{{0, 0}, image->size()}, *context);
        EXPECT_TRUE(near(context->pixelAt(3, 3), k.topLeft, 12)) << "exif " << k.exif;
        EXPECT_TRUE(near(context->pixelAt(context->width() - 4, 3), k.topRight, 12)) << "exif " << k.exif;

        // Asks for a thumbnail at most 24 pixels on its longer side, with the orientation applied:
        // 48 × 32 scales by 24 / 48 to 24 × 16, and the transposed cases become 16 × 24.
        auto upright = cg::ImageSource::create(fixtures::data(bytes))->createThumbnail(0, 24, true);
        ASSERT_TRUE(upright);
        EXPECT_EQ(upright->width(), transposed ? 16 : 24);
        EXPECT_EQ(upright->height(), transposed ? 24 : 16);
        EXPECT_TRUE(near(upright->pixelAt(1, 1), k.topLeft, 16)) << "exif " << k.exif;
    }
}

TEST(ImageSourceTest, ThumbnailsNeverEnlargeAndKeepStoredOrientationWithoutTransform) {
    auto source = cg::ImageSource::create(fixtures::data(withOrientation(fixtures::jpeg(48, 32, false), 6)));
    // Without the transform the EXIF 6 picture keeps its stored 48 × 32 shape, so a limit of 12
    // gives 12 × 8, not 8 × 12.
    auto stored = source->createThumbnail(0, 12, false);
    EXPECT_EQ(stored->width(), 12);
    EXPECT_EQ(stored->height(), 8);
    // A limit above the stored size gives the stored size rather than an enlargement, and a limit
    // of 0 gives no thumbnail.
    auto same = source->createThumbnail(0, 1000, false);
    EXPECT_EQ(same->width(), 48);
    EXPECT_FALSE(source->createThumbnail(0, 0, false));
}

TEST(ImageSourceTest, WritesExifAndGpsPropertiesWithoutRecompressing) {
    const fixtures::Bytes original = withOrientation(fixtures::jpeg(48, 32, false), 3);
    auto source = cg::ImageSource::create(fixtures::data(original));
    auto out = ns::make<ns::MutableData>();
    auto destination = cg::ImageDestination::create(out, "public.jpeg", 1);
    // The added groups are merged with the source's properties: orientation 3 is not given here,
    // yet it must survive, as checked below.
    destination->addImageFromSource(
        *source, 0,
        ns::Dictionary::of({{"{GPS}", ns::Dictionary::of({{"Latitude", ns::Number::withDouble(48.8566)},
                                                          {"LatitudeRef", ns::str("N")},
                                                          {"Longitude", ns::Number::withDouble(2.3522)},
                                                          {"LongitudeRef", ns::str("E")},
                                                          {"Altitude", ns::Number::withDouble(35.5)}})},
                            {"{Exif}", ns::Dictionary::of({{"DateTimeOriginal", ns::str("2024:01:02 03:04:05")},
                                                           {"UserComment", ns::str("bonjour")}})},
                            {"{TIFF}", ns::Dictionary::of({{"Make", ns::str("Maker")}})}}));
    ASSERT_TRUE(destination->finalize());

    // A fresh source over the written bytes shows what actually reached the file.
    auto written = cg::ImageSource::create(*out);
    auto props = written->propertiesAtIndex(0);
    EXPECT_EQ(number(props, "Orientation"), 3);  // kept from the source
    EXPECT_NEAR(number(sub(props, "{GPS}"), "Latitude"), 48.8566, 1e-4);
    EXPECT_NEAR(number(sub(props, "{GPS}"), "Longitude"), 2.3522, 1e-4);
    EXPECT_NEAR(number(sub(props, "{GPS}"), "Altitude"), 35.5, 1e-4);
    // String values are compared through description(), which the test expects to be the string's
    // own text.
    EXPECT_EQ(sub(props, "{GPS}")->objectForKey("LatitudeRef")->description(), "N");
    EXPECT_EQ(sub(props, "{Exif}")->objectForKey("DateTimeOriginal")->description(), "2024:01:02 03:04:05");
    EXPECT_EQ(sub(props, "{Exif}")->objectForKey("UserComment")->description(), "bonjour");
    EXPECT_EQ(sub(props, "{TIFF}")->objectForKey("Make")->description(), "Maker");

    // The compressed picture is carried over byte for byte.
    const auto& bytes = out->bytes();
    // Both offsets point at the first scan. The four-iterator std::equal also fails when the
    // ranges differ in length, so everything from the scan to the end of the file must be
    // identical, which shows the compressed data was copied and not re-encoded.
    const std::size_t a = fixtures::startOfScan(original, 0), b = fixtures::startOfScan(bytes, 0);
    EXPECT_TRUE(std::equal(original.begin() + static_cast<std::ptrdiff_t>(a), original.end(),
                           bytes.begin() + static_cast<std::ptrdiff_t>(b), bytes.end()));
}

TEST(ImageSourceTest, JpegEncodingHonoursQuality) {
    // Both encodings start from the same decoded picture, so only quality differs: 0.1 must give
    // fewer bytes than 1.0.
    auto image = ui::Image::withCGImage(decode(fixtures::jpeg(64, 64, false)));
    auto low = ui::jpegRepresentation(*image, 0.1);
    auto high = ui::jpegRepresentation(*image, 1.0);
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->length(), high->length());
    EXPECT_TRUE(near(decode(high->bytes())->pixelAt(5, 5), kRed, 8));
}

TEST(ImageSourceTest, GifFramesDelaysAndLoopCounts) {
    // Each frame gives left, top, width and height, then a colour and a delay in hundredths of a
    // second, as the notes beside them show; std::nullopt leaves out the graphic control block.
    const std::vector<fixtures::GifFrame> frames{
        {0, 0, 4, 4, 0, 0},             // red, delay 0
        {0, 0, 4, 4, 1, 2},             // green, 0.02 s
        {0, 0, 2, 2, 2, std::nullopt},  // blue top-left corner only, no control block
    };
    struct Case {
        std::optional<int> loop;
    };
    // The loop count is tried absent, 0 and 3. When it is absent, the file-level {GIF} group is
    // missing and loopCount() is empty; otherwise both report the value given.
    for (const Case& k : {Case{std::nullopt}, Case{0}, Case{3}}) {
        auto source = cg::ImageSource::create(fixtures::data(fixtures::gif(4, 4, frames, k.loop)));
        // error() is streamed on failure, so a bad fixture shows why the source rejected it.
        ASSERT_EQ(source->status(), cg::ImageSource::Status::Complete) << source->error();
        EXPECT_EQ(source->type(), "com.compuserve.gif");
        ASSERT_EQ(source->count(), 3u);
        auto gifProps = sub(source->properties(), "{GIF}");
        if (k.loop) {
            EXPECT_EQ(number(gifProps, "LoopCount"), *k.loop);
        } else {
            EXPECT_FALSE(gifProps);
        }
        EXPECT_EQ(source->loopCount(), k.loop ? std::optional<std::uint64_t>(*k.loop) : std::nullopt);
    }
    auto source = cg::ImageSource::create(fixtures::data(fixtures::gif(4, 4, frames, 3)));
    // Frame 0 has a control block with delay 0, so its delay properties exist and are 0 (a missing
    // one would read -1). Frame 1's 2 hundredths read 0.02, and frame 2, with no control block,
    // has no {GIF} group at all.
    EXPECT_EQ(number(sub(source->propertiesAtIndex(0), "{GIF}"), "DelayTime"), 0);
    EXPECT_EQ(number(sub(source->propertiesAtIndex(0), "{GIF}"), "UnclampedDelayTime"), 0);
    EXPECT_DOUBLE_EQ(number(sub(source->propertiesAtIndex(1), "{GIF}"), "UnclampedDelayTime"), 0.02);
    EXPECT_FALSE(sub(source->propertiesAtIndex(2), "{GIF}"));

    EXPECT_TRUE(near(source->createImage(0)->pixelAt(3, 3), kRed, 0));
    EXPECT_TRUE(near(source->createImage(1)->pixelAt(3, 3), kGreen, 0));
    // Frame 2 covers only the 2 × 2 top-left corner, yet the returned image is the full 4 × 4
    // canvas with the earlier green frame showing elsewhere. Index 3 is past the last frame and
    // gives null.
    auto last = source->createImage(2);
    EXPECT_TRUE(near(last->pixelAt(0, 0), kBlue, 0));
    EXPECT_TRUE(near(last->pixelAt(3, 3), kGreen, 0));  // the earlier frame shows around the small one
    EXPECT_FALSE(source->createImage(3));

    // A picture made from the bytes is the first frame; an animation is made from the frames.
    auto still = ui::Image::withData(fixtures::data(fixtures::gif(4, 4, frames, 3)));
    ASSERT_TRUE(still);
    // The still built by withData from the bytes holds only the first frame and no frame list.
    EXPECT_TRUE(still->frames().empty());
    EXPECT_TRUE(near(still->cgImage()->pixelAt(0, 0), kRed, 0));
    std::vector<ui::Image::Frame> all;
    for (std::size_t i = 0; i < source->count(); ++i) all.push_back({source->createImage(i), source->frameDelay(i)});
    // ui::Image::animated takes the decoded frames with their delays; a source without a loop
    // count would give 1 here.
    auto animation = ui::Image::animated(all, source->loopCount().value_or(1));
    EXPECT_EQ(animation->frames().size(), 3u);
    EXPECT_EQ(animation->loopCount(), 3u);
    // The expected 0.02 s matches frame 1's delay, the only one set above as non-zero. The
    // animation's own image must be the first frame's image object itself, not a copy.
    EXPECT_DOUBLE_EQ(animation->duration(), 0.02);
    EXPECT_EQ(animation->cgImage(), all.front().image);
}

TEST(ImageSourceTest, GifFramesComposeTheSameInAnyOrderOfAsking) {
    // Red everywhere; green top-left, undone afterwards; blue bottom-right, cleared afterwards;
    // one white pixel top-right.
    const std::vector<fixtures::GifFrame> frames{
        {0, 0, 4, 4, 0, 10, DISPOSE_DO_NOT},
        {0, 0, 2, 2, 1, 10, DISPOSE_PREVIOUS},
        {2, 2, 2, 2, 2, 10, DISPOSE_BACKGROUND},
        {3, 0, 1, 1, 3, 10, DISPOSE_DO_NOT},
    };
    struct Expected {
        RGBA topLeft, bottomRight, topRight;
    };
    // Frame 1's green is undone by its restore-previous disposal before frame 2 draws. Frame 2's
    // blue is cleared to transparent by its background disposal before frame 3, so frame 3 shows
    // red top-left and clear bottom-right.
    const Expected expected[] = {
        {kRed, kRed, kRed},
        {kGreen, kRed, kRed},
        {kRed, kBlue, kRed},
        {kRed, kClear, kWhite},
    };
    // The orders run forwards with repeats, backwards, and shuffled with repeats. Each uses a
    // fresh source, so whatever compositing state is kept between requests must give the same
    // canvas whichever frame was asked for before.
    const std::vector<std::size_t> orders[] = {{0, 1, 2, 3, 0, 1}, {3, 2, 1, 0}, {2, 0, 3, 1, 1, 2}};
    for (const auto& order : orders) {
        auto source = cg::ImageSource::create(fixtures::data(fixtures::gif(4, 4, frames, 0)));
        for (std::size_t index : order) {
            SCOPED_TRACE(index);
            auto image = source->createImage(index);
            ASSERT_TRUE(image);
            EXPECT_TRUE(near(image->pixelAt(0, 0), expected[index].topLeft, 0));
            EXPECT_TRUE(near(image->pixelAt(3, 3), expected[index].bottomRight, 0));
            EXPECT_TRUE(near(image->pixelAt(3, 0), expected[index].topRight, 0));
        }
        // An out-of-range request yields null and must not disturb later ones: frame 3 still shows
        // its white pixel afterwards.
        EXPECT_FALSE(source->createImage(4));
        EXPECT_TRUE(near(source->createImage(3)->pixelAt(3, 0), kWhite, 0));
    }
}

TEST(ImageSourceTest, WebpLossyAlphaAndAnimated) {
    // The lossy fixture has no alpha, so HasAlpha reads 0, and its quadrants are checked within 16
    // to allow for lossy compression.
    auto lossy = cg::ImageSource::create(fixtures::data(fixtures::webpLossy(32, 32)));
    EXPECT_EQ(lossy->type(), "org.webmproject.webp");
    EXPECT_EQ(number(lossy->propertiesAtIndex(0), "HasAlpha"), 0);
    auto picture = lossy->createImage(0);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(near(picture->pixelAt(4, 4), kRed, 16));
    EXPECT_TRUE(near(picture->pixelAt(28, 28), kWhite, 16));

    // Straight (200, 100, 0) at alpha 128 becomes premultiplied (100, 50, 0, 128): 200 × 128 / 255
    // ≈ 100.4 and 100 × 128 / 255 ≈ 50.2, each within 1 once rounded.
    auto alpha = decode(fixtures::webpLosslessAlpha(4, 4, {200, 100, 0, 128}));
    ASSERT_TRUE(alpha);
    EXPECT_FALSE(alpha->isOpaque());
    EXPECT_TRUE(near(alpha->pixelAt(1, 1), {100, 50, 0, 128}, 1));

    // Two 8 × 8 frames with delays of 50 and 70 milliseconds and a loop count of 2. frameDelay
    // reports seconds, and a WebP animation must not produce a {GIF} group.
    auto animated = cg::ImageSource::create(fixtures::data(fixtures::webpAnimated(8, 8, {{kRed, 50}, {kBlue, 70}}, 2)));
    ASSERT_EQ(animated->count(), 2u);
    EXPECT_EQ(animated->loopCount(), std::optional<std::uint64_t>(2));
    EXPECT_DOUBLE_EQ(animated->frameDelay(0), 0.05);
    EXPECT_DOUBLE_EQ(animated->frameDelay(1), 0.07);
    EXPECT_TRUE(near(animated->createImage(0)->pixelAt(2, 2), kRed, 0));
    EXPECT_TRUE(near(animated->createImage(1)->pixelAt(2, 2), kBlue, 0));
    EXPECT_FALSE(sub(animated->properties(), "{GIF}"));
}

TEST(ImageSourceTest, GarbageAndDamagedDataGiveClearErrors) {
    struct Case {
        fixtures::Bytes bytes;
        cg::ImageSource::Status status;
        std::string errorStart;
    };
    // These are the PNG signature followed by eight bytes that do not form a valid chunk, the JPEG
    // start marker with an empty APP0 segment and the end marker but no frame or scan, and a GIF
    // header cut off one byte into its screen descriptor. Each is recognised by type yet fails as
    // InvalidData.
    const fixtures::Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3, 4, 5, 6, 7, 8};
    const fixtures::Bytes jpegHead{0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0xFF, 0xD9};
    const fixtures::Bytes gifHead{'G', 'I', 'F', '8', '9', 'a', 1};
    // Plain text and an empty buffer both give UnknownType, but with different messages.
    for (const Case& k : {Case{{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
                               cg::ImageSource::Status::UnknownType,
                               "unrecognised image data"},
                          Case{{}, cg::ImageSource::Status::UnknownType, "no image data"},
                          Case{png, cg::ImageSource::Status::InvalidData, "PNG: "},
                          Case{jpegHead, cg::ImageSource::Status::InvalidData, "JPEG: "},
                          Case{gifHead, cg::ImageSource::Status::InvalidData, "GIF: "}}) {
        auto source = cg::ImageSource::create(fixtures::data(k.bytes));
        EXPECT_EQ(source->status(), k.status) << source->error();
        // rfind with a start position of 0 can only match at position 0, so this checks that the
        // error begins with the expected prefix.
        EXPECT_EQ(source->error().rfind(k.errorStart, 0), 0u) << source->error();
        EXPECT_EQ(source->count(), 0u);
        std::string error;
        // A failed decode must also fill the optional error string, and ui::Image must refuse the
        // same bytes.
        EXPECT_FALSE(source->createImage(0, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(ui::Image::withData(fixtures::data(k.bytes)));
    }
}

TEST(ImageSourceTest, HostileDimensionsAreRefusedBeforeDecoding) {
    // A GIF screen of 65535 x 65535.
    fixtures::Bytes gif = fixtures::gif(4, 4, {{0, 0, 4, 4, 0, 0}}, std::nullopt);
    // Bytes 6 to 9 of a GIF are the logical screen width and height, two little-endian 16-bit
    // values. Setting all four to 0xFF gives 65535 × 65535, about 4.3 billion pixels, which must
    // be refused at creation.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    auto gifSource = cg::ImageSource::create(fixtures::data(gif));
    EXPECT_EQ(gifSource->status(), cg::ImageSource::Status::InvalidData);
    EXPECT_NE(gifSource->error().find("pixel budget"), std::string::npos);

    // A JPEG whose frame header claims 60000 x 60000: its properties read, its pixels are refused.
    fixtures::Bytes jpeg = fixtures::jpeg(16, 16, false);
    // Finds the first baseline frame header, 0xFF 0xC0, after the start marker. A two-byte length
    // and a precision byte follow it, then height and width as big-endian 16-bit values, so bytes
    // i+5 to i+8 become 0xEA60 = 60000 each. The bound i + 8 < size keeps every write inside the
    // buffer.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 0xEA, jpeg[i + 6] = 0x60, jpeg[i + 7] = 0xEA, jpeg[i + 8] = 0x60;
            break;
        }
    }
    auto jpegSource = cg::ImageSource::create(fixtures::data(jpeg));
    // Properties come from the header alone, so the claimed 60000 is reported, while createImage
    // refuses the 3.6 billion pixels and says why.
    EXPECT_EQ(number(jpegSource->propertiesAtIndex(0), "PixelWidth"), 60000);
    std::string error;
    EXPECT_FALSE(jpegSource->createImage(0, &error));
    EXPECT_NE(error.find("pixel budget"), std::string::npos);
}
