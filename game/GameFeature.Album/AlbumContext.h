#pragma once
// What one opening of the album shares: the servant, the record, and whether any
// discovery was made (the save is marked dirty once, when the album closes). The
// discoveries are written into the cat's mask at once, so other screens see them
// before the next save; bits are only ever set.
#include <memory>

#include "GameBase/CatType.h"
#include "GameBase/Relationship.h"

namespace GameModels {
class CatModel;
class UserData;
}

namespace GameFeature::Album {

class IAlbumServant;

class AlbumContext {
public:
    std::shared_ptr<IAlbumServant> Servant;
    std::shared_ptr<GameModels::UserData> UserData;
    bool IsDirty = false;

    // Each returns false when there was nothing new to mark.
    bool MarkMet(GameModels::CatModel& cat);
    bool MarkTagRevealed(GameModels::CatModel& cat, GameBase::Relationship unlock);
    bool MarkSecretRevealed(GameModels::CatModel& cat);
    bool MarkDiaryDiscovered(GameModels::CatModel& cat);
    // On closing: the save marked dirty when anything was discovered.
    void Flush();

    static bool CanRevealSecret(GameBase::Relationship r) { return r >= GameBase::Relationship::Third; }
    static bool CanRevealDiary(GameBase::Relationship r) { return r >= GameBase::Relationship::Fourth; }

private:
    bool Mark(GameModels::CatModel& cat, int bit);
};

}  // namespace GameFeature::Album
