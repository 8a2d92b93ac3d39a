#pragma once
// The Otherland totem missions: the cat whose mission is running, if any, and the cats
// whose mission is done.
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/CatTypeBitField.h"
#include "GameBase/OptionalCatType.h"

namespace GameModels {

class TotemState {
public:
    TotemState() = default;
    // Versions 5 to 10: 255 is no cat in progress. A cat number above 14, or a
    // happy-cat bit at 15 or above, throws UserDataFormatException.
    explicit TotemState(const FlatBufGen::TotemStateV5& stored);
    // No cat in progress, no happy cats (new records and versions 1 to 4).
    static TotemState CreateInitialState() { return TotemState(); }

    GameBase::OptionalCatType CatInProgress;
    GameBase::CatTypeBitField HappyCats;

    FlatBufGen::TotemStateV5 Flat() const {
        return FlatBufGen::TotemStateV5(
            CatInProgress.HasValue() ? static_cast<std::uint8_t>(CatInProgress.Value()) : std::uint8_t{255},
            HappyCats.Flat());
    }

    bool operator==(const TotemState& other) const {
        return CatInProgress.ToNullable() == other.CatInProgress.ToNullable() && HappyCats == other.HappyCats;
    }
};

}  // namespace GameModels
