/*
 * Turns a series of pictures into one animation record. A single palette is built from the pixels
 * of all frames first; then each frame is cut to its opaque bounds and its colours are replaced by
 * palette indices. The order matters, because the second pass looks up every opaque colour in the
 * map the first one returns. A pixel of 0 is transparent throughout and takes no part in the
 * palette.
 */
#include "mkworld_anim_frames.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <map>
#include <vector>

namespace mkworld {
namespace {

constexpr size_t kPaletteColours = 256;

// Keeps sums instead of a mean colour, so rounding doesn't build up over repeated merges.
struct Cluster {
    uint64_t count = 0;
    // Sums of the 5-bit channels of its pixels.
    uint64_t r = 0, g = 0, b = 0;

    // Adding half the count rounds to the nearest: three pixels with a sum of 50 give (50 + 1) / 3
    // = 17. The count must not be zero.
    uint16_t colour() const {
        const auto mean = [this](uint64_t sum) { return static_cast<int>((sum + count / 2) / count); };
        return rgb5(mean(r), mean(g), mean(b));
    }
};

int distance(uint16_t a, uint16_t b) {
    int sum = 0;
    for (int shift : {10, 5, 0}) {
        const int d = (a >> shift & 31) - (b >> shift & 31);
        sum += d * d;
    }
    return sum;
}

// Every colour of the frames to its palette index. Until at most 256 remain, the two clusters that
// cost least to merge (the squared distance weighted by their sizes, so small clusters go first)
// merge into their weighted mean.
std::map<uint16_t, uint8_t> buildPalette(std::span<const AnimPicture> frames,
                                         std::array<uint16_t, 256>& palette) {
    // The map's colour order fixes the order of the clusters, and with it which pair wins a tie,
    // so equal pictures give equal palettes.
    std::map<uint16_t, uint64_t> counts;
    for (const AnimPicture& f : frames) {
        for (uint16_t p : f.image.pixels) {
            if (p != 0) ++counts[p];
        }
    }
    std::vector<Cluster> clusters;
    std::vector<std::vector<uint16_t>> members;
    for (const auto& [colour, count] : counts) {
        clusters.push_back(
            {count, count * (colour >> 10 & 31u), count * (colour >> 5 & 31u), count * (colour & 31u)});
        members.push_back({colour});
    }
    while (clusters.size() > kPaletteColours) {
        size_t bestA = 0, bestB = 1;
        double best = DBL_MAX;
        for (size_t a = 0; a < clusters.size(); ++a) {
            const uint16_t ca = clusters[a].colour();
            const auto na = static_cast<double>(clusters[a].count);
            for (size_t b = a + 1; b < clusters.size(); ++b) {
                const auto nb = static_cast<double>(clusters[b].count);
                // At equal distance, a single pixel beside 1000 weighs about 1, while two clusters
                // of 1000 weigh 500.
                const double cost = distance(ca, clusters[b].colour()) * na * nb / (na + nb);
                if (cost < best) best = cost, bestA = a, bestB = b;
            }
        }
        Cluster& into = clusters[bestA];
        const Cluster& from = clusters[bestB];
        // Merge before erasing, as both references point into the vector. bestB is greater than
        // bestA, so the erasure doesn't move the merged cluster, and erasing the same place in
        // both vectors keeps them parallel.
        into = {into.count + from.count, into.r + from.r, into.g + from.g, into.b + from.b};
        members[bestA].insert(members[bestA].end(), members[bestB].begin(), members[bestB].end());
        clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(bestB));
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    std::map<uint16_t, uint8_t> index;
    palette.fill(0);
    for (size_t i = 0; i < clusters.size(); ++i) {
        palette[i] = clusters[i].colour();
        for (uint16_t colour : members[i]) index[colour] = static_cast<uint8_t>(i);
    }
    return index;
}

} // namespace

fixtures::AnimRecordDescription animRecord(std::span<const AnimPicture> frames) {
    fixtures::AnimRecordDescription record;
    const std::map<uint16_t, uint8_t> index = buildPalette(frames, record.palette);
    for (const AnimPicture& f : frames) {
        // The bounds start inside out; right stays -1 if no opaque pixel is found.
        int left = f.image.width, top = f.image.height, right = -1, bottom = -1;
        for (int y = 0; y < f.image.height; ++y) {
            for (int x = 0; x < f.image.width; ++x) {
                if (f.image.at(x, y) == 0) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        if (right < 0) {
            // The empty entry keeps later frames at their own numbers.
            record.frames.emplace_back();
            continue;
        }
        fixtures::AnimFrameImage frame;
        frame.width = static_cast<uint16_t>(right - left + 1);
        frame.height = static_cast<uint16_t>(bottom - top + 1);
        // Column c of the cut frame stands at c - centre x; row r at r - centre y - height.
        frame.centreX = static_cast<int16_t>(f.anchorX - left);
        // With the anchor at row 100 and pixels in rows 40 to 102, the height is 63 and the centre
        // -3.
        frame.centreY = static_cast<int16_t>(f.anchorY - top - frame.height);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const uint16_t p = f.image.at(x, y);
                // Index 0 is a real colour here, so transparency needs its own marker.
                frame.indices.push_back(p == 0 ? fixtures::kAnimTransparent : int16_t{index.at(p)});
            }
        }
        record.frames.push_back(std::move(frame));
    }
    return record;
}

} // namespace mkworld
