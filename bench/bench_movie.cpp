// Frames of a 640 x 480 movie decoded to 16-bit pixels, frames per second: palette frames and DCT
// frames (type 3; type 4 all coded on the accurate path; type 4 with the frame before's unchanged
// macroblocks copied), against a plain copy of the same number of pixels.
#include "fixtures/movie_writer.h"
#include "media/media_movie_dct.h"
#include "media/media_movie_palette.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kW = 640, kH = 480;
constexpr size_t kPictures = 16;

struct Movie {
    std::vector<std::vector<uint8_t>> payloads; // the first a key frame, the rest deltas
};

// The scene of picture i: the detail slides four pixels a frame, with a band of new detail.
std::vector<uint8_t> picture(const std::vector<uint8_t>& scene, size_t i) {
    std::vector<uint8_t> p(scene.size());
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const int32_t from = x + 4 * static_cast<int32_t>(i);
            p[size_t(y * kW + x)] =
                from < kW ? scene[size_t(y * kW + from)] : static_cast<uint8_t>((x * y + i) % 256);
        }
    for (int32_t y = 200; y < 232; ++y)
        for (int32_t x = 0; x < kW; ++x)
            p[size_t(y * kW + x)] = static_cast<uint8_t>((x * 31 + y * 17 + i * 5) % 256);
    return p;
}

std::vector<uint8_t> baseScene() {
    std::vector<uint8_t> scene(size_t(kW) * kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            scene[size_t(y * kW + x)] = static_cast<uint8_t>((x / 8 * 7 + y / 8 * 13) % 251);
    return scene;
}

fixtures::MovieDescription description() {
    fixtures::MovieDescription d;
    d.width = kW;
    d.height = kH;
    for (int k = 0; k < 256; ++k) d.palette.push_back({uint8_t(k), uint8_t(k * 3), uint8_t(255 - k)});
    d.vectors = {{4, 0}, {-4, 0}, {0, 4}};
    d.dctVectors = {{4, 0}};
    return d;
}

enum class DctKind { Type3, Type4Accurate, Type4Copies };

// The same pictures as DCT frames of one kind.
const Movie& dctMovie(DctKind kind) {
    static Movie movies[3];
    Movie& m = movies[static_cast<int>(kind)];
    if (!m.payloads.empty()) return m;
    const fixtures::MovieDescription d = description();
    const std::vector<uint8_t> scene = baseScene();
    std::vector<fixtures::DctPicture> pictures;
    for (size_t i = 0; i < kPictures; ++i) {
        fixtures::DctPicture pic;
        pic.type = kind == DctKind::Type3 ? 3 : 4;
        pic.quality = 80;
        pic.accurate = kind == DctKind::Type4Accurate;
        for (uint8_t index : picture(scene, i)) pic.rgb.push_back(d.palette[index]);
        pictures.push_back(std::move(pic));
    }
    for (size_t i = 0; i < kPictures; ++i)
        m.payloads.push_back(fixtures::buildDctFrame(
            d, pictures[i], kind == DctKind::Type4Copies && i > 0 ? &pictures[i - 1] : nullptr));
    return m;
}

// A scene that slides four pixels a frame, with a band of new detail each frame.
const Movie& movie() {
    static const Movie m = [] {
        const fixtures::MovieDescription d = description();
        const std::vector<uint8_t> scene = baseScene();
        Movie out;
        std::vector<uint8_t> previous;
        for (size_t i = 0; i < kPictures; ++i) {
            std::vector<uint8_t> p = picture(scene, i);
            out.payloads.push_back(i == 0 ? fixtures::buildKeyFrame(d, p)
                                          : fixtures::buildDeltaFrame(d, previous, p));
            previous = std::move(p);
        }
        return out;
    }();
    return m;
}

void BM_MoviePaletteFrames(benchmark::State& state) {
    const Movie& m = movie();
    movie::QmPaletteState palette;
    plat::Dib target = plat::createDib(kW, kH, plat::PixelFormat::Rgb565);
    size_t next = 0;
    for (auto _ : state) {
        const auto& payload = m.payloads[next];
        const bool ok = next == 0 ? movie::QmDecodePalettedKey(palette, payload)
                                  : movie::QmDecodePalettedDelta(palette, payload);
        if (!ok) state.SkipWithError("a frame failed");
        if (next == 0) movie::QmBuildPaletteTable(palette, plat::PixelFormat::Rgb565, false);
        movie::QmConvertPaletted(palette, target.surface(), false);
        benchmark::DoNotOptimize(target.surface().pixels);
        benchmark::ClobberMemory();
        next = (next + 1) % m.payloads.size();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoviePaletteFrames);

void BM_MovieDctFrames(benchmark::State& state) {
    const Movie& m = dctMovie(static_cast<DctKind>(state.range(0)));
    auto dct = std::make_unique<movie::QmDctState>();
    movie::QmBuildColourTables(*dct, plat::PixelFormat::Rgb565, false, 100);
    plat::Dib frames[2] = {plat::createDib(kW, kH, plat::PixelFormat::Rgb565),
                           plat::createDib(kW, kH, plat::PixelFormat::Rgb565)};
    const int32_t type = state.range(0) == 0 ? 3 : 4;
    size_t next = 0;
    for (auto _ : state) {
        if (!movie::QmDecodeDctFrame(*dct, type, m.payloads[next], frames[0].surface(), frames[1].surface()))
            state.SkipWithError("a frame failed");
        std::swap(frames[0], frames[1]);
        benchmark::DoNotOptimize(frames[1].surface().pixels);
        benchmark::ClobberMemory();
        next = (next + 1) % m.payloads.size();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 0: type 3; 1: type 4, all coded, accurate colour; 2: type 4 with copies.
BENCHMARK(BM_MovieDctFrames)->Arg(0)->Arg(1)->Arg(2);

// The reference: the same number of 16-bit pixels copied.
void BM_MoviePixelCopy(benchmark::State& state) {
    std::vector<uint16_t> src(size_t(kW) * kH, 0x7BEF), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoviePixelCopy);

} // namespace
