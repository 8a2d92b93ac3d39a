/*
 * Scales a decoded picture into a square texture by nearest-neighbour sampling, keeping its aspect
 * and leaving the margins transparent. The target is replaced only when its size or format does
 * not fit; otherwise its pixels are all overwritten in place, so nothing of the former picture
 * survives.
 */
#include "GameFeature.NonogramGallery/NonogramThumbnail.h"

#include <algorithm>

#include "engine/Assets/Texture2D.h"
#include "engine/Render/Texture.h"

namespace GameFeature::NonogramGallery {

void NonogramThumbnail::Draw(const Engine::Texture2D& picture, std::shared_ptr<Engine::Texture>& target, int size) {
    size = std::max(1, size);
    if (!target || target->width() != size || target->height() != size || target->format() != Engine::TextureFormat::RGBA32)
        target = std::make_shared<Engine::Texture>(size, size, Engine::Color32(0, 0, 0, 0));
    const int w = std::max(1, picture.width()), h = std::max(1, picture.height());
    const auto& src = picture.GetPixels32();  // bottom row first
    auto& dst = target->MutablePixels();      // top row first
    // The picture fills the square at its aspect, centred.
    const int side = std::max(w, h);
    // A 10 x 5 picture at size 100 gives drawW 100 and drawH 50, with oy 25 as the margin above
    // and below.
    const int drawW = std::max(1, w * size / side), drawH = std::max(1, h * size / side);
    const int ox = (size - drawW) / 2, oy = (size - drawH) / 2;
    for (int y = 0; y < size; ++y) {
        // An empty source leaves the whole target transparent, since w and h are forced to at
        // least 1 and would otherwise index into nothing.
        const bool rowIn = y >= oy && y < oy + drawH && !src.empty();
        const int py = rowIn ? (y - oy) * h / drawH : 0;  // from the top
        for (int x = 0; x < size; ++x) {
            Engine::Color32 c(0, 0, 0, 0);
            if (rowIn && x >= ox && x < ox + drawW) {
                const int px = (x - ox) * w / drawW;
                // py counts from the top but src starts at the bottom: with h = 10, py 0 reads row
                // 9.
                c = src[static_cast<std::size_t>(h - 1 - py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)];
            }
            dst[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] = c;
        }
    }
    target->Apply();
}

}  // namespace GameFeature::NonogramGallery
