// The slime: a green blob that squashes and stretches as it hops, with two eyes on the side it
// faces, that flattens into a puddle when it dies.
#include "mkworld_anim_figures.h"

#include <algorithm>
#include <cmath>

namespace mkworld {
namespace {

constexpr int kCanvasWidth = 96;
constexpr int kCanvasHeight = 72;
constexpr Point kAnchor{48, 64};
constexpr float kHalfWidth = 14, kHalfHeight = 10;
const Material kGreen{{4, 20, 6}, {14, 30, 14}, 6};

struct Blob {
    // Scales of the half height and width.
    float tall = 1, wide = 1;
    // Over the ground.
    float hop = 0;
    // How far its top leans the way it faces.
    float lean = 0;
};

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Blob blobAt(Motion motion, int frame) {
    const float f = static_cast<float>(frame);
    switch (motion) {
    case Motion::kWalk: {
        const float phase = 2 * kPi * static_cast<float>(frame % 9) / 9;
        const float tall = 1 + 0.3f * std::sin(phase);
        return {tall, 1 / tall, 4 * std::max(0.0f, std::sin(phase)), 1.5f};
    }
    case Motion::kCollapse: {
        const float t = smooth(f / 3);
        return {1 - 0.72f * t, 1 + 0.5f * t, 0, 0};
    }
    case Motion::kSwing: {
        if (frame <= 3) return {1 + 0.35f * smooth(f / 3), 1 - 0.15f * smooth(f / 3), 0, 3 * smooth(f / 3)};
        if (frame <= 6) {
            const float t = smooth((f - 3) / 3);
            return {1.35f - 0.65f * t, 0.85f + 0.4f * t, 0, 3 + 5 * t};
        }
        const float t = smooth((f - 6) / 3);
        return {0.7f + 0.3f * t, 1.25f - 0.25f * t, 0, 8 - 8 * t};
    }
    case Motion::kFlinch: {
        const float tall = 1 - 0.3f * std::sin(kPi * std::min(f, 6.0f) / 6);
        return {tall, 1 / tall, 0, 0};
    }
    default:
        break;
    }
    // At rest it wobbles a little.
    const float tall = 1 + 0.08f * std::sin(2 * kPi * f / kActionFrames);
    return {tall, 1 / tall, 0, 0};
}

Image16 slime(const Blob& blob, int facing) {
    Image16 image(kCanvasWidth, kCanvasHeight);
    const FacingView view(facing, kAnchor);
    const Point ahead = view.project({0, 0, 1});
    const float aheadX = ahead.x - kAnchor.x, aheadY = ahead.y - kAnchor.y;
    const float a = kHalfWidth * blob.wide, b = kHalfHeight * blob.tall;
    const float cx = kAnchor.x, cy = kAnchor.y - blob.hop - b;
    Mask mask(kCanvasWidth, kCanvasHeight);
    std::vector<Point> at(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            // 0 at the bottom, 1 at the top: the top leans furthest.
            const float up = std::clamp((cy + b - (static_cast<float>(y) + 0.5f)) / (2 * b), 0.0f, 1.0f);
            const float u = (static_cast<float>(x) + 0.5f - cx - blob.lean * aheadX * up) / a;
            const float v = (static_cast<float>(y) + 0.5f - cy - blob.lean * aheadY * up) / b;
            // A rounder top over a flatter bottom.
            const float power = v < 0 ? 2.5f : 4;
            if (std::pow(std::fabs(u), power) + std::pow(std::fabs(v), power) > 1) continue;
            mask.set(x, y);
            at[static_cast<size_t>(y) * kCanvasWidth + x] = {u, v};
        }
    }
    paint(image, mask, [&](int x, int y) {
        const Point p = at[static_cast<size_t>(y) * kCanvasWidth + x];
        const bool edge =
            !mask.at(x - 1, y) || !mask.at(x + 1, y) || !mask.at(x, y - 1) || !mask.at(x, y + 1);
        float t = std::clamp((sphereShade(p.x, p.y) - 0.25f) / 0.75f, 0.0f, 1.0f);
        t = std::round(t * static_cast<float>(kGreen.steps - 1)) / static_cast<float>(kGreen.steps - 1);
        return flat(times(mix(kGreen.dark, kGreen.light, t), edge ? 0.7f : 1));
    });
    // The shine on its upper left.
    const int sx = static_cast<int>(cx - 0.45f * a), sy = static_cast<int>(cy - 0.5f * b);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        if (mask.at(sx + dx, sy + dy)) image.set(sx + dx, sy + dy, rgb5(28, 31, 26));
    }
    // Eyes on the side it faces; none from behind, none once it has flattened.
    if (blob.tall > 0.5f) {
        for (const float side : {-0.38f, 0.38f}) {
            const Vec3 eye = view.toView({side, 0.2f, 0.9f});
            if (eye.z < 0.15f) continue;
            const int ex = static_cast<int>(std::floor(cx + eye.x * a * 0.7f + blob.lean * aheadX * 0.6f));
            const int ey = static_cast<int>(std::floor(cy - 0.2f * b - eye.y * b * 0.5f));
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 2; ++dx) image.set(ex + dx, ey + dy, rgb5(2, 5, 2));
            }
            image.set(ex, ey, rgb5(28, 31, 28));
        }
    }
    outline(image);
    // Bodies below 400 are cut at the anchor.
    for (int y = static_cast<int>(kAnchor.y); y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) image.set(x, y, 0);
    }
    return image;
}

} // namespace

std::vector<AnimPicture> slimeFrames(Motion motion, int facing) {
    std::vector<AnimPicture> frames;
    for (int i = 0; i < kActionFrames; ++i)
        frames.push_back(
            {slime(blobAt(motion, i), facing), static_cast<int>(kAnchor.x), static_cast<int>(kAnchor.y)});
    return frames;
}

} // namespace mkworld
