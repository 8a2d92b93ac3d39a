#pragma once
// Thumbnails of the interiors: all pictures of a cat's folder, loaded once and indexed
// by interior index through the interior table (each picture is named by its interior's id).
#include <array>
#include <memory>
#include <vector>

#include "GameBase/InteriorId.h"
#include "GameBase/InteriorKey.h"
#include "GameData/InteriorTable.h"
#include "engine/Render/Texture.h"

namespace GameAsset {

class InteriorThumbnailRepo {
public:
    class ThumbnailAtlas {
    public:
        ThumbnailAtlas() = default;
        // Loads the pictures of the table's cat. A picture named after no interior of
        // the cat throws the table's KeyNotFoundException.
        explicit ThumbnailAtlas(const GameData::BoxInteriorTable& interiorTable);
        bool IsInvalid() const { return !_sprites; }
        // Null for an interior without a picture.
        std::shared_ptr<Engine::Sprite> operator[](GameBase::InteriorIndex index) const;

    private:
        std::shared_ptr<std::vector<std::shared_ptr<Engine::Sprite>>> _sprites;
    };

    // Built on first use from the loaded interior table, then kept.
    static const ThumbnailAtlas& GetAtlas(GameBase::CatType cat);
    static std::shared_ptr<Engine::Sprite> Load(GameBase::InteriorKey key);
    // Throws KeyNotFoundException when the cat has no interior with that id.
    static std::shared_ptr<Engine::Sprite> Load(GameBase::CatType cat, const GameBase::InteriorId& interiorId);


private:
    static std::array<ThumbnailAtlas, GameBase::CatTypeUtils::Count>& Atlases();
};

}  // namespace GameAsset
