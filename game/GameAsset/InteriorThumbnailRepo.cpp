/*
 * Loads a cat's interior pictures together and serves them by interior index. Both Load overloads
 * go through GetAtlas, which builds the cat's atlas on first request and keeps it in the current
 * runtime's state. The atlas constructor matches each picture's name to a table row, so the
 * interior table must be ready before the first request.
 */
#include "GameAsset/InteriorThumbnailRepo.h"
#include "engine/Core/Runtime.h"

#include "Core/Exceptions.h"
#include "GameAsset/SpriteLoaders.h"
#include "GameData/Tables.h"

namespace GameAsset {

using namespace GameBase;

InteriorThumbnailRepo::ThumbnailAtlas::ThumbnailAtlas(const GameData::BoxInteriorTable& interiorTable) {
    // One slot per table row; rows that get no picture stay null.
    auto sprites = std::make_shared<std::vector<std::shared_ptr<Engine::Sprite>>>(static_cast<std::size_t>(interiorTable.Count()));
    for (auto& sprite : ResourceSprites::LoadAll("InteriorThumbnails/" + CatTypeUtils::ToResourceKeyString(interiorTable.CatType()))) {
        const auto& row = interiorTable[InteriorId(sprite->GetName())];
        (*sprites)[static_cast<std::size_t>(row.Index())] = std::move(sprite);
    }
    _sprites = std::move(sprites);
}

std::shared_ptr<Engine::Sprite> InteriorThumbnailRepo::ThumbnailAtlas::operator[](InteriorIndex index) const {
    const auto i = static_cast<std::size_t>(index);
    // A default-made atlas has no vector at all, so that is tested before the size.
    if (!_sprites || i >= _sprites->size()) return nullptr;
    return (*_sprites)[i];
}

namespace {
// The atlases made in the current runtime.
struct AtlasState {
    std::array<InteriorThumbnailRepo::ThumbnailAtlas, CatTypeUtils::Count> Atlases;
};
}  // namespace

std::array<InteriorThumbnailRepo::ThumbnailAtlas, CatTypeUtils::Count>& InteriorThumbnailRepo::Atlases() {
    return Engine::Runtime::Current().Get<AtlasState>().Atlases;
}

const InteriorThumbnailRepo::ThumbnailAtlas& InteriorThumbnailRepo::GetAtlas(CatType cat) {
    // A value that names no cat is refused; it never shares another cat's atlas.
    const auto index = static_cast<std::size_t>(cat);
    if (index >= Atlases().size()) throw Core::ArgumentOutOfRangeException("catType", static_cast<int>(index));
    ThumbnailAtlas& atlas = Atlases()[index];
    // The slot is assigned only after the constructor succeeds, so an exception leaves it invalid
    // and the next request tries again.
    if (atlas.IsInvalid()) atlas = ThumbnailAtlas(GameData::Tables::Interior()[cat]);
    return atlas;
}

std::shared_ptr<Engine::Sprite> InteriorThumbnailRepo::Load(InteriorKey key) { return GetAtlas(key.CatType())[key.Index()]; }

std::shared_ptr<Engine::Sprite> InteriorThumbnailRepo::Load(CatType cat, const InteriorId& interiorId) {
    // The id is resolved first, so an unknown one throws before this call loads any pictures.
    const auto& row = GameData::Tables::Interior()[cat][interiorId];
    return GetAtlas(cat)[row.Index()];
}

}  // namespace GameAsset
