// Hued static art made once: the plain hue spans (SpanHue, SpanHueTrans, SpanPartialHue,
// SpanPartialHueTrans) give a picture that depends only on the record and the hue row, so the hued
// image is kept and later draws copy it instead of looking up every pixel again. An entry is found
// by the record's address and the hue row and used only while the record's bytes and the row's
// colours are the same as when it was made, so a record the data cache freed and reused, or a hue
// row the server replaced, is hued again. The cache is bounded and starts over when full.
#pragma once

#include "render/render_art.h"
#include "render/render_spans.h"

#include <cstddef>
#include <cstdint>

namespace HueCache {

struct Hued {
    StaticArtImage image;
    // The hued image holds transparent pixels as 0: draw it with a keyed copy. Otherwise every
    // pixel is the span's result and a plain copy draws it.
    bool keyed = false;
    explicit operator bool() const { return static_cast<bool>(image); }
};

// The record hued as span would hue it with the current hue row, or nothing when span is not one
// of the plain hue spans, the record is damaged, or the row holds a colour 0 (which a keyed copy
// would take for transparent). Valid until the next call.
Hued Find(SpanFunction span, ArtRecord record);

// Bytes held, and every entry dropped (the tests' fresh start).
size_t HeldBytes();
void Clear();

} // namespace HueCache
