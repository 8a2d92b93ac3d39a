/*
 * Holds lookups for the gift and treasure tables and the cat's display name. Gifts are found by
 * grade through a map of row pointers that OnEnable builds from the list, so it must run after the
 * list is filled and again after the list changes. Treasures are found by scanning the rows.
 */
#include "Core/Exceptions.h"
#include "GameData/CatInfo.h"
#include "GameData/GiftTable.h"
#include "GameData/Texts.h"
#include "GameData/TreasureTable.h"

namespace GameData {

using namespace GameBase;

const std::vector<const GiftInfo*>& GiftTable::operator[](GiftGrade grade) const {
    auto it = _dictByGrade.find(grade);
    if (it == _dictByGrade.end())
        throw Core::KeyNotFoundException("The given key '" + std::to_string(static_cast<int>(grade)) +
                                         "' was not present in the dictionary.");
    return it->second;
}

void GiftTable::OnEnable() {
    // Clearing first lets OnEnable run again without listing rows twice or keeping old pointers.
    _dictByGrade.clear();
    for (const auto& row : _list) _dictByGrade[row.Grade].push_back(&row);
}

const TreasureInfo& TreasureTable::operator[](const TreasureKey& key) const {
    for (const auto& row : _data)
        if (row.TreasureKey == key) return row;
    throw Core::InvalidOperationException("Sequence contains no matching element");
}

std::vector<const TreasureInfo*> TreasureTable::operator[](CatType cat) const {
    // A cat without treasures gives an empty list, whereas a missing treasure key throws.
    std::vector<const TreasureInfo*> rows;
    for (const auto& row : _data)
        if (row.TreasureKey.Owner == cat) rows.push_back(&row);
    return rows;
}

std::string CatInfo::Name() const { return Texts::GetCatName(Type); }

}  // namespace GameData
