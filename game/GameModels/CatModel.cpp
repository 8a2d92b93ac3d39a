/*
 * Converts a cat to and from its stored struct and makes the model of a cat that has just moved
 * in. Flat leaves out the owner kept in the room's interiors and treasures, since loading sets
 * both again from Type.
 */
#include "GameModels/CatModel.h"

#include "GameModels/StoredValueCheck.h"

namespace GameModels {

namespace {
GameBase::CatType StoredCatType(const FlatBufGen::CatModel& stored) {
    return static_cast<GameBase::CatType>(
        StoredValueCheck::CatType(static_cast<std::uint8_t>(stored.Type()), "cat type"));
}
}  // namespace

// Type is declared first in the class, so it is already set when the two inventories take it.
// BoxTreasureInven accepts its count as given, so the check here is what keeps a loaded count
// within three.
CatModel::CatModel(const FlatBufGen::CatModel& stored)
    : Type(StoredCatType(stored)),
      FirstMetTime(stored.FirstMetTime()),
      Relationship(static_cast<GameBase::Relationship>(StoredValueCheck::Relationship(stored.Relationship()))),
      DiscoveredRelationship(stored.DiscoveredRelationship()),
      InteriorInven(Type, stored.InteriorInven()),
      TreasureInven(Type, StoredValueCheck::TreasureCount(stored.TreasureCount())) {}

CatModel CatModel::CreateNewlyMovedIn(GameBase::CatType type, Core::StandardTime time) {
    return CatModel(type, time, GameBase::Relationship::Zero, DiscoveredRelationshipMask(), BoxInteriorInven(type),
                    BoxTreasureInven(type));
}

FlatBufGen::CatModel CatModel::Flat() const {
    return FlatBufGen::CatModel(static_cast<FlatBufGen::CatType>(Type), FirstMetTime.Value(),
                                static_cast<std::uint8_t>(Relationship), DiscoveredRelationship.GetValue(),
                                InteriorInven.Flat(), TreasureInven.Flat());
}

}  // namespace GameModels
