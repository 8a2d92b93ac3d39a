#pragma once
// The gifts of the gift features: grade, favourite cat and picture.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameBase/GiftKey.h"
#include "GameBase/OptionalCatType.h"
#include "GameData/RowIndex.h"

namespace GameData {

class GiftInfo {
public:
    std::int32_t _key = 0;
    GameBase::GiftGrade Grade = GameBase::GiftGrade::B;
    GameBase::OptionalCatTypeLegacy FavoriteCat;
    std::string SpriteName;

    GameBase::GiftKey Key() const { return static_cast<GameBase::GiftKey>(static_cast<std::uint8_t>(_key)); }
    const std::string& ToString() const { return SpriteName; }
};

class GiftTable {
public:
    std::vector<GiftInfo> _list;  // indexed by the key's number

    GiftTable() = default;
    // Copies regroup their own rows.
    GiftTable(const GiftTable& other) : _list(other._list) { OnEnable(); }
    GiftTable& operator=(const GiftTable& other) {
        if (this != &other) {
            _list = other._list;
            OnEnable();
        }
        return *this;
    }

    int Count() const { return static_cast<int>(_list.size()); }
    const GiftInfo& operator[](int index) const { return RowAt(_list, index, "index"); }
    const GiftInfo& operator[](GameBase::GiftKey key) const { return RowAt(_list, static_cast<std::int64_t>(key), "key"); }
    // The table's own list of that grade; throws Core::KeyNotFoundException when no row has it.
    const std::vector<const GiftInfo*>& operator[](GameBase::GiftGrade grade) const;

    // Regroups the rows by grade (each time the asset is enabled).
    void OnEnable();

    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

private:
    std::map<GameBase::GiftGrade, std::vector<const GiftInfo*>> _dictByGrade;
};

}  // namespace GameData
