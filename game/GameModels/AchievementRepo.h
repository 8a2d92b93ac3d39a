#pragma once
// The achievement stages of the record, in the order the models were read or made,
// with a lookup by key. Models are only appended, so references to one stay valid.
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "FlatBufGen/IUserData.h"
#include "GameBase/AchievementKey.h"
#include "GameData/AchievementTable.h"
#include "GameModels/AchievementModel.h"
#include "flatbuffers/flatbuffers.h"

namespace GameModels {

class AchievementRepo {
public:
    static constexpr int KeyCount = 32;

    AchievementRepo() = default;
    // A key above 31 throws ArgumentOutOfRange ("key").
    explicit AchievementRepo(std::vector<AchievementModel> models);
    static AchievementRepo CreateInitialState() { return AchievementRepo(); }
    // The stored achievements of schema versions 2 to 10 (version 1 answers with none);
    // a key above 31 or a stage above AllCompleted throws UserDataFormatException.
    static AchievementRepo Create(const FlatBufGen::IUserData& userData);

    AchievementRepo(const AchievementRepo& other) : _list(other._list) {}
    AchievementRepo& operator=(const AchievementRepo& other) {
        _list = other._list;
        _map.reset();
        return *this;
    }
    AchievementRepo(AchievementRepo&& other) noexcept : _list(std::move(other._list)) { other._map.reset(); }
    AchievementRepo& operator=(AchievementRepo&& other) noexcept {
        _list = std::move(other._list);
        _map.reset();
        other._map.reset();
        return *this;
    }

    // The key's model; one at Stage0 is made and appended when there is none. A key
    // above 31 throws ArgumentOutOfRange ("key").
    AchievementModel& operator[](GameBase::AchievementKey key);
    // Stage0 when there is no model; neither query makes one.
    GameBase::AchievementStage GetStage(GameBase::AchievementKey key) const;
    bool IsAllCompleted(GameBase::AchievementKey key) const;

    // The stage numbers of all models, counting a completed one as its table row's
    // stamp count.
    int CountStamps(const GameData::AchievementTable& table) const;

    const std::deque<AchievementModel>& ExposeData() const { return _list; }
    std::deque<AchievementModel>::const_iterator begin() const { return _list.begin(); }
    std::deque<AchievementModel>::const_iterator end() const { return _list.end(); }

    // The models above Stage0, in list order.
    std::vector<FlatBufGen::AchievementModelV3> Flat() const;
    flatbuffers::Offset<flatbuffers::Vector<const FlatBufGen::AchievementModelV3*>> Flat(
        flatbuffers::FlatBufferBuilder& builder) const;

    bool operator==(const AchievementRepo& other) const { return _list == other._list; }

private:
    using Map = std::array<AchievementModel*, KeyCount>;
    Map& GetMap() const;
    AchievementModel* Find(GameBase::AchievementKey key) const;

    std::deque<AchievementModel> _list;
    mutable std::optional<Map> _map;
};

}  // namespace GameModels
