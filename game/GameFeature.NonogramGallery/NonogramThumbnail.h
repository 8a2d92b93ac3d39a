#pragma once
// Draws a level picture, enlarged without smoothing, into a texture of the size it is
// shown at. A cell keeps its one texture and draws every new picture into it, so
// scrolling makes no new textures (and the renderer copies it 1:1 instead of keeping a
// resampled copy per picture); the decoded picture is let go at once.
#include <memory>

namespace Engine {
class Texture;
class Texture2D;
}

namespace GameFeature::NonogramGallery {

class NonogramThumbnail {
public:
    // Draws the picture into target, making target (size x size) first when it is
    // missing or of another size.
    static void Draw(const Engine::Texture2D& picture, std::shared_ptr<Engine::Texture>& target, int size);
};

}  // namespace GameFeature::NonogramGallery
