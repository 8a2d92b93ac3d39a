/*
 * Turns built-in textures into named sprites. The cat, diary and gift loaders only compose a
 * resource path and pass it to ResourceSprites::Load, which converts the picture through ToSprite;
 * LoadAll converts a whole folder the same way.
 */
#include "GameAsset/SpriteLoaders.h"

#include "engine/Assets/Resources.h"
#include "engine/Assets/Texture2D.h"

namespace GameAsset {

using GameBase::CatTypeUtils;

namespace {
std::shared_ptr<Engine::Sprite> ToSprite(const Engine::Texture2D& picture) {
    // The pixel rows are handed over bottom row first; treating them as top-down would turn the
    // picture upside down.
    auto texture = Engine::Texture::FromPixelsBottomUp(picture.width(), picture.height(), picture.GetPixels32());
    texture->SetName(picture.GetName());
    auto sprite = Engine::Sprite::Create(std::move(texture));
    // InteriorThumbnailRepo finds a picture's table row by this name, so it must survive the
    // conversion.
    sprite->SetName(picture.GetName());
    return sprite;
}
}  // namespace

std::shared_ptr<Engine::Sprite> ResourceSprites::Load(std::string_view path) {
    auto picture = Engine::Resources::Load<Engine::Texture2D>(path);
    // ToSprite takes a reference, so a missing picture has to be caught here.
    return picture ? ToSprite(*picture) : nullptr;
}

std::vector<std::shared_ptr<Engine::Sprite>> ResourceSprites::LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (const auto& picture : Engine::Resources::LoadAll<Engine::Texture2D>(folder)) sprites.push_back(ToSprite(*picture));
    return sprites;
}

std::shared_ptr<Engine::Sprite> CatThumbnailLoader::Load(GameBase::CatType cat) {
    return ResourceSprites::Load(CatTypeUtils::GetCatThumbnailPath(cat));
}
std::shared_ptr<Engine::Sprite> CatThumbnailLoader::LoadAlbumHidden(GameBase::CatType cat) {
    // Rock gives "CatThumbnails/01_Rock_Hidden". A value of 15 or more throws while the path is
    // built instead of giving null.
    return ResourceSprites::Load(CatTypeUtils::GetCatThumbnailPath(cat) + "_Hidden");
}
std::shared_ptr<Engine::Sprite> CatThumbnailLoader::LoadAlbumGlow(GameBase::CatType cat) {
    return ResourceSprites::Load(CatTypeUtils::GetCatThumbnailPath(cat) + "_Glow");
}
std::shared_ptr<Engine::Sprite> CatDiarySpriteLoader::Load(GameBase::CatType cat) {
    return ResourceSprites::Load("CatDiarySprites/" + CatTypeUtils::ToResourceKeyString(cat) + "_Diary");
}
std::shared_ptr<Engine::Sprite> GiftSpriteLoader::Load(const std::string& spriteName) {
    return ResourceSprites::Load("Gift_" + spriteName);
}

}  // namespace GameAsset
