// The movie's sound on a streaming voice of the audio layer: a thread hands the decoded audio queue
// to the voice ahead of its play cursor and keeps the audio clock that paces the pictures. Without
// a sound device a cursor simulated from the time that passed keeps the same pace.
#include "media/media_movie_state.h"
#include "media/media_stream_buf.h"
#include "platform/time.h"

#include <algorithm>

namespace movie {
namespace {

constexpr uint32_t kPassMs = 15;
constexpr uint32_t kDrainStepMs = 1;

void defaultPause(uint32_t ms) {
    plat::sleepMs(ms);
}

std::atomic<void (*)(uint32_t)> g_pause{defaultPause};

// Frames heard so far; without a device, the frames the elapsed time is worth.
uint64_t playedFrames(QmAudioOut& out) {
    if (out.voice) return out.voice->framesPlayed();
    const uint32_t now = plat::processClockMs();
    const uint64_t worth = uint64_t{now - out.lastMs} * out.rate + out.carry;
    out.lastMs = now;
    out.carry = static_cast<uint32_t>(worth % 1000);
    return out.played.load(std::memory_order_relaxed) + worth / 1000;
}

// Room ahead of the cursor; a writer that fell behind resumes at the cursor.
uint32_t roomAhead(QmAudioOut& out, uint64_t played) {
    if (out.voice) return SoundManager::StreamRoom(*out.voice, &out.writeTotal);
    if (out.writeTotal < played) out.writeTotal = played;
    const uint64_t ahead = out.writeTotal - played;
    return ahead >= kQmVoiceFrames ? 0 : static_cast<uint32_t>(kQmVoiceFrames - ahead);
}

void hand(QmAudioOut& out, std::span<const int16_t> samples) {
    if (out.voice) out.voice->write(static_cast<uint32_t>(out.writeTotal % out.voice->frames()), samples);
    out.writeTotal += samples.size() / 2;
}

void threadBody(QmPlayerContext* ctx) {
    QmAudioOut& out = ctx->out;
    g_pause.load()(kPassMs);
    while (out.run.load(std::memory_order_acquire)) {
        if (out.started.load(std::memory_order_acquire)) QmAudioPass(*ctx);
        g_pause.load()(kPassMs);
    }
}

} // namespace

void QmAudioCreateBuffer(QmPlayerContext& ctx) {
    QmAudioOut& out = ctx.out;
    out.rate = static_cast<uint32_t>(ctx.decoder.params.rate);
    if ((ctx.player->flags & kQmAudio) != 0) out.voice = plat::createSoundBuffer(kQmVoiceFrames, out.rate, 2);
    out.noDevice = out.voice == nullptr;
    out.writeTotal = 0;
    out.audioEnd.store(0);
    out.played.store(0);
    out.entryDone = 0;
    out.carry = 0;
    out.lastMs = plat::processClockMs();
    out.clock.store(0);
    if (out.voice) {
        out.voice->fillSilence();
        out.voice->play(true);
    }
    out.started.store(true, std::memory_order_release);
}

void QmAudioPass(QmPlayerContext& ctx) {
    QmAudioOut& out = ctx.out;
    const uint64_t played = playedFrames(out);
    out.played.store(played, std::memory_order_release);
    uint32_t room = roomAhead(out, played);
    const QmEntry* entry = ctx.audio.front();
    if (entry == nullptr) {
        if (room != 0) {
            static const std::vector<int16_t> silence(size_t{kQmVoiceFrames} * 2, 0);
            hand(out, {silence.data(), size_t{room} * 2});
        }
        out.clock.fetch_add(1, std::memory_order_acq_rel);
    }
    // Entries are handed over in pieces as room opens, so one larger than the voice still plays.
    while (entry != nullptr && room != 0) {
        const uint32_t frames = entry->bytes / 4;
        const uint32_t n = std::min(room, frames - out.entryDone);
        const auto* samples = reinterpret_cast<const int16_t*>(ctx.audio.data() + entry->offset);
        hand(out, {samples + size_t{out.entryDone} * 2, size_t{n} * 2});
        out.audioEnd.store(out.writeTotal, std::memory_order_release);
        out.entryDone += n;
        room -= n;
        if (out.entryDone < frames) break;
        out.clock.store(entry->frame, std::memory_order_release);
        out.entryDone = 0;
        ctx.audio.pop();
        entry = ctx.audio.front();
    }
    out.passes.fetch_add(1, std::memory_order_relaxed);
}

bool QmStartAudioThread(QmPlayerContext& ctx) {
    ctx.out.run.store(true, std::memory_order_release);
    ctx.out.thread = std::thread(threadBody, &ctx);
    return ctx.out.thread.joinable();
}

void QmStopAudioThread(QmPlayerContext& ctx) {
    ctx.out.run.store(false, std::memory_order_release);
    if (ctx.out.thread.joinable()) ctx.out.thread.join();
}

void QmAudioDrain(QmPlayerContext& ctx) {
    QmAudioOut& out = ctx.out;
    if (!out.started.load(std::memory_order_acquire)) return;
    // Twice the voice's length is more than enough while the cursor moves at all.
    const uint32_t limit = 2 * 1000 * kQmVoiceFrames / std::max(out.rate, 1u) / kDrainStepMs + 20;
    for (uint32_t k = 0; k < limit && out.played.load(std::memory_order_acquire) < out.audioEnd.load(); ++k)
        plat::sleepMs(kDrainStepMs);
}

void QmAudioReleaseBuffer(QmPlayerContext& ctx) {
    ctx.out.started.store(false, std::memory_order_release);
    ctx.out.voice.reset();
}

namespace test {
void SetAudioPause(void (*pause)(uint32_t ms)) {
    g_pause.store(pause != nullptr ? pause : defaultPause);
}
} // namespace test

} // namespace movie
