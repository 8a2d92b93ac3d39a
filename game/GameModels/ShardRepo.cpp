/*
 * Records collected shards and looks up progress by owner. Add finds or makes the owner's model
 * and hands the shard to AddShardIndex, which marks its bit; Clear and GetProgress share the same
 * IndexOf search.
 */
#include "GameModels/ShardRepo.h"

#include <string>

#include "Core/Exceptions.h"

namespace GameModels {

void ShardProgressModel::AddShardIndex(GameBase::ShardIndex shard) {
    const int index = static_cast<int>(shard);
    if (Shards[index]) Logger.Error("Already has ShardIndex: " + std::to_string(index));
    // A repeat is only logged above; control still arrives here.
    Shards.Set(index);
}

int ShardRepo::IndexOf(GameBase::CatType owner) const {
    for (std::size_t i = 0; i < _list.size(); ++i)
        if (_list[i].Owner == owner) return static_cast<int>(i);
    return -1;
}

void ShardRepo::Add(const GameBase::ShardKey& key) {
    int index = IndexOf(key.Owner);
    if (index < 0) {
        _list.emplace_back(key.Owner, key.TreasureIndex, Core::BitField32{});
        // The new model was appended, so its position is the last one.
        index = static_cast<int>(_list.size()) - 1;
    }
    _list[static_cast<std::size_t>(index)].AddShardIndex(key.ShardIndex);
}

void ShardRepo::Clear(const GameBase::TreasureKey& key) {
    const int index = IndexOf(key.Owner);
    if (index < 0) throw Core::KeyNotFoundException(key.ToString());
    _list.erase(_list.begin() + index);
}

ShardProgressModel ShardRepo::GetProgress(const GameBase::TreasureKey& key) const {
    const int index = IndexOf(key.Owner);
    // Returned by value, so changing the result leaves the list untouched.
    if (index >= 0) return _list[static_cast<std::size_t>(index)];
    return ShardProgressModel(key.Owner, key.Index, Core::BitField32{});
}

}  // namespace GameModels
