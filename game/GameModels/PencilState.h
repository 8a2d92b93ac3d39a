#pragma once
// The pencils of the player record and their refill clock. While fewer than
// Config::Pencil_Max pencils are held, a refill time is running: one pencil is added
// every Config::Pencil_RefillTime, counted from the previous refill time. The count
// is held in 16 unsigned bits: sums stop at 65535 and spending stops at 0.
#include <cstdint>
#include <optional>

#include "Core/StandardTime.h"
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/Pencil.h"

namespace GameModels {

class PencilState {
public:
    // Repairs on the way in: a count below the maximum without a refill time becomes
    // the maximum; a count at or above the maximum drops its refill time.
    PencilState(std::uint16_t pencil, Core::StandardTime nextFillTime);
    explicit PencilState(const FlatBufGen::PencilStateV1& stored)
        : PencilState(stored.Pencil(), Core::StandardTime(stored.NextFillTime())) {}
    explicit PencilState(const FlatBufGen::PencilStateV9& stored)
        : PencilState(stored.Pencil(), Core::StandardTime(stored.NextFillTime())) {}
    // A new player's pencils: 15, no refill running.
    static PencilState CreateInitialState();

    FlatBufGen::PencilStateV9 Flat() const { return FlatBufGen::PencilStateV9(_pencil, _nextFillTime.Value()); }

    GameBase::Pencil Pencil() const { return GameBase::Pencil(_pencil); }
    // Absent while no refill is running (stored as 0).
    std::optional<Core::StandardTime> NextFillTime() const;
    bool IsMax() const;

    bool CheckAffordable(GameBase::Pencil amount) const { return _pencil >= amount.Raw(); }
    // The moment the count reaches the maximum; false with time 0 when it is there.
    bool TryGetTimeToBeFulfilled(Core::StandardTime& time) const;
    // Adds the pencils whose refill times lie strictly before now; returns how many.
    int Update(Core::StandardTime now);
    // Subtracts without the affordability check (stopping at 0); starts a refill at
    // now + refill time when none is running, whatever the new count.
    void ForceSpend(GameBase::Pencil amount, Core::StandardTime now);
    // Adds without a cap (stopping at 65535); at or above the maximum the refill stops.
    void ForceAdd(GameBase::Pencil amount);

    bool operator==(const PencilState&) const = default;

private:
    std::uint16_t _pencil;
    Core::StandardTime _nextFillTime;
};

}  // namespace GameModels
