/*
 * Holds one bit set per cat in a vector indexed by the numeric cat type, with loading and saving
 * around it. Lookups and changes by cat or key go through Entry, which rejects an index outside
 * the vector. Both Flat forms drop trailing empty sets, and the constructor used by Create pads a
 * short vector again, so a shortened save loads with a set for each cat type.
 */
#include "GameModels/InteriorUnlockRegistry.h"

#include "Core/Exceptions.h"
#include "GameModels/FlatVectorWriter.h"

namespace GameModels {

InteriorUnlockRegistry::InteriorUnlockRegistry() : _data(GameBase::CatTypeUtils::Count) {}

InteriorUnlockRegistry::InteriorUnlockRegistry(std::vector<Core::BitField64> data) : _data(std::move(data)) {
    // Only ever grows: cutting a longer array would lose its extra sets at the next save.
    if (_data.size() < GameBase::CatTypeUtils::Count) _data.resize(GameBase::CatTypeUtils::Count);
}

InteriorUnlockRegistry InteriorUnlockRegistry::Create(const FlatBufGen::IUserData& userData) {
    const int n = userData.InteriorUnlockLength();
    std::vector<Core::BitField64> data;
    // A negative length cast to an unsigned size would ask for an enormous reservation, so it
    // counts as 0; the loop then adds nothing.
    data.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) data.emplace_back(userData.InteriorUnlock(i));
    return InteriorUnlockRegistry(std::move(data));
}

Core::BitField64& InteriorUnlockRegistry::Entry(int catIndex) {
    if (catIndex < 0 || static_cast<std::size_t>(catIndex) >= _data.size())
        throw Core::ArgumentOutOfRangeException("catType", catIndex);
    return _data[static_cast<std::size_t>(catIndex)];
}

const Core::BitField64& InteriorUnlockRegistry::Entry(int catIndex) const {
    // The cast selects the non-const overload, which only looks up and changes nothing; without it
    // this function would call itself forever.
    return const_cast<InteriorUnlockRegistry*>(this)->Entry(catIndex);
}

GameBase::InteriorBitField InteriorUnlockRegistry::operator[](GameBase::CatType cat) const {
    return {cat, Entry(static_cast<int>(cat))};
}

bool InteriorUnlockRegistry::operator[](GameBase::InteriorKey key) const {
    return Entry(static_cast<int>(key.CatType()))[static_cast<int>(key.Index())];
}

void InteriorUnlockRegistry::Set(GameBase::InteriorKey key, bool unlocked) {
    Core::BitField64& set = Entry(static_cast<int>(key.CatType()));
    if (unlocked)
        set.Set(static_cast<int>(key.Index()));
    else
        set.Unset(static_cast<int>(key.Index()));
}

void InteriorUnlockRegistry::ForceSet(const GameBase::InteriorBitField& interiors) {
    Entry(static_cast<int>(interiors.CatType)) = interiors.BitField;
}

std::size_t InteriorUnlockRegistry::StoredLength() const {
    // Only zeros at the end can go, because a position is the cat's number. Sets 5, 0, 2, 0, 0
    // give length 3, and the zero in the middle stays.
    std::size_t length = _data.size();
    while (length > 0 && _data[length - 1].GetValue() == 0) --length;
    return length;
}

std::vector<std::uint64_t> InteriorUnlockRegistry::Flat() const {
    const std::size_t length = StoredLength();
    std::vector<std::uint64_t> words(length);
    for (std::size_t i = 0; i < length; ++i) words[i] = _data[i].GetValue();
    return words;
}

flatbuffers::Offset<flatbuffers::Vector<std::uint64_t>> InteriorUnlockRegistry::Flat(
    flatbuffers::FlatBufferBuilder& builder) const {
    // FlatBuffers does not allow nested building, so call this while no table or other vector is
    // open in the builder.
    return FlatVectorWriter::Scalars<std::uint64_t>(builder, StoredLength(),
                                                    [&](std::size_t i) { return _data[i].GetValue(); });
}

}  // namespace GameModels
