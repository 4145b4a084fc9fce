// Movie audio: the audio header's records and the three sample codings of the data chunks (16-bit
// PCM, four-bit ADPCM with the CD-ROM XA filters, IMA ADPCM stereo), all decoded to 16-bit stereo.
#pragma once

#include <cstdint>
#include <span>

namespace movie {

enum QmCompression : int32_t { kQmPcm = 0, kQmXa = 7, kQmIma = 10 };

struct QmAudioParams {
    int32_t channels = 1;
    int32_t rate = 22050;
    int32_t bits = 16; // recorded, not used for decoding
    int32_t compression = kQmPcm;
};

struct QmAudioDecoder {
    QmAudioParams params;
    int16_t xaHistory[4] = {}; // left newest, left older, right newest, right older
    int32_t imaPredictor[2] = {};
    int32_t imaStep[2] = {};
};

// The standard IMA ADPCM step table.
extern const int16_t kImaStepTable[89];

// Reads the records of an audio header into params (defaults first); values the player cannot use
// (channels other than 1 or 2, a rate outside 4,000..96,000) keep their defaults with a report.
void QmParseAudioHeader(std::span<const uint8_t> payload, QmAudioParams* params);
// The stereo frames a data payload gives; -1 for a compression the player does not know.
int64_t QmAudioFrames(const QmAudioParams& params, std::span<const uint8_t> payload);
// Decodes a data payload into out (QmAudioFrames x 2 samples).
void QmDecodeAudioPayload(QmAudioDecoder& decoder, std::span<const uint8_t> payload, std::span<int16_t> out);

// Whole blocks of 28 frames (15 bytes in mono, 30 in stereo); out moves past what was written.
void DecodeXaAdpcmMono(uint32_t frames, const uint8_t* data, int16_t history[2], int16_t** out);
void DecodeXaAdpcmStereo(uint32_t frames, const uint8_t* data, int16_t history[4], int16_t** out);
// One stereo frame per byte (high nibble left); predictors and step indices carry over.
void QmDecodeAudio(const uint8_t* data, int16_t* out, size_t bytes, int32_t predictors[2], int32_t steps[2]);

} // namespace movie
