// Readable reference forms for the render tests, written apart from the client's code: each span
// as one pixel at a time, the blend tables from their formulas, and naive decoders that turn a
// record into a whole picture (0 = transparent) before anything is clipped.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ref {

struct Rgb {
    int r, g, b;
};
inline Rgb split(uint16_t p) {
    return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
}
inline uint16_t join(int r, int g, int b) {
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}
inline bool grey(uint16_t p) {
    const Rgb c = split(p);
    return c.r == c.g && c.g == c.b;
}

// The averages, channel by channel with the low bits the masks drop.
inline uint16_t threeQuartersOf(uint16_t a, uint16_t b) {
    const int quarterSum = ((b & 0x739C) + (a & 0x739C)) / 2;
    return static_cast<uint16_t>((quarterSum + (a & 0x7BDE)) / 2);
}
inline uint16_t halfOf(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(((a & 0x7BDE) + (b & 0x7BDE)) / 2);
}

using Table = std::array<std::array<int, 32>, 32>;

// The blend table of a render mode's low four bits (mode 0 has none).
inline Table blendTable(int mode) {
    Table t{};
    for (int d = 0; d < 32; ++d) {
        for (int s = 0; s < 32; ++s) {
            const int product = d * s / 32;
            int v = product;
            switch (mode & 15) {
            case 2:
                v = std::min(d + s, 31);
                break;
            case 3:
                v = std::min(d + s + product, 31);
                break;
            case 4:
                v = std::min((d + s) / 2 + product, 31);
                break;
            case 5:
                v = std::min((d + s) / 4 + product, 31);
                break;
            case 6:
                v = std::max(d - s, 0);
                break;
            case 7:
                v = std::max(s - d, 0);
                break;
            case 0:
                v = 0;
                break;
            default:
                break;
            }
            t[d][s] = v;
        }
    }
    return t;
}

inline uint16_t blendPixel(const Table& t, uint16_t d, uint16_t s) {
    const Rgb a = split(d), b = split(s);
    return join(t[a.r][b.r], t[a.g][b.g], t[a.b][b.b]);
}

// What one span does to one pixel; nullopt where it leaves the target alone.
struct SpanContext {
    // The 32 colours of the row the span should use.
    std::array<uint16_t, 32> hue{};
    Table blend{};
    uint16_t censor = 0;
};

enum class Span {
    Copy,
    CopyTrans,
    Hue,
    HueTrans,
    PartialHue,
    PartialHueTrans,
    PartialHueTransWithHue,
    Translucent,
    TranslucentTrans,
    HueTranslucent,
    HueTranslucentTrans,
    PartialHueTranslucent,
    PartialHueTranslucentTrans,
    Blend50Trans,
    TintRed,
    HueByGreen,
    Blend,
    HueBlend,
};

inline std::optional<uint16_t> spanPixel(Span span, const SpanContext& c, uint16_t d, uint16_t s) {
    const uint16_t byRed = c.hue[split(s).r];
    const uint16_t byGreen = c.hue[split(s).g];
    const bool skips = span == Span::CopyTrans || span == Span::HueTrans || span == Span::PartialHueTrans ||
                       span == Span::PartialHueTransWithHue || span == Span::TranslucentTrans ||
                       span == Span::HueTranslucentTrans || span == Span::PartialHueTranslucentTrans ||
                       span == Span::Blend50Trans;
    if (skips && s == 0) return std::nullopt;
    switch (span) {
    case Span::Copy:
    case Span::CopyTrans:
        return s;
    case Span::Hue:
    case Span::HueTrans:
        return byRed;
    case Span::PartialHue:
    case Span::PartialHueTrans:
    case Span::PartialHueTransWithHue:
        return grey(s) ? byRed : s;
    case Span::Translucent:
        return threeQuartersOf(d, s) | 1;
    case Span::TranslucentTrans:
        return threeQuartersOf(s, d) | 1;
    case Span::HueTranslucent:
    case Span::HueTranslucentTrans:
        return threeQuartersOf(byRed, d) | 1;
    case Span::PartialHueTranslucent:
    case Span::PartialHueTranslucentTrans:
        return grey(s) ? uint16_t(threeQuartersOf(byRed, d) | 1) : s;
    case Span::Blend50Trans:
        return halfOf(d, s) | 1;
    case Span::TintRed: {
        const Rgb p = split(s), k = split(c.censor);
        if (p.r <= p.g + p.b) return s;
        return join(k.r * (p.r + 1) / 32, k.g * (p.r + 1) / 32, k.b * (p.r + 1) / 32);
    }
    case Span::HueByGreen:
        return byGreen;
    case Span::Blend:
        return blendPixel(c.blend, d, s);
    case Span::HueBlend:
        return blendPixel(c.blend, d, byGreen);
    }
    return std::nullopt;
}

// A picture: width x height pixels, 0 = transparent.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline uint16_t le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Static art decoded whole, with every read checked; nullopt for a record that does not hold.
inline std::optional<Picture> decodeStaticArt(std::span<const uint8_t> r) {
    if (r.size() < 8) return std::nullopt;
    Picture p{le16(r, 4), le16(r, 6), {}};
    p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    const size_t runs = 8 + 2 * static_cast<size_t>(p.height);
    if (runs > r.size()) return std::nullopt;
    for (int y = 0; y < p.height; ++y) {
        size_t at = runs + 2 * size_t{le16(r, 8 + 2 * static_cast<size_t>(y))};
        int x = 0;
        while (true) {
            if (at + 4 > r.size()) return std::nullopt;
            const int skip = le16(r, at), count = le16(r, at + 2);
            at += 4;
            if (count == 0) break;
            x += skip;
            if (x + count > p.width || at + 2 * size_t(count) > r.size()) return std::nullopt;
            for (int i = 0; i < count; ++i, at += 2)
                p.pixels[static_cast<size_t>(y * p.width + x + i)] = le16(r, at);
            x += count;
        }
    }
    return p;
}

// Gump art decoded whole; nullopt for a refused size or a record that does not hold.
inline std::optional<Picture> decodeGumpArt(std::span<const uint8_t> r, uint32_t extra) {
    Picture p{static_cast<int32_t>(extra) >> 16, static_cast<int>(extra & 0xFFFF), {}};
    if (p.width < 1 || p.width > 1024 || p.height < 1 || r.size() < 4 * size_t(p.height)) return std::nullopt;
    p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
    for (int y = 0; y < p.height; ++y) {
        const size_t o = 4 * static_cast<size_t>(y);
        size_t at = 4 * (size_t{le16(r, o)} | size_t{le16(r, o + 2)} << 16);
        int x = 0;
        while (x < p.width) {
            if (at + 4 > r.size()) return std::nullopt;
            const uint16_t colour = le16(r, at);
            const int count = static_cast<int16_t>(le16(r, at + 2));
            at += 4;
            for (int i = 0; i < count && x < p.width; ++i)
                p.pixels[static_cast<size_t>(y * p.width + x++)] = colour;
        }
    }
    return p;
}

struct Rect {
    int left, top, right, bottom;
};

// A rectangle with its edges drawn from [low, highX] across and [low, highY] down (maybe empty).
template <class Random> Rect randomRect(Random& random, int low, int highX, int highY) {
    auto across = [&] { return low + static_cast<int>(random() % static_cast<unsigned>(highX - low + 1)); };
    auto down = [&] { return low + static_cast<int>(random() % static_cast<unsigned>(highY - low + 1)); };
    Rect r{across(), down(), across(), down()};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// The picture at (x, y) through a span, pixel by pixel, inside clip and inside the target.
template <class Pixel>
void drawPicture(const Picture& p, int x, int y, Rect clip, std::vector<uint16_t>& target, int pitch,
                 int targetHeight, Pixel pixel) {
    for (int row = 0; row < p.height; ++row) {
        for (int col = 0; col < p.width; ++col) {
            const int tx = x + col, ty = y + row;
            if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom) continue;
            if (tx < 0 || tx >= pitch || ty < 0 || ty >= targetHeight) continue;
            uint16_t& d = target[static_cast<size_t>(ty * pitch + tx)];
            pixel(d, p.at(col, row));
        }
    }
}

} // namespace ref
