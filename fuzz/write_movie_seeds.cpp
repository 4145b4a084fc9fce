// Writes the movie target's seeds (run by hand into fuzz/corpus/movie/ when the writer changes):
//   write_movie_seeds <corpus folder>
#include "fixtures/le_writer.h"
#include "fixtures/movie_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The small movie the audio seeds and the first hostile seed start from: 16 by 8 pixels, 16
// colours and four frames of 128 palette indexes, each index below 16.
fixtures::MovieDescription base() {
    fixtures::MovieDescription m;
    m.width = 16;
    m.height = 8;
    for (int k = 0; k < 16; ++k) m.palette.push_back({uint8_t(k * 16), uint8_t(255 - k * 16), uint8_t(k)});
    std::vector<uint8_t> a(16 * 8), b(16 * 8), c(16 * 8, 5);
    for (size_t k = 0; k < a.size(); ++k) {
        // The pattern in a repeats every 16 pixels, the width, so it makes upright stripes. In b
        // each index lasts three pixels, which does not divide the width, so its stripes shift
        // from row to row.
        a[k] = static_cast<uint8_t>(k % 16);
        b[k] = static_cast<uint8_t>((k / 3) % 16);
    }
    c[0] = 1;
    // The frame c is one flat colour apart from its first pixel, and a comes back after b, so the
    // sequence has both busy and nearly even pictures.
    m.frames = {a, b, a, c};
    m.vectors = {{4, 0}, {0, 4}};
    return m;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_movie_seeds <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "movie";
    bool ok = true;
    struct Seed {
        const char* name;
        fixtures::MovieAudio audio;
        int32_t channels;
        bool longHeader;
    } const seeds[] = {
        {"pictures", fixtures::MovieAudio::None, 1, true},
        {"pcm_mono", fixtures::MovieAudio::Pcm, 1, false},
        {"pcm_stereo", fixtures::MovieAudio::Pcm, 2, false},
        {"xa_mono", fixtures::MovieAudio::Xa, 1, false},
        {"xa_stereo", fixtures::MovieAudio::Xa, 2, false},
        {"ima", fixtures::MovieAudio::Ima, 2, false},
    };
    for (const Seed& s : seeds) {
        // A fresh description for each seed, because the samples below are appended and would
        // otherwise pile up from one seed to the next.
        fixtures::MovieDescription m = base();
        m.audio = s.audio;
        m.channels = s.channels;
        m.longLzHeader = s.longHeader;
        // 112 samples for each channel. The values run from -10000 to at most 9999, so they fit in
        // 16 bits: sample 0 is -10000 and sample 51 is -9753.
        for (int k = 0; k < 28 * 4 * s.channels; ++k)
            m.samples.push_back(static_cast<int16_t>(k * 397 % 20000 - 10000));
        // The call stands before ok so that it runs even after an earlier failure.
        ok = fixtures::writeMovie(out / s.name, m) && ok;
    }
    // A delta frame before its key frame, and a key frame of another size.
    fixtures::MovieDescription m = base();
    std::vector<uint8_t> hostile;
    fixtures::putChunk(hostile, "KWZf", fixtures::buildDeltaFrame(m, m.frames[0], m.frames[1]));
    fixtures::putChunk(hostile, "KWZk", fixtures::buildKeyFrame(m, m.frames[0]));
    // The picture given for it has 20 times 8 pixels, so this key frame agrees with its own width
    // and differs only from the 16 of the frames before it.
    fixtures::MovieDescription wide = m;
    wide.width = 20;
    fixtures::putChunk(hostile, "KWZk", fixtures::buildKeyFrame(wide, std::vector<uint8_t>(20 * 8, 3)));
    ok = fixtures::writeBytes(out / "hostile", hostile) && ok;

    // DCT frames: type 3, then type 4 with copies, then the accurate colour path, at 32 by 16.
    fixtures::MovieDescription d;
    d.width = 32;
    d.height = 16;
    for (int f = 0; f < 4; ++f) {
        fixtures::DctPicture pic;
        // Frame 0 is of type 3 and the other three of type 4; quality climbs from 60 to 90, and
        // only the last frame is accurate.
        pic.type = f == 0 ? 3 : 4;
        pic.accurate = f == 3;
        pic.quality = 60 + f * 10;
        // Blue stays at 40 in the first two frames, which makes their pictures equal; it varies by
        // pixel from the third on. Red and green never pass 248 and 240.
        for (int k = 0; k < 32 * 16; ++k)
            pic.rgb.push_back(
                {uint8_t(k % 32 * 8), uint8_t(k / 32 * 16), uint8_t(f < 2 ? 40 : (k * 7) % 256)});
        d.dctFrames.push_back(pic);
    }
    ok = fixtures::writeMovie(out / "dct", d) && ok;
    // DCT frames of an odd size with a negative one and a truncated one among them.
    std::vector<uint8_t> odd;
    fixtures::MovieDescription o = d;
    o.width = 20;
    o.height = 12;
    // Keeps the first 240 pixels so that the count matches the new 20 by 12 size.
    for (auto& pic : o.dctFrames) pic.rgb.resize(20 * 12);
    const std::vector<uint8_t> frame = fixtures::buildDctFrame(o, o.dctFrames[1], nullptr);
    // The type 4 frame goes in ahead of the type 3 one.
    fixtures::putChunk(odd, "QM2f", frame);
    fixtures::putChunk(odd, "MQMf", fixtures::buildDctFrame(o, o.dctFrames[0], nullptr));
    std::vector<uint8_t> negative = frame;
    // Changed in a copy, since the truncated chunk below still needs the frame as it was built.
    negative[1] = 0xFF;
    fixtures::putChunk(odd, "QM2f", negative);
    fixtures::putChunk(odd, "QM2f", std::span<const uint8_t>(frame.data(), frame.size() / 2));
    ok = fixtures::writeBytes(out / "dct_hostile", odd) && ok;
    return ok ? 0 : 1;
}
