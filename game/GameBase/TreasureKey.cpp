/*
 * Checks a treasure's array index and writes treasure and shard keys as text, with the cat by name
 * and the indexes as plain numbers.
 */
#include "GameBase/TreasureKey.h"

#include "GameBase/IndexCheck.h"

namespace GameBase {

// The accepted indexes are 0 to 2.
int TreasureIndexUtils::GetArrayIndex(TreasureIndex i) { return CheckedIndex(static_cast<int>(i), TreasureCount); }

std::string TreasureKey::ToString() const {
    return CatTypeUtils::ToStringFast(Owner) + ":" + std::to_string(static_cast<int>(Index));
}

std::string ShardKey::ToString() const {
    return "Owner=" + CatTypeUtils::ToStringFast(Owner) + " TreasureIndex=" +
           std::to_string(static_cast<int>(TreasureIndex)) + " ShardIndex=" + std::to_string(static_cast<int>(ShardIndex));
}

}  // namespace GameBase
