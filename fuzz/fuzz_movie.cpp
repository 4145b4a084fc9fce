// A movie file: its chunks read into the rings as the stream player reads them, every picture
// decoded (key and delta palette frames) and converted to pixels, every audio chunk taken.
#include "fuzz_check.h"
#include "media/media_movie_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QmPlayer record;
    auto ctx = movie::QmMakeContext(&record, movie::QmMemorySource({data, size}));
    movie::QmPreRead(*ctx);
    plat::Dib frame;
    for (int pass = 0; pass < 4096; ++pass) {
        while (const movie::QmEntry* e = ctx->video.front()) {
            FUZZ_CHECK(size_t{e->offset} + e->bytes <= ctx->video.size());
            const std::span<const uint8_t> payload(ctx->video.data() + e->offset, e->bytes);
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
