// The innermost loop: span functions over a 64- and a 640-pixel row (pixels per second), and the
// static-art blitter for a 44 x 44 tile and a 64 x 96 figure, clipped and unclipped (sprites per
// second, and the sprite's area in pixels per second). SpanCopy is the reference the other spans are
// read against, in the same run.
#include "fixtures/art_writer.h"
#include "render/render_blend.h"
#include "render/render_hues.h"
#include "render/render_sprites.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A source row with the mix a sprite has: mostly colours, some greys, one pixel in eight transparent.
std::vector<uint16_t> sourceRow(size_t n) {
    std::vector<uint16_t> s(n);
    uint32_t x = 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245 + 12345;
        s[i] = i % 8 == 3 ? 0 : i % 5 == 0 ? 0x4210 : static_cast<uint16_t>((x >> 9) & 0x7FFF);
    }
    return s;
}

void fillHues() {
    std::vector<HueManager::HueEntry> entries(HueManager::kHueCount);
    for (size_t k = 0; k < entries.size(); ++k)
        for (size_t i = 0; i < 32; ++i) entries[k].colours[i] = static_cast<uint16_t>(1 + k * 7 + i * 991);
    HueManager::ReplaceEntries(0, entries);
    g_CurrentHueRow = 1234;
    SelectBlendTable(4);
}

void spanBenchmark(benchmark::State& state, SpanFunction span) {
    fillHues();
    const auto n = static_cast<int32_t>(state.range(0));
    const std::vector<uint16_t> source = sourceRow(static_cast<size_t>(n));
    std::vector<uint16_t> target(static_cast<size_t>(n), 0x1234);
    for (auto _ : state) {
        span(target.data(), source.data(), n);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}

#define SPAN_BENCHMARK(name)                                                                                 \
    void BM_##name(benchmark::State& state) {                                                                \
        spanBenchmark(state, name);                                                                          \
    }                                                                                                        \
    BENCHMARK(BM_##name)->Arg(64)->Arg(640)

SPAN_BENCHMARK(SpanCopy);
SPAN_BENCHMARK(SpanCopyTrans);
SPAN_BENCHMARK(SpanHue);
SPAN_BENCHMARK(SpanHueTrans);
SPAN_BENCHMARK(SpanTranslucentTrans);
SPAN_BENCHMARK(SpanBlend);

// A floor tile: a 44 x 44 diamond-topped block; a figure: 64 x 96 with a body and two arms, so that
// most rows have several runs.
std::vector<uint16_t> tilePixels() {
    std::vector<uint16_t> p(44 * 44, 0);
    for (int y = 0; y < 44; ++y) {
        const int half = y < 22 ? y + 1 : 22;
        for (int x = 22 - half; x < 22 + half; ++x)
            p[static_cast<size_t>(y * 44 + x)] = static_cast<uint16_t>(0x2000 + x + y);
    }
    return p;
}

std::vector<uint16_t> figurePixels() {
    std::vector<uint16_t> p(64 * 96, 0);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool body = x >= 22 && x < 42;
            const bool arms = y > 20 && y < 60 && ((x >= 10 && x < 18) || (x >= 46 && x < 54));
            const bool head = y < 18 && x >= 26 && x < 38;
            if ((y >= 18 && body) || arms || head)
                p[static_cast<size_t>(y * 64 + x)] = static_cast<uint16_t>(0x4000 + x * y);
        }
    }
    return p;
}

struct SpriteCase {
    int width;
    int height;
    std::vector<uint8_t> record;
};

const SpriteCase& spriteCase(int which) {
    static const SpriteCase tile{44, 44, fixtures::encodeStaticArt(44, 44, tilePixels())};
    static const SpriteCase figure{64, 96, fixtures::encodeStaticArt(64, 96, figurePixels())};
    return which == 0 ? tile : figure;
}

// range(0): 0 tile, 1 figure; range(1): 0 unclipped, 1 clipped (a clip that cuts a quarter off the
// left and the top); range(2): the span: 0 SpanCopyTrans, 1 the keyed-copy functor inlined into the
// run loop, 2 SpanHue, 3 SpanHueTrans (both drawn from the hue cache after the first draw), 4 the
// keyed hue functor inlined, hueing every pixel on every draw.
void BM_DrawRleSprite(benchmark::State& state) {
    fillHues();
    const SpriteCase& c = spriteCase(static_cast<int>(state.range(0)));
    const bool clipped = state.range(1) != 0;
    const int64_t span = state.range(2);
    const SpanFunction function = span == 2 ? SpanHue : span == 3 ? SpanHueTrans : SpanCopyTrans;
    constexpr int kPitch = 640, kHeight = 480;
    std::vector<uint16_t> screen(kPitch * kHeight, 0x1111);
    SetDrawTarget(screen.data(), kPitch);
    const plat::Rect clip{100 + c.width / 4, 100 + c.height / 4, kPitch, kHeight};
    for (auto _ : state) {
        if (span == 1) {
            const StaticArtImage decoded = DecodeStaticArt(c.record);
            if (clipped)
                drawRleSprite(spans::copyTrans(), decoded, clip, 100, 100);
            else
                drawRleSpriteNoClip(spans::copyTrans(), decoded, 100, 100);
        } else if (span == 4) {
            const StaticArtImage decoded = DecodeStaticArt(c.record);
            if (clipped)
                drawRleSprite(spans::hueTrans(), decoded, clip, 100, 100);
            else
                drawRleSpriteNoClip(spans::hueTrans(), decoded, 100, 100);
        } else if (clipped) {
            DrawRleSprite(function, c.record, clip, 100, 100);
        } else {
            DrawRleSpriteNoClip(function, c.record, 100, 100);
        }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    const int64_t sprites = static_cast<int64_t>(state.iterations());
    state.SetItemsProcessed(sprites);
    state.counters["px/s"] =
        benchmark::Counter(static_cast<double>(sprites) * c.width * c.height * (clipped ? 9.0 / 16.0 : 1.0),
                           benchmark::Counter::kIsRate);
    SetDrawTarget(nullptr, 0);
}
BENCHMARK(BM_DrawRleSprite)->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2, 3, 4}});

} // namespace
