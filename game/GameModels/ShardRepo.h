#pragma once
// The treasure-shard progress of the cats, at most one model per owner cat, for the
// treasure-shard screens. Not part of the player record.
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/TreasureKey.h"
#include "GameModels/ShardProgressModel.h"

namespace GameModels {

class ShardRepo {
public:
    ShardRepo() = default;
    explicit ShardRepo(std::vector<ShardProgressModel> list) : _list(std::move(list)) {}

    const std::vector<ShardProgressModel>& ExposeData() const { return _list; }
    // The position of the owner's model, -1 when none.
    int IndexOf(GameBase::CatType owner) const;
    // Adds the shard to the owner's model, making one when there is none.
    void Add(const GameBase::ShardKey& key);
    // Removes the owner's model; an owner without one throws KeyNotFound.
    void Clear(const GameBase::TreasureKey& key);
    // The owner's model, or a new unsaved model with no shards.
    ShardProgressModel GetProgress(const GameBase::TreasureKey& key) const;

    std::vector<ShardProgressModel>::const_iterator begin() const { return _list.begin(); }
    std::vector<ShardProgressModel>::const_iterator end() const { return _list.end(); }

private:
    std::vector<ShardProgressModel> _list;
};

}  // namespace GameModels
