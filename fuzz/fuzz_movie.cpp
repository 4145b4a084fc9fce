// A movie file: its chunks read into the rings as the stream player reads them, every picture
// decoded (key and delta palette frames, DCT frames of both types on both colour paths) and turned
// into pixels, every audio chunk taken.
#include "fuzz_check.h"
#include "media/media_movie_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QmPlayer record;
    auto ctx = movie::QmMakeContext(&record, movie::QmMemorySource({data, size}));
    movie::QmPreRead(*ctx);
    plat::Dib frame;
    // DCT frames go to surfaces of exactly their size, so that a write past them is seen.
    auto dct = std::make_unique<movie::QmDctState>();
    plat::Dib dctFrames[2];
    bool doubled = size > 0 && (data[size - 1] & 1) != 0;
    movie::QmBuildColourTables(*dct, plat::PixelFormat::Rgb555, doubled, 100);
    for (int pass = 0; pass < 4096; ++pass) {
        while (const movie::QmEntry* e = ctx->video.front()) {
            FUZZ_CHECK(size_t{e->offset} + e->bytes <= ctx->video.size());
            const std::span<const uint8_t> payload(ctx->video.data() + e->offset, e->bytes);
            int32_t w = 0, h = 0;
            if ((e->kind == 3 || e->kind == 4) && movie::QmDctFrameSize(payload, &w, &h)) {
                FUZZ_CHECK(w > 0 && h > 0 && w <= 2048 && h <= 2048);
                if (!dctFrames[0].valid() || dctFrames[0].surface().h != h) {
                    for (plat::Dib& d : dctFrames)
                        d = plat::createDib(w * (doubled ? 2 : 1), h, plat::PixelFormat::Rgb555);
                }
                if (dctFrames[0].surface().w == w * (doubled ? 2 : 1))
                    movie::QmDecodeDctFrame(*dct, e->kind, payload, dctFrames[0].surface(),
                                            dctFrames[1].surface());
                std::swap(dctFrames[0], dctFrames[1]);
            }
            const bool ok = e->kind == 1   ? movie::QmDecodePalettedKey(ctx->palette, payload)
                            : e->kind == 2 ? movie::QmDecodePalettedDelta(ctx->palette, payload)
                                           : false;
            movie::QmPaletteState& s = ctx->palette;
            if (ok) {
                FUZZ_CHECK(s.current.size() == static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
                if (!frame.valid()) frame = plat::createDib(s.width * 2, s.height, plat::PixelFormat::Rgb565);
                movie::QmBuildPaletteTable(s, plat::PixelFormat::Rgb565, true);
                movie::QmConvertPaletted(s, frame.surface(), true);
            }
            ctx->video.pop();
        }
        int32_t sum = 0;
        while (const movie::QmEntry* e = ctx->audio.front()) {
            FUZZ_CHECK(size_t{e->offset} + e->bytes <= ctx->audio.size() && e->bytes % 4 == 0);
            const auto* samples = reinterpret_cast<const int16_t*>(ctx->audio.data() + e->offset);
            for (uint32_t k = 0; k < e->bytes / 2; ++k) sum += samples[k];
            ctx->audio.pop();
        }
        FUZZ_CHECK(sum > INT32_MIN);
        if (movie::QmReadChunk(*ctx) == movie::kQmReadEnd) break;
    }
    return 0;
}
