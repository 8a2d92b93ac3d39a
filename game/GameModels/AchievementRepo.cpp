/*
 * Keeps achievement models in a list and finds them by key through an array of pointers into that
 * list, built on the first lookup. Create turns stored records into checked models, and both Flat
 * forms write back those above Stage0. The pointers hold because appending to a deque does not
 * move its elements. Once the array exists, code that appends a model must also fill its slot.
 */
#include "GameModels/AchievementRepo.h"

#include "Core/Exceptions.h"
#include "GameModels/StoredValueCheck.h"

namespace GameModels {

namespace {
// Guards the 32 slots of the lookup array: key 31 passes, 32 throws. Callers use the result as an
// index without checking it again.
int CheckedKey(GameBase::AchievementKey key) {
    const int index = GameBase::AchievementKeyUtils::ToIndex(key);
    if (index < 0 || index >= AchievementRepo::KeyCount) throw Core::ArgumentOutOfRangeException("key", index);
    return index;
}
}  // namespace

AchievementModel::AchievementModel(const FlatBufGen::AchievementModelV3& stored)
    : Key(static_cast<GameBase::AchievementKey>(StoredValueCheck::AchievementKey(stored.Key()))),
      CurrentStage(static_cast<GameBase::AchievementStage>(StoredValueCheck::AchievementStage(stored.CurrentStage()))) {}

AchievementRepo::AchievementRepo(std::vector<AchievementModel> models) : _list(models.begin(), models.end()) {
    // Checking here makes a bad key fail at construction instead of at the first lookup.
    for (const AchievementModel& model : _list) CheckedKey(model.Key);
}

AchievementRepo AchievementRepo::Create(const FlatBufGen::IUserData& userData) {
    const int n = userData.AchievementModelLength();
    std::vector<AchievementModel> models;
    // A negative length cast to size_t would ask for a huge reservation, so it counts as zero; the
    // loop below then does not run either.
    models.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int j = 0; j < n; ++j) {
        std::uint8_t key = 0, stage = 0;
        userData.AchievementModel(j, key, stage);
        models.emplace_back(FlatBufGen::AchievementModelV3(key, stage));
    }
    return AchievementRepo(std::move(models));
}

AchievementRepo::Map& AchievementRepo::GetMap() const {
    if (!_map) {
        // Value-initialised, so the slot of a key without a model is null, which Find passes on as
        // "no model".
        Map map{};
        // A later model of the same key replaces an earlier one, as in list order.
        for (const AchievementModel& model : _list)
            map[static_cast<std::size_t>(CheckedKey(model.Key))] = const_cast<AchievementModel*>(&model);
        _map = map;
    }
    return *_map;
}

AchievementModel* AchievementRepo::Find(GameBase::AchievementKey key) const {
    return GetMap()[static_cast<std::size_t>(CheckedKey(key))];
}

AchievementModel& AchievementRepo::operator[](GameBase::AchievementKey key) {
    if (AchievementModel* found = Find(key)) return *found;
    AchievementModel& added = _list.emplace_back(key, GameBase::AchievementStage::Stage0);
    // Find has already checked the key and built the array, so nothing else would register the new
    // model. Without this line the next lookup would miss it and append a second one.
    GetMap()[static_cast<std::size_t>(CheckedKey(key))] = &added;
    return added;
}

GameBase::AchievementStage AchievementRepo::GetStage(GameBase::AchievementKey key) const {
    const AchievementModel* found = Find(key);
    return found ? found->CurrentStage : GameBase::AchievementStage::Stage0;
}

bool AchievementRepo::IsAllCompleted(GameBase::AchievementKey key) const {
    const AchievementModel* found = Find(key);
    return found && found->IsAllCompleted();
}

int AchievementRepo::CountStamps(const GameData::AchievementTable& table) const {
    int stamps = 0;
    for (const AchievementModel& model : _list) {
        if (model.IsAllCompleted()) {
            // The table may have fewer rows than there are keys, so the row is checked before it
            // is read. For example, a completed model whose row gives 5 stamps and another at
            // stage number 2 add up to 7.
            if (static_cast<int>(model.Key) >= table.Count())
                throw Core::ArgumentOutOfRangeException("key", static_cast<int>(model.Key));
            stamps += table[model.Key].StampCount();
        } else {
            stamps += static_cast<int>(model.CurrentStage);
        }
    }
    return stamps;
}

std::vector<FlatBufGen::AchievementModelV3> AchievementRepo::Flat() const {
    std::vector<FlatBufGen::AchievementModelV3> stored;
    for (const AchievementModel& model : _list)
        if (model.CurrentStage != GameBase::AchievementStage::Stage0) stored.push_back(model.Flat());
    return stored;
}

flatbuffers::Offset<flatbuffers::Vector<const FlatBufGen::AchievementModelV3*>> AchievementRepo::Flat(
    flatbuffers::FlatBufferBuilder& builder) const {
    // Only models above Stage0 are stored: walk the list once to size the vector, then
    // push the stored ones last first.
    std::size_t stored = 0;
    for (const AchievementModel& model : _list)
        if (model.CurrentStage != GameBase::AchievementStage::Stage0) ++stored;
    // The length is passed in units of the alignment, which reserves the full byte size of the
    // structs; EndVector then records the real number of structs.
    builder.StartVector(stored * sizeof(FlatBufGen::AchievementModelV3) / flatbuffers::AlignOf<FlatBufGen::AchievementModelV3>(),
                        flatbuffers::AlignOf<FlatBufGen::AchievementModelV3>());
    // FlatBuffers fills its buffer from the end towards the start, so pushing backwards gives
    // readers the list order. The filter must match the counting loop above, whose result becomes
    // the vector's length.
    for (auto it = _list.rbegin(); it != _list.rend(); ++it) {
        if (it->CurrentStage == GameBase::AchievementStage::Stage0) continue;
        const FlatBufGen::AchievementModelV3 value = it->Flat();
        builder.PushBytes(reinterpret_cast<const std::uint8_t*>(&value), sizeof(value));
    }
    return flatbuffers::Offset<flatbuffers::Vector<const FlatBufGen::AchievementModelV3*>>(builder.EndVector(stored));
}

}  // namespace GameModels
