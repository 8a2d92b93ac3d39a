#pragma once
// The owned cats in floor order: index 0 is the base floor, each new cat moves in on
// top. Cats are only ever appended, so a cat's floor never changes and references to
// a cat stay valid while the repository lives.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "FlatBufGen/IUserData.h"
#include "GameBase/CatType.h"
#include "GameBase/CatTypeBitField.h"
#include "GameBase/OptionalCatType.h"
#include "GameBase/Relationship.h"
#include "GameModels/CatModel.h"
#include "flatbuffers/flatbuffers.h"

namespace GameModels {

class CatRepo {
public:
    explicit CatRepo(CatModel first);
    explicit CatRepo(std::vector<CatModel> list);
    // A new player's cats: the Normal cat, moved in at the given time.
    static CatRepo CreateInitialState(Core::StandardTime time);
    // The stored cat vector of any schema version, in stored (floor) order. A stored
    // value out of range throws UserDataFormatException.
    static CatRepo Create(const FlatBufGen::IUserData& userData);

    int Count() const { return static_cast<int>(_list.size()); }
    // The cat on that floor; a floor outside 0 to Count - 1 throws ArgumentOutOfRange.
    CatModel& operator[](int floor);
    const CatModel& operator[](int floor) const;
    // The owned cat of that type; a cat not owned throws KeyNotFound with its name.
    CatModel& operator[](GameBase::CatType cat);
    const CatModel& operator[](GameBase::CatType cat) const;

    bool TryGet(GameBase::CatType cat, CatModel*& model);
    bool TryGet(GameBase::CatType cat, const CatModel*& model) const;
    bool Has(GameBase::CatType cat) const { return IndexOf(cat) >= 0; }
    bool NotHas(GameBase::CatType cat) const { return !Has(cat); }
    // The floor of the cat, -1 when not owned.
    int IndexOf(GameBase::CatType cat) const;
    CatModel& Last() { return (*this)[Count() - 1]; }
    const CatModel& Last() const { return (*this)[Count() - 1]; }

    // Appends the cat as the new top floor; a type already owned throws
    // "이미 동일한 고양이를 가지고 있습니다: " and its name.
    void Add(CatModel cat);

    GameBase::CatTypeBitField BakeBitField() const;
    int CalculateAllInteriorCount() const;
    int CountCatWithRelationshipAtLeast(GameBase::Relationship r) const;
    bool HasCatWithRelationship(GameBase::Relationship r) const;
    GameBase::CatTypeBitField SelectCatsWithRelationship(GameBase::Relationship r) const;
    // A random cat at exactly that level; false and Normal when there is none.
    bool RandomCatWithRelationship(GameBase::Relationship r, GameBase::CatType& cat) const;
    // A random cat at that level or above; empty when there is none.
    GameBase::OptionalCatType RandomCatWithRelationshipAtLeast(GameBase::Relationship r) const;

    // The stored cat vector, in floor order.
    std::vector<FlatBufGen::CatModel> Flat() const;
    flatbuffers::Offset<flatbuffers::Vector<const FlatBufGen::CatModel*>> Flat(
        flatbuffers::FlatBufferBuilder& builder) const;

    std::deque<CatModel>::iterator begin() { return _list.begin(); }
    std::deque<CatModel>::iterator end() { return _list.end(); }
    std::deque<CatModel>::const_iterator begin() const { return _list.begin(); }
    std::deque<CatModel>::const_iterator end() const { return _list.end(); }

    // The same cats in the same order.
    bool operator==(const CatRepo& other) const { return _list == other._list; }

private:
    const std::array<std::uint8_t, GameBase::CatTypeUtils::Count>& IndexMap() const;

    std::deque<CatModel> _list;
    mutable std::optional<std::array<std::uint8_t, GameBase::CatTypeUtils::Count>> _indexMap;
};

}  // namespace GameModels
