#pragma once
// The one mission in progress, if any: its requester cat and sub-index. A requester of
// 255 means that no mission is in progress.
#include <cstdint>

#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"

namespace GameModels {

class MissionProgressModel {
public:
    static constexpr std::uint8_t _notInProgressCatType = 255;

    MissionProgressModel(GameBase::CatType requester, GameBase::MissionSubIndex subIndex)
        : _requester(requester), _subIndex(subIndex) {}
    // Versions 8 to 10. A requester that is neither a cat nor 255, or a sub-index
    // beyond the requester's missions, throws UserDataFormatException.
    explicit MissionProgressModel(const FlatBufGen::MissionProgressModelV8& stored);
    // Versions 1 to 7: the mission after the last completed one in the old linear
    // order when the in-progress flag is set, otherwise none.
    explicit MissionProgressModel(const FlatBufGen::MissionProgressModelV1& stored);
    // No mission in progress.
    static MissionProgressModel CreateInitialState() {
        return MissionProgressModel(static_cast<GameBase::CatType>(_notInProgressCatType), GameBase::MissionSubIndex::First);
    }

    FlatBufGen::MissionProgressModelV8 Flat() const {
        return FlatBufGen::MissionProgressModelV8(static_cast<std::uint8_t>(_requester),
                                                  static_cast<std::uint8_t>(_subIndex));
    }

    bool InProgress() const { return static_cast<std::uint8_t>(_requester) != _notInProgressCatType; }
    bool NotInProgress() const { return !InProgress(); }
    // False and key 0 when no mission is in progress.
    bool TryGetMissionKey(GameBase::MissionKey& key) const;
    // Throws "현재 미션이 진행 중이지 않습니다." when no mission is in progress.
    GameBase::MissionKey ForceGetMissionKey() const;
    GameBase::CatType ForceGetRequester() const { return _requester; }
    GameBase::MissionSubIndex ForceGetSubIndex() const { return _subIndex; }

    bool IsInProgress(GameBase::CatType requester) const { return _requester == requester; }
    bool IsInProgress(const GameBase::MissionKey& key) const {
        return _requester == key.Requester && _subIndex == key.SubIndex;
    }
    void SetInProgress(GameBase::CatType requester, GameBase::MissionSubIndex subIndex) {
        _requester = requester;
        _subIndex = subIndex;
    }
    void SetInProgress(const GameBase::MissionKey& key) { SetInProgress(key.Requester, key.SubIndex); }
    void SetToNotInProgress() {
        _requester = static_cast<GameBase::CatType>(_notInProgressCatType);
        _subIndex = GameBase::MissionSubIndex::First;
    }
    // The tutorial mission (Normal, 0) is in progress.
    bool IsFirstMissionInProgress() const { return IsInProgress(GameBase::MissionKey::First); }

    bool operator==(const MissionProgressModel&) const = default;

private:
    GameBase::CatType _requester;
    GameBase::MissionSubIndex _subIndex;
};

}  // namespace GameModels
