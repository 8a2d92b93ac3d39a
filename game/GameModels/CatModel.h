#pragma once
// One owned cat: its type, when it moved in, its relationship level, what the album
// has revealed, and its room's interiors and treasures.
#include <cstdint>
#include <string>

#include "Core/StandardTime.h"
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/CatType.h"
#include "GameBase/Relationship.h"
#include "GameModels/BoxInteriorInven.h"
#include "GameModels/BoxTreasureInven.h"
#include "GameModels/DiscoveredRelationshipMask.h"

namespace GameModels {

class CatModel {
public:
    CatModel(GameBase::CatType type, Core::StandardTime firstMetTime, GameBase::Relationship relationship,
             DiscoveredRelationshipMask discovered, BoxInteriorInven interiorInven, BoxTreasureInven treasureInven)
        : Type(type),
          FirstMetTime(firstMetTime),
          Relationship(relationship),
          DiscoveredRelationship(discovered),
          InteriorInven(interiorInven),
          TreasureInven(treasureInven) {}
    // From the stored struct. A cat number above 14, a relationship above Last or more
    // than three treasures throw UserDataFormatException.
    explicit CatModel(const FlatBufGen::CatModel& stored);

    // A cat that has just moved in: relationship Zero, nothing discovered, an empty
    // room, no treasures.
    static CatModel CreateNewlyMovedIn(GameBase::CatType type, Core::StandardTime time);

    GameBase::CatType Type;
    Core::StandardTime FirstMetTime;
    GameBase::Relationship Relationship;
    DiscoveredRelationshipMask DiscoveredRelationship;
    BoxInteriorInven InteriorInven;
    BoxTreasureInven TreasureInven;

    FlatBufGen::CatModel Flat() const;

    // The album has something to reveal at the cat's present level.
    bool HasUndiscoveredThing() const { return DiscoveredRelationship.HasUndiscoveredThing(Relationship); }

    // The cat type's name.
    std::string ToString() const { return GameBase::CatTypeUtils::ToStringFast(Type); }

    bool operator==(const CatModel&) const = default;
};

}  // namespace GameModels
