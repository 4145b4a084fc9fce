/*
 * Turns the chunks of a movie's sound into 16-bit stereo samples. The header is parsed first,
 * because its channel count and compression decide how a payload is measured and decoded.
 * QmAudioFrames sizes a payload, and QmDecodeAudioPayload fills a buffer of at least that size.
 * IMA predictors and step indices carry over in the decoder, so those payloads must be decoded in
 * order, while an XA payload brings its own history.
 */
#include "media/media_movie_audio.h"

#include "core/report_log.h"

#include <algorithm>
#include <cstring>

namespace movie {

// Transcribed from the public IMA ADPCM description.
const int16_t kImaStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

namespace {

// Prediction weights in 256ths, kXaK0 for the newest sample and kXaK1 for the one before it:
// filter 1 adds 240/256 of the newest and nothing of the older.
constexpr int32_t kXaK0[4] = {0, 240, 460, 392};
constexpr int32_t kXaK1[4] = {0, 0, -208, -220};
constexpr int32_t kImaAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr size_t kXaHeaderBytes = 12;
constexpr uint8_t kHeaderMarker = 0xFD;
constexpr uint8_t kHeaderEnd = 0x8A;

int16_t clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// The filter index comes from the file; one past the table decodes without prediction.
int16_t xaSample(uint32_t nibble, uint32_t filter, uint32_t shift, int16_t* newest, int16_t* older) {
    if (filter > 3) filter = 0;
    // Moving the nibble to the top of the word lets the right shift extend its sign. Nibble 15
    // with shift 0 becomes -1048576 here, and -4096 after the final shift by 8 when there is no
    // prediction. The 128 added below rounds that shift.
    const int32_t t = static_cast<int32_t>(nibble << 28) >> (shift + 8);
    const int16_t s = clamp16((t + kXaK0[filter] * *newest + kXaK1[filter] * *older + 128) >> 8);
    *older = *newest;
    *newest = s;
    return s;
}

// The difference is an eighth of the step, plus a quarter, a half and the whole of it for bits 0,
// 1 and 2; bit 3 negates it. From predictor 0 and index 0 the step is 7, so nibble 7 gives 0 + 1 +
// 3 + 7 = 11 and moves the index to 8. The clamp keeps the index inside the step table for the
// next call.
int16_t imaStep(uint32_t nibble, int32_t* predictor, int32_t* index) {
    const int32_t step = kImaStepTable[*index];
    int32_t diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    if (nibble & 8) diff = -diff;
    *predictor = std::clamp(*predictor + diff, -32768, 32767);
    *index = std::clamp(*index + kImaAdjust[nibble & 7], 0, 88);
    return static_cast<int16_t>(*predictor);
}

// Big-endian, and sign-extended when shorter than four bytes: 0x56 0x22 gives 22050, a single 0xFF
// gives -1, and a length of 0 gives 0.
int32_t readValue(const uint8_t* bytes, uint32_t length) {
    uint32_t v = 0;
    for (uint32_t k = 0; k < length; ++k) v = v << 8 | bytes[k];
    if (length >= 1 && length <= 3 && (v >> (8 * length - 1)) != 0) v |= ~0u << (8 * length);
    return static_cast<int32_t>(v);
}

// Either size holds 28 frames: one header byte and 14 of paired nibbles in mono, two header bytes
// and 28 in stereo.
size_t xaBlockBytes(const QmAudioParams& params) {
    return params.channels == 2 ? 30 : 15;
}

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

void QmParseAudioHeader(std::span<const uint8_t> payload, QmAudioParams* params) {
    *params = QmAudioParams{};
    size_t pos = 0;
    bool marked = false;
    while (pos < payload.size()) {
        const uint8_t tag = payload[pos];
        // The marker is a lone byte with no length after it. Records ahead of it are stepped over
        // by their length and their values ignored.
        if (!marked && tag == kHeaderMarker) {
            marked = true;
            ++pos;
            continue;
        }
        if (marked && tag == kHeaderEnd) break;
        if (pos + 2 > payload.size()) break;
        const uint32_t length = payload[pos + 1];
        // A record cut short by the end of the payload stops the reading, and the values found so
        // far stand.
        if (pos + 2 + length > payload.size()) break;
        if (marked && length <= 4) {
            const int32_t value = readValue(payload.data() + pos + 2, length);
            if (tag == 0x81) params->bits = value;
            if (tag == 0x82) params->channels = value;
            if (tag == 0x83) params->compression = value;
            if (tag == 0x84) params->rate = value;
        }
        pos += 2 + length;
    }
    // QmAudioFrames divides by the channel count and the decoders know just two layouts, so
    // nothing but 1 or 2 may leave here.
    if (params->channels != 1 && params->channels != 2) {
        VHReport::warning("QmParseAudioHeader: %d channels; the movie plays as mono.\n", params->channels);
        params->channels = 1;
    }
    if (params->rate < 4000 || params->rate > 96000) {
        VHReport::warning("QmParseAudioHeader: a rate of %d; the movie plays at 22,050.\n", params->rate);
        params->rate = 22050;
    }
}

int64_t QmAudioFrames(const QmAudioParams& params, std::span<const uint8_t> payload) {
    switch (params.compression) {
    case kQmPcm: {
        // A PCM payload opens with a four-byte little-endian frame count, and the samples follow
        // it.
        if (payload.size() < 4) return 0;
        const uint32_t said = static_cast<uint32_t>(payload[0] | payload[1] << 8 | payload[2] << 16) |
                              static_cast<uint32_t>(payload[3]) << 24;
        // Never more than the payload holds.
        const size_t held = (payload.size() - 4) / (2 * static_cast<size_t>(params.channels));
        return static_cast<int64_t>(std::min<size_t>(said, held));
    }
    case kQmXa:
        if (payload.size() < kXaHeaderBytes) return 0;
        // Dividing before multiplying drops a partial last block: 50 bytes in mono leave 38 after
        // the header, which is two blocks and 56 frames.
        return static_cast<int64_t>((payload.size() - kXaHeaderBytes) / xaBlockBytes(params) * 28);
    case kQmIma:
        return static_cast<int64_t>(payload.size());
    default:
        return -1;
    }
}

void QmDecodeAudioPayload(QmAudioDecoder& decoder, std::span<const uint8_t> payload, std::span<int16_t> out) {
    const QmAudioParams& params = decoder.params;
    const int64_t frames = QmAudioFrames(params, payload);
    // An unknown compression, a payload without frames or an output that is too short leaves both
    // the output and the decoder's state as they were.
    if (frames <= 0 || out.size() < static_cast<size_t>(frames) * 2) return;
    const uint32_t count = static_cast<uint32_t>(frames);
    int16_t* to = out.data();
    switch (params.compression) {
    case kQmPcm:
        if (params.channels == 2) {
            for (uint32_t k = 0; k < 2 * count; ++k)
                to[k] = static_cast<int16_t>(le16(payload.data() + 4 + 2 * k));
        } else {
            for (uint32_t k = 0; k < count; ++k)
                to[2 * k] = to[2 * k + 1] = static_cast<int16_t>(le16(payload.data() + 4 + 2 * k));
        }
        break;
    case kQmXa:
        // Bytes 4 to 11 hold the history the first block predicts from, replacing what the last
        // payload left. Mono uses the first two values only.
        for (int k = 0; k < 4; ++k)
            decoder.xaHistory[k] = static_cast<int16_t>(le16(payload.data() + 4 + 2 * k));
        if (params.channels == 2) {
            DecodeXaAdpcmStereo(count, payload.data() + kXaHeaderBytes, decoder.xaHistory, &to);
        } else {
            DecodeXaAdpcmMono(count, payload.data() + kXaHeaderBytes, decoder.xaHistory, &to);
        }
        break;
    case kQmIma:
        QmDecodeAudio(payload.data(), to, payload.size(), decoder.imaPredictor, decoder.imaStep);
        break;
    default:
        break;
    }
}

void DecodeXaAdpcmMono(uint32_t frames, const uint8_t* data, int16_t history[2], int16_t** out) {
    int16_t* to = *out;
    // The block count rounds up and blocks are written whole, so 29 frames would write 56; the
    // output needs room for that.
    for (uint32_t block = 0; block < (frames + 27) / 28; ++block, data += 15) {
        const uint32_t filter = data[0] >> 4, shift = data[0] & 15;
        for (uint32_t k = 0; k < 14; ++k) {
            // The high nibble is the earlier sample, and each sample goes to both left and right.
            for (uint32_t nibble : {uint32_t{data[1 + k]} >> 4, uint32_t{data[1 + k]} & 15}) {
                const int16_t s = xaSample(nibble, filter, shift, &history[0], &history[1]);
                *to++ = s;
                *to++ = s;
            }
        }
    }
    *out = to;
}

void DecodeXaAdpcmStereo(uint32_t frames, const uint8_t* data, int16_t history[4], int16_t** out) {
    int16_t* to = *out;
    for (uint32_t block = 0; block < (frames + 27) / 28; ++block, data += 30) {
        // Unlike mono, the first byte holds both filters and the second both shifts, with the left
        // channel in the high nibble. Each channel predicts from its own pair in the history.
        const uint32_t leftFilter = data[0] >> 4, rightFilter = data[0] & 15;
        const uint32_t leftShift = data[1] >> 4, rightShift = data[1] & 15;
        for (uint32_t k = 0; k < 28; ++k) {
            *to++ = xaSample(data[2 + k] >> 4, leftFilter, leftShift, &history[0], &history[1]);
            *to++ = xaSample(data[2 + k] & 15u, rightFilter, rightShift, &history[2], &history[3]);
        }
    }
    *out = to;
}

void QmDecodeAudio(const uint8_t* data, int16_t* out, size_t bytes, int32_t predictors[2], int32_t steps[2]) {
    for (size_t k = 0; k < bytes; ++k) {
        *out++ = imaStep(data[k] >> 4, &predictors[0], &steps[0]);
        *out++ = imaStep(data[k] & 15u, &predictors[1], &steps[1]);
    }
}

} // namespace movie
