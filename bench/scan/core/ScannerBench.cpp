// The scanner on camera-sized grey frames, and the QR path's stages against the barcode
// library's own QR reading of the same frames. Run with --benchmark_enable_random_interleaving=true
// and repetitions, pinned to one core.
#include <benchmark/benchmark.h>

#include <random>

#include <ZXing/ReadBarcode.h>

#include "scan/core/BinaryBitmap.h"
#include "scan/core/EnhancedFinderPatternFinder.h"
#include "scan/core/MultiScaleBarCodeScanner.h"
#include "scan/core/QRCodeReader.h"
#include "scan/core/ReaderException.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace {

// The decoders are given these sizes rather than each frame's own width and height, so both
// rendered frames must be 640 × 480.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Argument 0: a frame without a code (paper, blocks, a little noise); 1: a version 5 QR code.
const scantest::GreyFrame& frame(std::int64_t withCode) {
    // Both frames are rendered once, on the first call, with fixed seeds, so every benchmark sees
    // the same pixels.
    static const scantest::GreyFrame frames[2] = {
        [] {
            std::mt19937 random(1);
            scantest::FrameLook look;
            look.noiseSigma = 4;
            look.blurSigma = 0.8;
            return scantest::renderEmptyFrame(look, random);
        }(),
        [] {
            std::mt19937 random(2);
            scantest::FrameLook look;
            look.modulePixels = 4;
            look.angleDegrees = 20;
            look.blurSigma = 0.8;
            return scantest::renderFrame(
                scantest::qrSymbol("https://example.test/parcel/4711", 5, scantest::QrLevel::M), look, random);
        }(),
    };
    // Any nonzero argument selects the frame with a code.
    return frames[withCode ? 1 : 0];
}

// Copies the grey bytes into the library's own array type, which the luminance source takes.
zxing::ArrayRef<char> bytesOf(const scantest::GreyFrame& grey) {
    zxing::ArrayRef<char> bytes(grey.pixels.size());
    std::copy(grey.pixels.begin(), grey.pixels.end(), bytes.data());
    return bytes;
}

void scanFrames(benchmark::State& state, int mask) {
    // The scanner benchmarks use only the empty frame, and one scanner object serves every
    // iteration.
    const scantest::GreyFrame& grey = frame(0);
    zxing::MultiScaleBarCodeScanner scanner;
    for (auto _ : state) {
        barcode::ScanResult result;
        benchmark::DoNotOptimize(scanner.decodeGrey(grey.pixels.data(), kWidth, kHeight, mask, &result));
    }
    state.SetItemsProcessed(state.iterations());
}

// The two modes differ only in the mask passed to decodeGrey.
void BM_ScannerQrMode(benchmark::State& state) {
    scanFrames(state, 4096);
}
void BM_ScannerBarcodeMode(benchmark::State& state) {
    scanFrames(state, 262072);
}

// Only the corner search is timed. The luminance source and binarized matrix are built once, and
// each iteration makes a new finder over the same matrix.
void BM_CornerSearch(benchmark::State& state) {
    const auto bytes = bytesOf(frame(state.range(0)));
    auto source =
        std::make_shared<const zxing::GreyscaleLuminanceSource>(bytes, kWidth, kHeight, 0, 0, kWidth, kHeight);
    const auto matrix = zxing::HybridBinarizer(source).blackMatrix();
    for (auto _ : state) {
        zxing::qrcode::EnhancedFinderPatternFinder finder(matrix, nullptr);
        // When the finder throws ReaderException, the exception is caught and ignored, so a failed
        // search is timed the same way as a successful one.
        try {
            benchmark::DoNotOptimize(finder.locateFinderPatterns(zxing::DecodeHints()));
        } catch (const zxing::ReaderException&) {}
    }
}

// This times the whole attempt: the source, binarizer, bitmap and decode are all rebuilt in every
// iteration.
void BM_OwnQrAttempt(benchmark::State& state) {
    const auto bytes = bytesOf(frame(state.range(0)));
    // This is the same mask as BM_ScannerQrMode passes, with the try-harder flag added.
    const zxing::DecodeHints hints(4096u | zxing::DecodeHints::kTryHarder);
    for (auto _ : state) {
        auto source =
            std::make_shared<const zxing::GreyscaleLuminanceSource>(bytes, kWidth, kHeight, 0, 0, kWidth, kHeight);
        zxing::BinaryBitmap bitmap(std::make_shared<const zxing::HybridBinarizer>(std::move(source)));
        try {
            benchmark::DoNotOptimize(zxing::qrcode::QRCodeReader().decode(bitmap, hints));
        } catch (const zxing::ReaderException&) {}
    }
}

// The library reads through an ImageView over the frame's pixels with only the QR format enabled,
// so it needs no copy into a library array.
void BM_LibraryQrReading(benchmark::State& state) {
    const scantest::GreyFrame& grey = frame(state.range(0));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ZXing::ReadBarcode(ZXing::ImageView(grey.pixels.data(), kWidth, kHeight, ZXing::ImageFormat::Lum), hints));
}

}  // namespace

BENCHMARK(BM_ScannerQrMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannerBarcodeMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CornerSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnQrAttempt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryQrReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
