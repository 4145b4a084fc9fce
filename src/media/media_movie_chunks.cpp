// The movie file: chunks of {four-byte tag, u32 size including the 8 header bytes, payload}, read
// into the video and audio rings ahead of playback.
#include "core/report_log.h"
#include "media/media_movie_state.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstring>

namespace movie {
namespace {

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFileBufferBytes = 16384;

// The four video kinds must stay together and in this order, because QmReadChunk gets the chunk
// type, 1 to 4, from their distance to Video1.
enum class Kind {
    AudioHeader,
    FixedAudioHeader,
    AudioData,
    End,
    Ignored,
    Video1,
    Video2,
    Video3,
    Video4,
    Unknown
};

// The tag is four raw bytes without a terminator. With eitherOrder the reversed spelling counts
// too, so "kZWK" matches "KWZk".
bool is(const uint8_t* tag, const char* name, bool eitherOrder) {
    if (std::memcmp(tag, name, 4) == 0) return true;
    return eitherOrder && tag[0] == name[3] && tag[1] == name[2] && tag[2] == name[1] && tag[3] == name[0];
}

Kind kindOf(const uint8_t* tag) {
    if (is(tag, "SCHl", true) || is(tag, "1SNh", false)) return Kind::AudioHeader;
    if (is(tag, "SEAD", false)) return Kind::FixedAudioHeader;
    if (is(tag, "SCDl", false) || is(tag, "1SNd", false) || is(tag, "SNDC", true)) return Kind::AudioData;
    if (is(tag, "SCEl", false) || is(tag, "1SNe", false) || is(tag, "SEND", false)) return Kind::End;
    if (is(tag, "SCCl", true) || is(tag, "SCLl", true)) return Kind::Ignored;
    if (is(tag, "KWZk", true)) return Kind::Video1;
    if (is(tag, "KWZf", true)) return Kind::Video2;
    if (is(tag, "pJWK", false) || is(tag, "MQMf", false)) return Kind::Video3;
    if (is(tag, "pMPK", false) || is(tag, "QM2f", false)) return Kind::Video4;
    return Kind::Unknown;
}

bool hasAudioTag(const uint8_t* tag) {
    return is(tag, "SEAD", false) || is(tag, "SCHl", false) || is(tag, "1SNh", false);
}

class FileSource final : public QmSource {
public:
    explicit FileSource(std::FILE* file) : file_(file) {
        // The standard library wants the buffer set before any other operation on the stream, so
        // this belongs in the constructor.
        std::setvbuf(file_, nullptr, _IOFBF, kFileBufferBytes);
    }
    ~FileSource() override { std::fclose(file_); }
    size_t read(uint8_t* to, size_t n) override { return std::fread(to, 1, n, file_); }
    bool skip(size_t n) override { return std::fseek(file_, static_cast<long>(n), SEEK_CUR) == 0; }
    // A short read leaves the end-of-file mark set; fseek clears it, so the stream can be read
    // again after stepping back.
    void back(size_t n) override { std::fseek(file_, -static_cast<long>(n), SEEK_CUR); }

private:
    std::FILE* file_;
};

// Holds a view and not a copy, so the bytes must outlive the source. pos_ stays between 0 and the
// size, which keeps the subtractions below from wrapping.
class MemorySource final : public QmSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t read(uint8_t* to, size_t n) override {
        n = std::min(n, bytes_.size() - pos_);
        if (n != 0) std::memcpy(to, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    bool skip(size_t n) override {
        pos_ += std::min(n, bytes_.size() - pos_);
        return true;
    }
    void back(size_t n) override { pos_ -= std::min(n, pos_); }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// The payload into the working buffer; false at the end of the data.
bool readWork(QmPlayerContext& ctx, uint32_t bytes) {
    // The caller has already compared bytes with the size of ctx.work. After a short read
    // endOfFile makes later QmReadChunk calls return kQmReadEnd.
    if (ctx.source->read(ctx.work.data(), bytes) == bytes) return true;
    ctx.endOfFile = true;
    VHReport::warning("QmReadChunk: the movie ends inside a chunk.\n");
    return false;
}

// Returns kQmReadError, which does not stop pre-reading. The header size is added back for the
// report, so a payload of 100 bytes is shown as 108.
int32_t skipChunk(QmPlayerContext& ctx, uint32_t bytes, const char* why, const uint8_t* tag) {
    VHReport::warning("QmReadChunk: a chunk \"%.4s\" of %u bytes is skipped: %s.\n",
                      reinterpret_cast<const char*>(tag), bytes + static_cast<uint32_t>(kChunkHeaderBytes),
                      why);
    ctx.source->skip(bytes);
    return kQmReadError;
}

// Reads from the source straight into the ring. Without room, pendingVideo stays set and the
// source stays at the start of the payload, so a later QmReadChunk resumes here.
int32_t QmQueueVideoChunk(QmPlayerContext& ctx) {
    const int64_t at = ctx.video.place(ctx.pendingBytes);
    if (at < 0) return kQmReadFull;
    ctx.pendingVideo = false;
    const auto offset = static_cast<uint32_t>(at);
    // A short read may leave part of a picture in the ring's memory, but without push no entry
    // points to it.
    if (ctx.source->read(ctx.video.data() + offset, ctx.pendingBytes) != ctx.pendingBytes) {
        ctx.endOfFile = true;
        return kQmReadEnd;
    }
    ctx.video.push(offset, ctx.pendingBytes, ctx.videoChunks, ctx.pendingType);
    ++ctx.videoChunks;
    return kQmReadVideo;
}

// The payload waits in ctx.work while pendingAudio is set. QmReadChunk tries it before reading
// anything else, so it is not overwritten.
int32_t QmDecodeAudioChunk(QmPlayerContext& ctx) {
    const std::span<const uint8_t> payload(ctx.work.data(), ctx.pendingBytes);
    const int64_t frames = QmAudioFrames(ctx.decoder.params, payload);
    if (frames < 0) {
        ctx.pendingAudio = false;
        VHReport::warning("QmDecodeAudioChunk: compression %d is unknown; the chunk is skipped.\n",
                          ctx.decoder.params.compression);
        return kQmReadError;
    }
    // A frame is two 16-bit samples: 1000 frames take 4000 bytes and hold 2000 samples. Entries in
    // multiples of 4 also keep the offsets aligned for int16_t.
    const auto bytes = static_cast<uint32_t>(frames * 4);
    const int64_t at = ctx.audio.place(bytes);
    // Room is sought before decoding, so a chunk that has to wait goes through the decoder once.
    if (at < 0) return kQmReadFull;
    ctx.pendingAudio = false;
    const auto offset = static_cast<uint32_t>(at);
    auto* out = reinterpret_cast<int16_t*>(ctx.audio.data() + offset);
    QmDecodeAudioPayload(ctx.decoder, payload, {out, static_cast<size_t>(frames) * 2});
    // A movie without pictures counts its audio chunks as frames, to pace them.
    if (ctx.player->audioOnly) ++ctx.videoChunks;
    // For audio the frame field holds the count of video chunks so far, and the kind field the
    // number of the audio chunk.
    ctx.audio.push(offset, bytes, ctx.videoChunks, ctx.audioChunks);
    ++ctx.audioChunks;
    return kQmReadAudio;
}

} // namespace

// Finds one unbroken stretch of n bytes and returns its offset, or -1. Nothing is reserved: the
// caller fills the bytes and then calls push, from the same thread.
int64_t QmRing::place(uint32_t n) const {
    if (n > bytes_.size()) return -1;
    // Pairs with the release in pop, so space is reused after the reader has let go of it.
    const uint32_t read = readCount_.load(std::memory_order_acquire);
    const uint32_t used = writeCount_.load(std::memory_order_relaxed) - read;
    if (used >= kQmQueueEntries - 1) return -1;
    // With nothing queued, writing restarts at 0 and the whole buffer is one stretch again.
    if (used == 0) return 0;
    const uint32_t tail = entries_[read % kQmQueueEntries].offset;
    const size_t end = bytes_.size();
    // With 100 bytes, writePos_ 80 and tail 30, n = 20 fits at 80, n = 25 wraps to 0, and n = 30
    // is refused: after a wrap writePos_ must stay below tail, since equality reads as not
    // wrapped.
    if (writePos_ >= tail) {
        if (writePos_ + size_t{n} <= end) return writePos_;
        return n < tail ? 0 : -1;
    }
    return writePos_ + size_t{n} < tail ? static_cast<int64_t>(writePos_) : -1;
}

// The entry and writePos_ are set before the count is stored with release, so a reader that sees
// the new count also sees the entry and its bytes.
void QmRing::push(uint32_t offset, uint32_t n, int32_t frame, int32_t kind) {
    const uint32_t write = writeCount_.load(std::memory_order_relaxed);
    entries_[write % kQmQueueEntries] = {offset, n, frame, kind};
    writePos_ = offset + n;
    writeCount_.store(write + 1, std::memory_order_release);
}

const QmEntry* QmRing::front() const {
    return count() == 0 ? nullptr : &entries_[readCount_.load(std::memory_order_relaxed) % kQmQueueEntries];
}

void QmRing::pop() {
    if (count() != 0) readCount_.fetch_add(1, std::memory_order_acq_rel);
}

// The counters are reset in separate steps, so no other thread may be using the ring, and pointers
// from front no longer count.
void QmRing::clear() {
    readCount_.store(0);
    writeCount_.store(0);
    writePos_ = 0;
}

std::unique_ptr<QmSource> QmFileSource(const char* path) {
    std::FILE* file = plat::openFile(path, "rb");
    if (file == nullptr) return nullptr;
    return std::make_unique<FileSource>(file);
}

std::unique_ptr<QmSource> QmMemorySource(std::span<const uint8_t> bytes) {
    return std::make_unique<MemorySource>(bytes);
}

// The player is kept as a plain pointer and must outlive the context; it is read here, so it must
// not be null.
std::unique_ptr<QmPlayerContext> QmMakeContext(QmPlayer* player, std::unique_ptr<QmSource> source) {
    auto ctx = std::make_unique<QmPlayerContext>();
    ctx->player = player;
    ctx->source = std::move(source);
    ctx->palette.colourAdjust = player->colourAdjust;
    return ctx;
}

// Waiting chunks come first: with a picture pending the source stands at its payload, and reading
// a header there would take picture data for a tag.
int32_t QmReadChunk(QmPlayerContext& ctx) {
    if (ctx.pendingVideo) return QmQueueVideoChunk(ctx);
    if (ctx.pendingAudio) return QmDecodeAudioChunk(ctx);
    if (ctx.endOfFile) return kQmReadEnd;
    uint8_t header[kChunkHeaderBytes];
    const size_t got = ctx.source->read(header, sizeof header);
    if (got != sizeof header) {
        if (got != 0) VHReport::warning("QmReadChunk: the movie ends inside a chunk header.\n");
        ctx.endOfFile = true;
        return kQmReadEnd;
    }
    // Little-endian: the bytes 08 01 00 00 give 264, a payload of 256.
    const uint32_t size = uint32_t{header[4]} | uint32_t{header[5]} << 8 | uint32_t{header[6]} << 16 |
                          uint32_t{header[7]} << 24;
    if (size < kChunkHeaderBytes) {
        // Nothing says where the next chunk starts: the rest of the file cannot be read.
        VHReport::warning("QmReadChunk: a chunk of %u bytes ends the movie.\n", size);
        ctx.endOfFile = true;
        return kQmReadEnd;
    }
    const uint32_t payload = size - static_cast<uint32_t>(kChunkHeaderBytes);
    const Kind kind = kindOf(header);
    switch (kind) {
    case Kind::End:
        ctx.endOfFile = true;
        return kQmReadEnd;
    case Kind::Video1:
    case Kind::Video2:
    case Kind::Video3:
    case Kind::Video4:
        // A payload larger than the ring could not be placed even when the ring is empty, and
        // would stay pending forever.
        if (payload > ctx.video.size()) return skipChunk(ctx, payload, "larger than the video ring", header);
        ctx.pendingVideo = true;
        ctx.pendingBytes = payload;
        ctx.pendingType = 1 + static_cast<int32_t>(kind) - static_cast<int32_t>(Kind::Video1);
        return QmQueueVideoChunk(ctx);
    case Kind::AudioData:
        // hasAudio comes from the first tag in QmPreRead, and QmReadAhead clears it once two
        // pictures follow each other.
        if (!ctx.player->hasAudio) return skipChunk(ctx, payload, "the movie has no audio header", header);
        if (payload > ctx.work.size())
            return skipChunk(ctx, payload, "larger than the working buffer", header);
        if (!readWork(ctx, payload)) return kQmReadEnd;
        ctx.pendingAudio = true;
        ctx.pendingBytes = payload;
        return QmDecodeAudioChunk(ctx);
    case Kind::AudioHeader:
    case Kind::FixedAudioHeader:
        if (payload > ctx.work.size())
            return skipChunk(ctx, payload, "larger than the working buffer", header);
        if (!readWork(ctx, payload)) return kQmReadEnd;
        if (kind == Kind::AudioHeader) {
            QmParseAudioHeader({ctx.work.data(), payload}, &ctx.decoder.params);
        } else {
            // The payload was read just to get past it; the parameters are fixed.
            ctx.decoder.params = {2, 22050, 16, kQmIma};
        }
        return kQmReadHeader;
    case Kind::Ignored:
        ctx.source->skip(payload);
        return kQmReadSkipped;
    case Kind::Unknown:
        break;
    }
    return skipChunk(ctx, payload, "unknown tag", header);
}

void QmPreRead(QmPlayerContext& ctx) {
    QmPlayer& p = *ctx.player;
    // The first tag is looked at and given back.
    uint8_t tag[4] = {};
    const size_t got = ctx.source->read(tag, sizeof tag);
    p.hasAudio = got == sizeof tag && hasAudioTag(tag);
    ctx.source->back(got);
    ctx.video.clear();
    ctx.audio.clear();
    ctx.lastRead = kQmReadSkipped;
    // Pre-read only until the rings are full; chunks that wait stay pending.
    if (!p.hasAudio) {
        while (ctx.video.count() < 20) {
            const int32_t r = QmReadChunk(ctx);
            if (r == kQmReadEnd || r == kQmReadFull) break;
        }
    } else {
        bool more = true;
        // Two chunks are read between checks of the count, so 20 queued audio entries can become
        // 22.
        while (more && ctx.audio.count() < 21) {
            for (int k = 0; k < 2 && more; ++k) {
                const int32_t r = QmReadChunk(ctx);
                more = r != kQmReadEnd && r != kQmReadFull;
            }
        }
    }
    // QmReadAhead returns at once when it finds kQmReadEnd here.
    if (ctx.endOfFile) ctx.lastRead = kQmReadEnd;
    p.audioOnly = ctx.videoChunks == 0;
}

void QmReadAhead(QmPlayerContext& ctx) {
    QmPlayer& p = *ctx.player;
    if (ctx.lastRead == kQmReadEnd || ctx.video.count() >= kQmReadAheadLimit ||
        ctx.audio.count() >= kQmReadAheadLimit)
        return;
    const int32_t r = QmReadChunk(ctx);
    // A full ring leaves lastRead alone, so the next call tries the pending chunk again.
    if (r == kQmReadEnd || r == kQmReadFull) {
        ctx.lastRead = r == kQmReadEnd ? kQmReadEnd : ctx.lastRead;
        return;
    }
    int32_t second = r;
    if (r == kQmReadVideo && p.hasAudio) {
        second = QmReadChunk(ctx);
        // Two pictures in a row: the movie's sound has ended.
        if (second == kQmReadVideo) p.hasAudio = false;
    } else if (r == kQmReadAudio && !(p.audioOnly && ctx.audio.count() >= kQmReadAheadLimit)) {
        second = QmReadChunk(ctx);
    }
    // The second read may also meet the end, which then stops later calls; a full ring does not.
    if (second != kQmReadFull) ctx.lastRead = second;
}

} // namespace movie
