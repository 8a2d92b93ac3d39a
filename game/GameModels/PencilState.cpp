/*
 * Ties a pencil count to a refill clock, where a zero _nextFillTime means that no refill is
 * running. The constructor, Update and ForceAdd clear the clock once the count reaches Max, and
 * ForceSpend starts it. Nothing here reads the current time: callers pass it in, and the count
 * catches up only when Update is called.
 */
#include "GameModels/PencilState.h"

#include "GameBase/Config.h"
#include "GameModels/Saturate.h"

namespace GameModels {

namespace {
constexpr int Max = GameBase::Config::Pencil_Max.Raw();
constexpr Core::Second RefillTime = GameBase::Config::Pencil_RefillTime;
}  // namespace

PencilState::PencilState(std::uint16_t pencil, Core::StandardTime nextFillTime)
    : _pencil(pencil), _nextFillTime(nextFillTime) {
    if (_pencil < Max && _nextFillTime == Core::StandardTime::Zero) _pencil = static_cast<std::uint16_t>(Max);
    if (_pencil >= Max && _nextFillTime != Core::StandardTime::Zero) _nextFillTime = Core::StandardTime::Zero;
}

PencilState PencilState::CreateInitialState() {
    return PencilState(GameBase::ConfigConstants::Newbie_Pencil, Core::StandardTime::Zero);
}

std::optional<Core::StandardTime> PencilState::NextFillTime() const {
    if (_nextFillTime == Core::StandardTime::Zero) return std::nullopt;
    return _nextFillTime;
}

bool PencilState::IsMax() const { return _pencil >= Max; }

bool PencilState::TryGetTimeToBeFulfilled(Core::StandardTime& time) const {
    if (_pencil >= Max) {
        time = Core::StandardTime::Zero;
        return false;
    }
    // The pending refill already brings one pencil, hence the - 1: three pencils short of Max
    // means _nextFillTime plus two more intervals.
    time = _nextFillTime + RefillTime * (Max - _pencil - 1);
    return true;
}

int PencilState::Update(Core::StandardTime now) {
    if (_pencil >= Max) return 0;
    int added = 0;
    // At most Max pencils can be added before the loop stops, so it ends even when a
    // refill time wraps around.
    while (true) {
        const Core::StandardTime t = _nextFillTime;
        if (!(t < now)) break;
        ++_pencil;
        ++added;
        if (_pencil >= Max) {
            _nextFillTime = Core::StandardTime::Zero;
            break;
        }
        // Steps from the due time rather than from now, so a late call loses no waiting time. With
        // a refill due at 100, an interval of 30 and now at 165, pencils come for 100, 130 and 160
        // and the next is due at 190, if Max is not reached first.
        _nextFillTime = t + RefillTime;
    }
    return added;
}

void PencilState::ForceSpend(GameBase::Pencil amount, Core::StandardTime now) {
    // The 64-bit difference can go negative before it is clamped: 2 - 5 gives -3, stored as 0.
    _pencil = SaturateU16(static_cast<std::int64_t>(_pencil) - amount.Raw());
    // A running clock is kept, so spending again does not postpone the pencil already due.
    if (_nextFillTime == Core::StandardTime::Zero) _nextFillTime = now + RefillTime;
}

void PencilState::ForceAdd(GameBase::Pencil amount) {
    _pencil = SaturateU16(static_cast<std::int64_t>(_pencil) + amount.Raw());
    if (_pencil >= Max) _nextFillTime = Core::StandardTime::Zero;
}

}  // namespace GameModels
