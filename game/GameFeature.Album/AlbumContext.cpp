/*
 * Turns each discovery into one bit of the cat's mask and notes in IsDirty that something changed,
 * which Flush reports to the servant once.
 */
#include "GameFeature.Album/AlbumContext.h"

#include "GameFeature.Album/AlbumServant.h"
#include "GameModels/CatModel.h"

namespace GameFeature::Album {

bool AlbumContext::Mark(GameModels::CatModel& cat, int bit) {
    const std::uint8_t before = cat.DiscoveredRelationship.GetValue();
    // With bit 3, a mask of 00011 becomes 01011; marking it again changes nothing and leaves
    // IsDirty alone.
    const auto after = static_cast<std::uint8_t>(before | (1u << bit));
    if (after == before) return false;
    cat.DiscoveredRelationship = GameModels::DiscoveredRelationshipMask(after);
    IsDirty = true;
    return true;
}

bool AlbumContext::MarkMet(GameModels::CatModel& cat) { return Mark(cat, 0); }
// The bond's number is the bit, so tags with the same unlock bond share one.
bool AlbumContext::MarkTagRevealed(GameModels::CatModel& cat, GameBase::Relationship unlock) {
    return Mark(cat, static_cast<int>(unlock));
}
bool AlbumContext::MarkSecretRevealed(GameModels::CatModel& cat) { return Mark(cat, 3); }
bool AlbumContext::MarkDiaryDiscovered(GameModels::CatModel& cat) { return Mark(cat, 4); }

void AlbumContext::Flush() {
    if (!IsDirty) return;
    IsDirty = false;
    if (Servant) Servant->MarkUserDataAsDirty();
}

}  // namespace GameFeature::Album
