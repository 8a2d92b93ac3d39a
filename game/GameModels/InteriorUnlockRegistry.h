#pragma once
// Interiors newly unlocked and not yet looked at in the interior shop: one 64-bit set
// per cat type, bit i of entry c marking interior (c, i).
#include <cstdint>
#include <vector>

#include "Core/BitField64.h"
#include "FlatBufGen/IUserData.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorKey.h"
#include "flatbuffers/flatbuffers.h"

namespace GameModels {

class InteriorUnlockRegistry {
public:
    // Fifteen empty sets.
    InteriorUnlockRegistry();
    // Lengthened to one set per cat type when shorter; a longer array is kept whole.
    explicit InteriorUnlockRegistry(std::vector<Core::BitField64> data);
    static InteriorUnlockRegistry CreateInitialState() { return InteriorUnlockRegistry(); }
    // The stored InteriorUnlock vector of any schema version.
    static InteriorUnlockRegistry Create(const FlatBufGen::IUserData& userData);

    GameBase::InteriorBitField operator[](GameBase::CatType cat) const;
    bool operator[](GameBase::InteriorKey key) const;
    // The write form of the key indexer: true marks the interior, false clears it.
    void Set(GameBase::InteriorKey key, bool unlocked);
    // Replaces the set of the field's cat.
    void ForceSet(const GameBase::InteriorBitField& interiors);

    // The sets from cat 0 up to the last non-empty one (empty when all are empty).
    std::vector<std::uint64_t> Flat() const;
    flatbuffers::Offset<flatbuffers::Vector<std::uint64_t>> Flat(flatbuffers::FlatBufferBuilder& builder) const;

    const std::vector<Core::BitField64>& ExposeData() const { return _data; }

    bool operator==(const InteriorUnlockRegistry&) const = default;

private:
    std::size_t StoredLength() const;
    Core::BitField64& Entry(int catIndex);
    const Core::BitField64& Entry(int catIndex) const;

    std::vector<Core::BitField64> _data;
};

}  // namespace GameModels
