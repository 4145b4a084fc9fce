// The stream player's loop: reads ahead, decodes one picture a pass, draws its subtitle, blits it
// into the target and paces itself by the audio clock of the sound thread.
#include "media/media_movie_player.h"

#include "core/language_section.h"
#include "core/report_log.h"
#include "media/media_movie_state.h"
#include "platform/time.h"

#include <algorithm>

namespace {

QmDrawTextFunc g_drawText = nullptr;
QmMeasureTextFunc g_measureText = nullptr;
const LanguageSection* g_subtitles = nullptr;

constexpr int32_t kAudioLead = 5; // frames the voice holds ahead of the cursor, about
// Caps the wait after one picture: 102 sleeps of 3 ms, about 306 ms, so a clock that stands still
// cannot hang the loop.
constexpr int kPaceWaits = 102;
constexpr uint32_t kPauseMs = 20;
constexpr int32_t kSubtitleY = 200;
constexpr uint16_t kSubtitleColour = 31;

using movie::QmPlayerContext;

int32_t widthScale(const QmPlayer& p) {
    return (p.flags & kQmDoubleWidth) != 0 ? 2 : 1;
}

void noteState(QmPlayerContext& ctx) {
    // The state is changed outside the lock; taking it here keeps the wake-up from falling between
    // a waiter's check of the state and its sleep, where it would be lost.
    std::lock_guard<std::mutex> hold(ctx.lock);
    ctx.stateChanged.notify_all();
}

void QmVideoOpen(QmPlayerContext& ctx) {
    QmPlayer& p = *ctx.player;
    if (p.audioOnly) return;
    if ((p.flags & kQmKeepColourAdjust) == 0) p.colourAdjust = 100;
    ctx.palette.colourAdjust = p.colourAdjust;
    // Caller buffers are decoded into directly and never blitted to the target, so their format
    // decides.
    const plat::PixelFormat format =
        (p.flags & kQmCallerBuffers) != 0 ? p.callerBuffers[0].format : p.target.format;
    movie::QmBuildColourTables(ctx.dct, format, (p.flags & kQmDoubleWidth) != 0, p.colourAdjust);
    ctx.videoOpen = true;
}

void QmVideoClose(QmPlayerContext& ctx) {
    if (!ctx.videoOpen) return;
    // The context owns the surfaces in frames, while frame holds views of them or of the caller's
    // buffers; both are reset together so that no view outlives its pixels.
    ctx.frames[0] = {};
    ctx.frames[1] = {};
    ctx.frame[0] = ctx.frame[1] = {};
    ctx.palette = {};
    ctx.videoOpen = false;
}

// The two frame surfaces, made on the first picture (the size never changes after it).
bool frameSurfaces(QmPlayerContext& ctx) {
    QmPlayer& p = *ctx.player;
    if ((p.flags & kQmCallerBuffers) != 0) {
        ctx.frame[0] = p.callerBuffers[0];
        ctx.frame[1] = p.callerBuffers[1];
    } else if (!ctx.frames[0].valid()) {
        // The width comes from ctx.palette even for types 3 and 4, whose size is stored there too,
        // so it must be set before this call.
        for (int k = 0; k < 2; ++k) {
            ctx.frames[k] =
                plat::createDib(ctx.palette.width * widthScale(p), ctx.palette.height, p.target.format);
            ctx.frame[k] = ctx.frames[k].surface();
        }
    }
    return ctx.frame[0].valid();
}

void QmDrawSubtitle(QmPlayerContext& ctx) {
    const QmPlayer& p = *ctx.player;
    const plat::Surface16& surface = ctx.frame[0];
    if (g_subtitles == nullptr || g_drawText == nullptr || g_measureText == nullptr || !surface.valid())
        return;
    int32_t index = -1;
    const std::u16string* text = g_subtitles->getStrForFrame(p.frameCounter.load(), index);
    if (text == nullptr || index == -1) return;
    int width = 0, height = 0, baseline = 0;
    g_measureText(text->c_str(), &width, &height, &baseline);
    // Centred on and clipped to the frame surface, whatever its size.
    const plat::Rect clip{0, 0, surface.w, surface.h};
    // Text 100 wide on a 320 surface starts at 110; text 400 wide starts at -40 and loses both
    // ends to the clip.
    g_drawText(surface.pixels, surface.pitchPx, text->c_str(), (surface.w - width) / 2, kSubtitleY,
               kSubtitleColour, clip);
}

void QmBlitFrame(QmPlayerContext& ctx) {
    const QmPlayer& p = *ctx.player;
    const plat::Surface16& src = ctx.frame[0];
    if ((p.flags & kQmCallerBuffers) != 0 || !p.target.valid() || !src.valid()) return;
    const bool lineTwice = (p.flags & kQmDoubleHeight) != 0;
    const bool everyOther = (p.flags & kQmInterlace) != 0;
    // For example, a 320 by 200 frame, doubled both ways and centred on an 800 by 600 target,
    // gives 640 by 400 at 80, 100. The output offsets are added after centring.
    const int32_t dw = ((p.flags & kQmDestWidth) != 0 ? p.destWidth : p.frameWidth) * widthScale(p);
    const int32_t dh =
        ((p.flags & kQmDestHeight) != 0 ? p.destHeight : p.frameHeight) * (lineTwice || everyOther ? 2 : 1);
    int32_t x = (p.flags & kQmCentreX) != 0 ? (p.target.w - dw) / 2 : 0;
    int32_t y = (p.flags & kQmCentreY) != 0 ? (p.target.h - dh) / 2 : 0;
    if ((p.flags & kQmAddOutputX) != 0) x += p.outputX;
    if ((p.flags & kQmAddOutputY) != 0) y += p.outputY;
    const plat::Rect whole{0, 0, src.w, src.h};
    if (!lineTwice && !everyOther) {
        plat::bltStretch(p.target, {x, y, x + dw, y + dh}, src, whole);
        return;
    }
    // Source line k goes to destination line 2k, and to 2k + 1 too unless every other line is left.
    for (int32_t k = 0; 2 * k < dh && k < src.h; ++k) {
        const plat::Rect line{0, k, src.w, k + 1};
        const int32_t top = y + 2 * k;
        plat::bltStretch(p.target, {x, top, x + dw, top + (lineTwice ? 2 : 1)}, src, line);
    }
}

void QmSwapFrameBuffers(QmPlayerContext& ctx) {
    // The owning surfaces and their views are swapped together so that an index still names the
    // same pixels in both arrays. The picture just decoded becomes frame[1], which is passed to
    // the DCT decoder as the frame before.
    std::swap(ctx.frames[0], ctx.frames[1]);
    std::swap(ctx.frame[0], ctx.frame[1]);
    if ((ctx.player->flags & kQmCallerBuffers) != 0)
        std::swap(ctx.player->callerBuffers[0], ctx.player->callerBuffers[1]);
}

void showFrame(QmPlayerContext& ctx, const movie::QmEntry& entry) {
    QmPlayer& p = *ctx.player;
    // A picture that trails the sound is not drawn; palette frames are still decoded, since the
    // next delta frame builds on them.
    if (p.lag > 1) {
        if (entry.kind == 1 || entry.kind == 2) movie::QmDecodeVideoFrame(ctx, entry);
        return;
    }
    movie::QmDecodeVideoFrame(ctx, entry);
    QmDrawSubtitle(ctx);
    QmBlitFrame(ctx);
}

void pace(QmPlayerContext& ctx) {
    QmPlayer& p = *ctx.player;
    // The counter may not pass the clock less the lead. With the counter at 9 and the clock at 12
    // the target is 7, and the loop waits until the clock reaches 14. A clock at 20 with the
    // counter at 12 gives a lag of 3, and showFrame leaves the next picture undrawn.
    int32_t target = ctx.out.clock.load(std::memory_order_acquire) - kAudioLead;
    for (int k = 0; k < kPaceWaits && p.frameCounter.load() - target >= 1; ++k) {
        plat::sleepMs(0);
        plat::sleepMs(3);
        target = ctx.out.clock.load(std::memory_order_acquire) - kAudioLead;
    }
    p.lag = std::max(0, target - p.frameCounter.load());
}

// The play loop, on the caller's thread or the player's own.
void playLoop(QmPlayerContext& ctx) {
    QmPlayer& p = *ctx.player;
    if (!movie::QmStartAudioThread(ctx)) {
        VHReport::error("QmPlayerOpen: the audio thread does not start; the movie is not played.\n");
    } else {
        p.lag = 0;
        ctx.startMs = plat::processClockMs();
        p.state.store(kQmStarting);
        bool announced = false;
        for (;;) {
            // The exchange takes a request and marks the loop running in one step, so a request
            // that arrives later stays for the next pass.
            int32_t s = p.state.exchange(kQmRunning);
            if (!announced && s != kQmStopRequested) {
                announced = true;
                noteState(ctx);
            }
            if (s == kQmPauseRequested) {
                p.state.store(kQmPauseRequested);
                // Keeps the state at paused while polling until another thread stores something
                // else; that value, such as a resume or a stop, is then put back and acted on
                // below.
                while ((s = p.state.exchange(kQmPauseRequested)) == kQmPauseRequested)
                    plat::sleepMs(kPauseMs);
                p.state.store(s);
            }
            if (s == kQmStopRequested) break;
            if (s != kQmRunning) continue;
            plat::sleepMs(0);
            movie::QmReadAhead(ctx);
            if (!ctx.out.started.load() && p.hasAudio) movie::QmAudioCreateBuffer(ctx);
            if (const movie::QmEntry* entry = ctx.video.front()) {
                showFrame(ctx, *entry);
                if ((p.flags & kQmPump) != 0 && p.pump != nullptr && p.pump() != 0) break;
                // The entry is removed after decoding because its payload lies in the queue's own
                // storage.
                ctx.video.pop();
                QmSwapFrameBuffers(ctx);
            }
            // Passes without a picture count too, so a movie with sound alone is still paced.
            p.frameCounter.fetch_add(1);
            // Over once nothing more is read and both queues have run dry.
            if (ctx.lastRead == movie::kQmReadEnd && ctx.video.count() == 0 &&
                (!p.hasAudio || ctx.audio.count() == 0)) {
                // Reached at the natural end alone; a stop request or the pump ends the loop
                // without draining.
                if (p.hasAudio) movie::QmAudioDrain(ctx);
                break;
            }
            if (p.hasAudio) pace(ctx);
        }
        // Taken before the audio thread is stopped, so playDuration leaves out the time that
        // takes.
        ctx.endMs = plat::processClockMs();
        movie::QmStopAudioThread(ctx);
    }
    movie::QmAudioReleaseBuffer(ctx);
    {
        std::lock_guard<std::mutex> hold(ctx.lock);
        p.state.store(kQmStopped);
        ctx.stateChanged.notify_all();
    }
}

// The loop must have ended, since it uses the context freed here. The duration is read first, and
// the player's pointer is cleared so that a second QmPlayerClose returns at once.
void cleanUp(QmPlayer* p) {
    QmPlayerContext* ctx = p->context;
    p->playDuration = ctx->endMs - ctx->startMs;
    ctx->source.reset();
    ctx->video.clear();
    ctx->audio.clear();
    QmVideoClose(*ctx);
    p->state.store(kQmClosed);
    p->context = nullptr;
    delete ctx;
}

} // namespace

namespace movie {

void QmDecodeVideoFrame(QmPlayerContext& ctx, const QmEntry& entry) {
    QmPlayer& p = *ctx.player;
    const std::span<const uint8_t> payload(ctx.video.data() + entry.offset, entry.bytes);
    const bool doubled = (p.flags & kQmDoubleWidth) != 0;
    if (entry.kind == 1) {
        // Order matters: the surfaces are sized from the width and height the key frame has just
        // set.
        if (!QmDecodePalettedKey(ctx.palette, payload) || !frameSurfaces(ctx)) return;
        p.frameWidth = ctx.palette.width;
        p.frameHeight = ctx.palette.height;
        // Built once per key frame, after the surfaces exist because it needs their format; delta
        // frames reuse it.
        QmBuildPaletteTable(ctx.palette, ctx.frame[0].format, doubled);
    } else if (entry.kind == 2) {
        if (!QmDecodePalettedDelta(ctx.palette, payload) || !frameSurfaces(ctx)) return;
    } else if (entry.kind == 3 || entry.kind == 4) {
        int32_t w = 0, h = 0;
        if (!QmDctFrameSize(payload, &w, &h)) {
            VHReport::warning("QmDecodeVideoFrame: frame %d has a bad size.\n", entry.frame);
            return;
        }
        // The frame surfaces keep the first picture's size.
        if (ctx.palette.width == 0) {
            ctx.palette.width = w;
            ctx.palette.height = h;
        } else if (w != ctx.palette.width || h != ctx.palette.height) {
            VHReport::warning("QmDecodeVideoFrame: frame %d changes the size; it is not decoded.\n",
                              entry.frame);
            return;
        }
        if (!frameSurfaces(ctx)) return;
        p.frameWidth = w;
        p.frameHeight = h;
        QmDecodeDctFrame(ctx.dct, entry.kind, payload, ctx.frame[0], ctx.frame[1]);
        return;
    } else {
        VHReport::warning("QmDecodeVideoFrame: frame %d of type %d is not decoded.\n", entry.frame,
                          entry.kind);
        return;
    }
    QmConvertPaletted(ctx.palette, ctx.frame[0], doubled);
}

} // namespace movie

QmPlayer* QmPlayerOpen(const char* path, QmPlayer* player) {
    std::unique_ptr<movie::QmSource> source = movie::QmFileSource(path);
    if (source == nullptr) {
        VHReport::warning("QmPlayerOpen: \"%s\" does not open.\n", path);
        return nullptr;
    }
    player->frameCounter.store(0);
    QmPlayerContext* ctx = movie::QmMakeContext(player, std::move(source)).release();
    player->context = ctx;
    movie::QmPreRead(*ctx);
    QmVideoOpen(*ctx);
    player->state.store(kQmOpened);
    ctx->opened = true;
    // Without a thread the whole movie plays inside this call, so null then means finished as well
    // as not opened.
    if ((player->flags & kQmThread) == 0) {
        playLoop(*ctx);
        cleanUp(player);
        return nullptr;
    }
    ctx->playerThread = std::thread(playLoop, std::ref(*ctx));
    // Until the loop runs or has already ended (its audio thread failed, or the movie was empty).
    std::unique_lock<std::mutex> hold(ctx->lock);
    ctx->stateChanged.wait(hold, [&] {
        const int32_t s = player->state.load();
        return s == kQmRunning || s == kQmStopped || s == kQmPauseRequested;
    });
    return player;
}

void QmPlayerClose(QmPlayer* player) {
    QmPlayerContext* ctx = player->context;
    if (ctx == nullptr) return;
    int32_t s = player->state.load();
    // A failed exchange reloads s, so the loop retries until the stop is stored or the play loop
    // has marked itself stopped, which must not be overwritten.
    while (s != kQmStopped && !player->state.compare_exchange_weak(s, kQmStopRequested)) {
    }
    // Waits for the loop to end, so this must not be called from the loop's own thread, such as
    // from the pump callback.
    if (ctx->playerThread.joinable()) ctx->playerThread.join();
    cleanUp(player);
}

void QmSetDrawTextFunc(QmDrawTextFunc draw) {
    g_drawText = draw;
}
void QmSetMeasureTextFunc(QmMeasureTextFunc measure) {
    g_measureText = measure;
}
// Keeps the pointer, not a copy, so the section has to outlive playback. Null turns subtitles off.
void QmSetSubtitleSection(const LanguageSection* section) {
    g_subtitles = section;
}
