#pragma once
// What the album needs of the game, and the album's own servant over the save flag.
#include <memory>

#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"

namespace GameBase {
class SaveFlag;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::Album {

class IAlbumServant {
public:
    virtual ~IAlbumServant() = default;
    // The tower level at which this player will meet the cat.
    virtual GameBase::TowerLevel ResolveCatUnlockTowerLevel(const GameModels::UserData& userData, GameBase::CatType cat) = 0;
    virtual void MarkUserDataAsDirty() = 0;
};

class AlbumServant final : public IAlbumServant {
public:
    explicit AlbumServant(std::shared_ptr<GameBase::SaveFlag> saveFlag) : _saveFlag(std::move(saveFlag)) {}
    GameBase::TowerLevel ResolveCatUnlockTowerLevel(const GameModels::UserData& userData, GameBase::CatType cat) override;
    void MarkUserDataAsDirty() override;

private:
    std::shared_ptr<GameBase::SaveFlag> _saveFlag;
};

}  // namespace GameFeature::Album
