#pragma once
// The furniture ("interiors") of every cat's room: ids, display order, prices and the
// mission whose completion unlocks each one.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/Gold.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorId.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "GameData/RowIndex.h"

namespace GameData {

class InteriorInfo {
public:
    std::uint16_t _key = 0;
    std::string _id;
    std::uint8_t SortingOrder = 0;
    std::uint8_t _price = 0;
    std::int16_t _missionKeyToCompleteForUnlock = -1;

    InteriorInfo() = default;
    InteriorInfo(GameBase::CatType owner, GameBase::InteriorIndex index, std::string id, std::uint8_t sortingOrder,
                 std::uint8_t price, GameBase::MissionCanonicalKey missionKeyToCompleteForUnlock);

    GameBase::InteriorKey Key() const { return GameBase::InteriorKey(_key); }
    GameBase::CatType Owner() const { return static_cast<GameBase::CatType>(_key / 100); }
    GameBase::InteriorIndex Index() const { return static_cast<GameBase::InteriorIndex>(_key % 100); }
    GameBase::InteriorId Id() const { return GameBase::InteriorId(_id); }
    GameBase::Gold Price() const { return GameBase::Gold(_price); }
    // Keeps the low 8 bits.
    void SetPrice(GameBase::Gold price) { _price = static_cast<std::uint8_t>(price.GetValue()); }

    // Throws Core::Exception when the interior is unlocked from the start.
    GameBase::MissionKey ForceGetMissionKeyToCompleteForUnlock() const;
    bool TryGetMissionKeyToCompleteForUnlock(GameBase::MissionKey& missionKey) const;
    bool IsUnlockAtExactMission(GameBase::MissionCanonicalKey key) const {
        return _missionKeyToCompleteForUnlock == static_cast<std::int16_t>(key);
    }
    bool IsUnlockedInTheFirstPlace() const { return _missionKeyToCompleteForUnlock == -1; }

    // By SortingOrder, then by interior index.
    int CompareTo(const InteriorInfo& other) const;
    std::string ToString() const;
};

class BoxInteriorTable {
public:
    // Position = interior index.
    std::vector<InteriorInfo> _list;
    GameBase::InteriorBitField AllInteriors;

    int Count() const { return static_cast<int>(_list.size()); }
    GameBase::CatType CatType() const { return AllInteriors.CatType; }

    const InteriorInfo& operator[](GameBase::InteriorIndex index) const { return RowAt(_list, static_cast<std::int64_t>(index), "interiorIndex"); }
    const InteriorInfo& operator[](int index) const { return RowAt(_list, index, "index"); }
    // Throws Core::KeyNotFoundException when no interior has the id.
    const InteriorInfo& operator[](const GameBase::InteriorId& id) const;
    bool TryGet(const GameBase::InteriorId& id, const InteriorInfo*& found) const;

    // Appends the rows of the set to the list, then sorts the whole list.
    void GetSorted(const GameBase::InteriorBitField& interiors, std::vector<const InteriorInfo*>& result) const;

    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

private:
    const std::unordered_map<std::string, const InteriorInfo*>& Dict() const;
    // Built on the first lookup by id and kept.
    mutable std::shared_ptr<std::unordered_map<std::string, const InteriorInfo*>> _dict;
};

class InteriorTable {
public:
    // Indexed by cat number.
    std::vector<BoxInteriorTable> Tables;

    const InteriorInfo& operator[](GameBase::InteriorKey key) const { return (*this)[key.CatType()][key.Index()]; }
    const BoxInteriorTable& operator[](GameBase::CatType cat) const { return RowAt(Tables, static_cast<std::int64_t>(cat), "catType"); }
    // The lowest price in the set; 0 for an empty set.
    GameBase::Gold GetLowestPrice(const GameBase::InteriorBitField& interiors) const;
};

}  // namespace GameData
