// The intro's test movie, "music/intro.wve": a small sun crossing a sky for four seconds, 320 by
// 240 at fifteen frames a second, two seconds of palette frames with PCM sound and two of DCT
// frames (both types, both colour paths) with IMA ADPCM, and its subtitle in "intro.enu".
#include "mkworld.h"

#include "fixtures/iff_writer.h"
#include "fixtures/movie_writer.h"

#include <cmath>
#include <filesystem>

namespace mkworld {
namespace {

constexpr int32_t kWidth = 320, kHeight = 240;
constexpr int32_t kFramesPerPart = 30;
constexpr int32_t kRate = 22050;
constexpr uint8_t kSun = 250, kGround = 200;

std::vector<uint8_t> skyFrame(int32_t frame) {
    std::vector<uint8_t> p(size_t{kWidth} * kHeight);
    const int32_t sunX = 40 + frame * 4, sunY = 150 - frame * 2;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t v = static_cast<uint8_t>(y * 160 / kHeight);
            if (y >= 190) v = static_cast<uint8_t>(kGround + (x / 16 + y / 8) % 8);
            const int32_t dx = x - sunX, dy = y - sunY;
            if (dx * dx + dy * dy < 18 * 18) v = kSun;
            p[size_t(y * kWidth + x)] = v;
        }
    }
    return p;
}

fixtures::MovieDescription part(int32_t first, fixtures::MovieAudio audio, int32_t channels) {
    fixtures::MovieDescription m;
    m.width = kWidth;
    m.height = kHeight;
    for (int k = 0; k < 256; ++k) {
        // A sky from deep blue to pale, greens for the ground, a yellow sun.
        if (k < 160)
            m.palette.push_back({uint8_t(20 + k / 2), uint8_t(40 + k), uint8_t(120 + k * 3 / 4)});
        else if (k < kSun)
            m.palette.push_back({uint8_t(30 + (k % 8) * 6), uint8_t(90 + (k % 8) * 10), uint8_t(30)});
        else
            m.palette.push_back({255, 220, 60});
    }
    if (audio == fixtures::MovieAudio::Pcm) {
        for (int32_t f = first; f < first + kFramesPerPart; ++f) m.frames.push_back(skyFrame(f));
    } else {
        // The second part in DCT frames: ten of type 3, then type 4, whose unchanged sky and
        // ground are copied from the frame before.
        for (int32_t f = first; f < first + kFramesPerPart; ++f) {
            fixtures::DctPicture pic;
            pic.type = f - first < 10 ? 3 : 4;
            pic.quality = 85;
            pic.accurate = f - first >= 20;
            for (uint8_t index : skyFrame(f)) pic.rgb.push_back(m.palette[index]);
            m.dctFrames.push_back(std::move(pic));
        }
        m.dctVectors = {{-4, 2}};
    }
    m.vectors = {{-4, 2}};
    m.audio = audio;
    m.channels = channels;
    m.rate = kRate;
    const int32_t frames = kRate * kFramesPerPart / 15;
    for (int32_t k = 0; k < frames; ++k) {
        const double t = double(first * kRate / 15 + k) / kRate;
        // A soft chord that swells and fades.
        const double envelope = std::sin(M_PI * t / 4.0);
        const double v =
            6000 * envelope * (std::sin(2 * M_PI * 220 * t) + 0.5 * std::sin(2 * M_PI * 330 * t));
        for (int32_t c = 0; c < channels; ++c)
            m.samples.push_back(static_cast<int16_t>(c == 0 ? v : v * 0.8));
    }
    return m;
}

} // namespace

void writeIntroMovie(WorldWriter& out) {
    // Two parts, each with its own audio header: the second's is read mid-stream.
    std::vector<uint8_t> bytes = fixtures::buildMovie(part(0, fixtures::MovieAudio::Pcm, 1));
    bytes.erase(bytes.end() - 8, bytes.end()); // without the first part's end chunk
    const std::vector<uint8_t> second =
        fixtures::buildMovie(part(kFramesPerPart, fixtures::MovieAudio::Ima, 2));
    bytes.insert(bytes.end(), second.begin(), second.end());
    std::error_code ec;
    std::filesystem::create_directories(out.folder() / "music", ec);
    out.write("music/intro.wve", bytes);

    fixtures::SectionDescription d;
    d.language = "enu";
    d.name = "intro";
    d.charSize = 2;
    d.strings = {u"Morning comes to Varenholt."};
    d.frames = {{10, 45}};
    out.write("intro.enu", fixtures::writeLanguageSection(d));
}

} // namespace mkworld
