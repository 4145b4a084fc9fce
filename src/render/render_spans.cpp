/*
 * Gives every row functor a plain function with an address, so that a span can be passed around,
 * compared and chosen at run time. Each call builds its functor anew from the shared hue row,
 * blend table or censor colour, so a changed setting takes effect from the next run.
 */
#include "render/render_spans.h"

#include "core/config_file.h"

// Read when a hued functor is made, so set it before the draw call.
int32_t g_CurrentHueRow = 0;

uint16_t spans::censorColour() {
    // The mask keeps the 15 colour bits of a 5-5-5 pixel: 0xFFFF becomes 0x7FFF.
    return static_cast<uint16_t>(g_ConfigOptions.censoredBloodColor & 0x7FFF);
}

void SpanCopy(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::copy()(target, source, count);
}
void SpanCopyTrans(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::copyTrans()(target, source, count);
}
// Not keyed: a source 0 is written as colour 0 of the row, where SpanHueTrans keeps the target.
void SpanHue(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::hue()(target, source, count);
}
void SpanHueTrans(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::hueTrans()(target, source, count);
}
void SpanPartialHue(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::partialHue()(target, source, count);
}
void SpanPartialHueTrans(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::partialHueTrans()(target, source, count);
}
void SpanPartialHueTransWithHue(uint16_t* target, const uint16_t* source, int32_t count, int32_t hueRow) {
    spans::partialHueTransWithHue(hueRow)(target, source, count);
}
void SpanTranslucent(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::translucent()(target, source, count);
}
// Differs from SpanTranslucent in more than the skipped 0: here the source weighs three quarters,
// there the target does.
void SpanTranslucentTrans(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::translucentTrans()(target, source, count);
}
void SpanHueTranslucent(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::hueTranslucent()(target, source, count);
}
void SpanHueTranslucentTrans(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::hueTranslucentTrans()(target, source, count);
}
void SpanPartialHueTranslucent(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::partialHueTranslucent()(target, source, count);
}
// Only grey pixels are mixed with the target; coloured ones are written opaque.
void SpanPartialHueTranslucentTrans(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::partialHueTranslucentTrans()(target, source, count);
}
void SpanBlend50Trans(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::blend50Trans()(target, source, count);
}
// A source 0 fails the reddish test (0 <= 0) and is written as 0.
void SpanTintRed(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::tintRed()(target, source, count);
}
void SpanHueByGreen(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::hueByGreen()(target, source, count);
}
void SpanBlend(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::blend()(target, source, count);
}
void SpanHueBlend(uint16_t* target, const uint16_t* source, int32_t count) {
    spans::hueBlend()(target, source, count);
}
