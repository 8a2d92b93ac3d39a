/*
 * Holds a single start time and compares it with the caller's clock to tell whether a chore may
 * start. A new schedule sits at FarFuture until Reset or ForceSetStartTime gives it a time.
 */
#pragma once
// The moment from which the next chore may start. FarFuture means the chores have not
// been started yet.
#include "Core/StandardTime.h"
#include "FlatBufGen/SaveStructs_generated.h"

namespace GameModels {

class ChoreScheduleModel {
public:
    ChoreScheduleModel() = default;
    explicit ChoreScheduleModel(const FlatBufGen::ChoreScheduleModel& stored) : _startTime(stored.StartTime()) {}
    static ChoreScheduleModel CreateInitialState() { return ChoreScheduleModel(); }

    Core::StandardTime StartTime() const { return _startTime; }
    bool IsBootstrapped() const { return _startTime != Core::StandardTime::FarFuture; }
    // The start moment itself counts as available: with a start time of 100, 99 is too early and
    // 100 is not.
    bool IsAvailable(Core::StandardTime now) const { return _startTime <= now; }
    void Reset(Core::StandardTime startTime) { _startTime = startTime; }
    void ForceSetStartTime(Core::StandardTime startTime) { _startTime = startTime; }

    FlatBufGen::ChoreScheduleModel Flat() const {
        // The struct also takes a cat type, which is written as NONE; loading reads back only the
        // start time.
        return FlatBufGen::ChoreScheduleModel(_startTime.Value(), FlatBufGen::CatType::NONE);
    }

    bool operator==(const ChoreScheduleModel&) const = default;

private:
    Core::StandardTime _startTime = Core::StandardTime::FarFuture;
};

}  // namespace GameModels
