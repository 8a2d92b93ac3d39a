/*
 * Answers questions about furniture rows: which mission unlocks one, how two compare in display
 * order, and which row carries a given string id. A row packs its cat and index into one number,
 * and Owner and Index split it again. Lookups by id go through a map built on first use from the
 * row list, while sorting and the price search walk a bit field and fetch rows by index.
 */
#include "GameData/InteriorTable.h"

#include <algorithm>

#include "Core/Exceptions.h"

namespace GameData {

using namespace GameBase;

// Cat 3 with index 7 gives the key 3 * 100 + 7 = 307, and Index() takes 307 % 100 = 7 back out.
// The split only works while the index stays below 100.
InteriorInfo::InteriorInfo(CatType owner, InteriorIndex index, std::string id, std::uint8_t sortingOrder,
                           std::uint8_t price, MissionCanonicalKey missionKeyToCompleteForUnlock)
    : _key(static_cast<std::uint16_t>(static_cast<unsigned>(owner) * 100u + static_cast<unsigned>(index))),
      _id(std::move(id)),
      SortingOrder(sortingOrder),
      _price(price),
      _missionKeyToCompleteForUnlock(static_cast<std::int16_t>(missionKeyToCompleteForUnlock)) {}

MissionKey InteriorInfo::ForceGetMissionKeyToCompleteForUnlock() const {
    if (_missionKeyToCompleteForUnlock == -1)
        throw Core::Exception("해금 미션이 따로 존재하지 않는 가구입니다: " + Key().ToString());
    return MissionKeyUtils::ToMissionKey(static_cast<MissionCanonicalKey>(_missionKeyToCompleteForUnlock));
}

bool InteriorInfo::TryGetMissionKeyToCompleteForUnlock(MissionKey& missionKey) const {
    if (_missionKeyToCompleteForUnlock == -1) {
        // The output is reset as well, so the caller is not left with a key from an earlier call.
        missionKey = MissionKey{};
        return false;
    }
    missionKey = MissionKeyUtils::ToMissionKey(static_cast<MissionCanonicalKey>(_missionKeyToCompleteForUnlock));
    return true;
}

int InteriorInfo::CompareTo(const InteriorInfo& other) const {
    if (SortingOrder != other.SortingOrder) return SortingOrder < other.SortingOrder ? -1 : 1;
    const int a = static_cast<int>(Index()), b = static_cast<int>(other.Index());
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string InteriorInfo::ToString() const { return Key().ToString() + ":" + _id; }

const std::unordered_map<std::string, const InteriorInfo*>& BoxInteriorTable::Dict() const {
    if (!_dict) {
        auto dict = std::make_shared<std::unordered_map<std::string, const InteriorInfo*>>(_list.size());
        // The map points into _list, so the rows must stay where they are once it exists; adding
        // or moving rows would leave it stale.
        for (const auto& row : _list) (*dict)[row._id] = &row;  // a later row replaces an earlier one
        _dict = std::move(dict);
    }
    return *_dict;
}

const InteriorInfo& BoxInteriorTable::operator[](const InteriorId& id) const {
    const auto& d = Dict();
    auto it = d.find(id.GetValue());
    if (it == d.end())
        throw Core::KeyNotFoundException("The given key '" + id.GetValue() + "' was not present in the dictionary.");
    return *it->second;
}

bool BoxInteriorTable::TryGet(const InteriorId& id, const InteriorInfo*& found) const {
    const auto& d = Dict();
    auto it = d.find(id.GetValue());
    found = it == d.end() ? nullptr : it->second;
    return found != nullptr;
}

void BoxInteriorTable::GetSorted(const InteriorBitField& interiors, std::vector<const InteriorInfo*>& result) const {
    for (InteriorIndex i : interiors) result.push_back(&(*this)[i]);
    std::sort(result.begin(), result.end(),
              [](const InteriorInfo* a, const InteriorInfo* b) { return a->CompareTo(*b) < 0; });
}

Gold InteriorTable::GetLowestPrice(const InteriorBitField& interiors) const {
    const BoxInteriorTable& box = (*this)[interiors.CatType];
    // The starting value lies far above what the 8-bit _price can hold, so it survives the loop
    // only when the set is empty.
    int lowest = 1000000;
    for (InteriorIndex i : interiors) {
        const int price = box[i].Price().GetValue();
        if (price < lowest) lowest = price;
    }
    return Gold(lowest == 1000000 ? 0 : lowest);
}

}  // namespace GameData
