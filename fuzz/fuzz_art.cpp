// The art decoders on any record: static art, gump art and animation records must never read past
// the record nor draw outside their clip, and the blitter and the pixel test must agree on every
// pixel of a static image they both accept.
// Input: byte 0 picks the format (0 static art, 1 gump art, 2 animation), bytes 1 and 2 the
// position, bytes 3 to 6 the gump art's extra word; the rest is the record.
#include "fuzz_check.h"
#include "render/render_anim.h"
#include "render/render_gump_art.h"
#include "render/render_sprites.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kBorder = 16;
constexpr int kInside = 64;
constexpr int kPitch = kInside + 2 * kBorder;
constexpr uint16_t kUntouched = 0x5555;

// A target with a border the blitters must leave alone: the clip is the inside.
struct Canvas {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(kPitch * kPitch, kUntouched);
    uint16_t* inside() { return pixels.data() + kBorder * kPitch + kBorder; }
    bool borderUntouched() const {
        for (int y = 0; y < kPitch; ++y)
            for (int x = 0; x < kPitch; ++x) {
                const bool border =
                    x < kBorder || y < kBorder || x >= kBorder + kInside || y >= kBorder + kInside;
                if (border && pixels[static_cast<size_t>(y * kPitch + x)] != kUntouched) return false;
            }
        return true;
    }
};

void staticArt(std::span<const uint8_t> record, int x, int y) {
    Canvas canvas;
    SetDrawTarget(canvas.inside(), kPitch);
    DrawRleSprite(SpanCopyTrans, record, {0, 0, kInside, kInside}, x, y);
    FUZZ_CHECK(canvas.borderUntouched());

    const StaticArtImage art = DecodeStaticArt(record);
    if (art && art.width <= kInside && art.height <= kInside) {
        Canvas whole;
        std::fill(whole.pixels.begin(), whole.pixels.end(), 0);
        SetDrawTarget(whole.inside(), kPitch);
        DrawRleSpriteNoClip(SpanCopy, record, 0, 0);
        for (int py = 0; py < art.height; ++py)
            for (int px = 0; px < art.width; ++px)
                FUZZ_CHECK(whole.inside()[py * kPitch + px] == GetArtPixel(record, px, py));
    } else {
        for (int py = -1; py < 70; ++py) GetArtPixel(record, py, py);
    }
    SetDrawTarget(nullptr, 0);
}

void gumpArt(std::span<const uint8_t> record, uint32_t extra, int x, int y) {
    // kInside x kInside pixels with a guard of kBorder rows before and after.
    std::vector<uint16_t> pixels(static_cast<size_t>(kInside * (kInside + 2 * kBorder)), kUntouched);
    uint16_t* target = pixels.data() + kBorder * kInside;
    GumpArt::drawImage(SpanCopy, GumpArt::Decode(record, extra), {-100, -100, 1000, 1000}, x, y, target,
                       kInside, kInside);
    for (size_t i = 0; i < static_cast<size_t>(kBorder * kInside); ++i) {
        FUZZ_CHECK(pixels[i] == kUntouched);
        FUZZ_CHECK(pixels[pixels.size() - 1 - i] == kUntouched);
    }
}

void animation(std::span<const uint8_t> record) {
    const AnimRecord anim(record);
    uint32_t sum = 0;
    for (uint32_t f = 0; f < anim.frameCount(); ++f) {
        ForEachAnimRun(anim.frame(f), [&](const AnimRun& run) {
            for (int i = 0; i < run.length; ++i) sum += run.indices[i];
        });
    }
    FUZZ_CHECK(sum < 0xFFFFFFFFu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7) return 0;
    const int x = static_cast<int8_t>(data[1]);
    const int y = static_cast<int8_t>(data[2]);
    uint32_t extra = 0;
    std::memcpy(&extra, data + 3, 4);
    // Exactly the record's bytes, so that a read past them is caught.
    const std::vector<uint8_t> record(data + 7, data + size);
    switch (data[0] % 3) {
    case 0:
        staticArt(record, x, y);
        break;
    case 1:
        gumpArt(record, extra, x, y);
        break;
    default:
        animation(record);
        break;
    }
    return 0;
}
