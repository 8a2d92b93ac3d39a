/*
 * Turns a stored requester and sub-index into the mission in progress and hands that mission out
 * as a key. Both bytes are checked while the fields are being initialised, so a bad pair ends in
 * an exception instead of an object. Readers then choose between TryGetMissionKey, which reports
 * an absent mission through its result, and ForceGetMissionKey, which treats it as an error.
 */
#include "GameModels/MissionProgressModel.h"

#include "Core/Exceptions.h"
#include "GameModels/StoredValueCheck.h"

namespace GameModels {

namespace {
GameBase::CatType StoredRequester(const FlatBufGen::MissionProgressModelV8& stored) {
    return static_cast<GameBase::CatType>(StoredValueCheck::CatTypeOrNone(stored.Requester(), "mission requester"));
}

// With requester 255 the sub-index is taken as stored: there is no mission, so no limit to hold it
// against.
GameBase::MissionSubIndex StoredSubIndex(const FlatBufGen::MissionProgressModelV8& stored) {
    const std::uint8_t requester = stored.Requester();
    const std::uint8_t subIndex = stored.SubIndex();
    // The mission in progress names a mission-table row through its canonical key.
    if (requester != MissionProgressModel::_notInProgressCatType &&
        subIndex >= GameBase::MissionSubIndexUtils::GetMissionCount(static_cast<GameBase::CatType>(requester)))
        StoredValueCheck::Fail("mission sub-index", subIndex);
    return static_cast<GameBase::MissionSubIndex>(subIndex);
}
}  // namespace

// _requester is declared before _subIndex, so it is initialised and checked first. GetMissionCount
// therefore sees only a requester that has passed the cat check; swapping the fields would break
// that.
MissionProgressModel::MissionProgressModel(const FlatBufGen::MissionProgressModelV8& stored)
    : _requester(StoredRequester(stored)), _subIndex(StoredSubIndex(stored)) {}

bool MissionProgressModel::TryGetMissionKey(GameBase::MissionKey& key) const {
    if (NotInProgress()) {
        key = GameBase::MissionKey();
        return false;
    }
    key = GameBase::MissionKey(_requester, _subIndex);
    return true;
}

GameBase::MissionKey MissionProgressModel::ForceGetMissionKey() const {
    if (NotInProgress()) throw Core::InvalidOperationException("현재 미션이 진행 중이지 않습니다.");
    return GameBase::MissionKey(_requester, _subIndex);
}

}  // namespace GameModels
