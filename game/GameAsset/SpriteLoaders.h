#pragma once
// Pictures among the built-in resources: cat thumbnails, album silhouettes and glows,
// diary pictures and gift pictures. Nothing is cached; a missing picture gives null.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameBase/CatType.h"
#include "engine/Render/Texture.h"

namespace GameAsset {

class ResourceSprites {
public:
    // The picture at the path as a sprite over the whole picture, or null.
    static std::shared_ptr<Engine::Sprite> Load(std::string_view path);
    // Every picture below the folder, each named after its file.
    static std::vector<std::shared_ptr<Engine::Sprite>> LoadAll(std::string_view folder);
};

class CatThumbnailLoader {
public:
    static std::shared_ptr<Engine::Sprite> Load(GameBase::CatType cat);            // "CatThumbnails/" + key
    static std::shared_ptr<Engine::Sprite> LoadAlbumHidden(GameBase::CatType cat);  // ... + "_Hidden"
    static std::shared_ptr<Engine::Sprite> LoadAlbumGlow(GameBase::CatType cat);    // ... + "_Glow"
};

class CatDiarySpriteLoader {
public:
    static std::shared_ptr<Engine::Sprite> Load(GameBase::CatType cat);  // "CatDiarySprites/" + key + "_Diary"
};

class GiftSpriteLoader {
public:
    static std::shared_ptr<Engine::Sprite> Load(const std::string& spriteName);  // "Gift_" + name
};

}  // namespace GameAsset
