#pragma once
// Range checks on a verified root table of any version, run before any part is built
// from it. A value out of range throws UserDataFormatException naming it.
#include <cstdint>
#include <string>

#include "FlatBufGen/SaveSchema.h"
#include "GameModels/UserDataFormatException.h"

namespace GameModels::UserDataValueCheck {

// The parts check the values they are built from (cat numbers, relationships,
// treasure counts, mission keys, play levels, achievement keys and stages, the totem,
// dates). What no single part can judge is checked here: the completed-mission count
// of each cat, which the tower level is summed from, is at most that cat's number of
// missions, and no count is stored for a cat number above 14.
inline constexpr int CatTypeCount = 15;

[[noreturn]] void Fail(const std::string& what, long long value);

// Completed-mission count that the cat can reach (5 for the Normal cat, 4 for others).
int MissionCountOf(int catType);

template <class TTable>
void CheckTable(const TTable& t) {
    if constexpr (requires { t.MissionResult(); }) {
        if (const auto* counts = t.MissionResult()) {
            for (flatbuffers::uoffset_t i = 0; i < counts->size(); ++i) {
                const int limit = i < CatTypeCount ? MissionCountOf(static_cast<int>(i)) : 0;
                if (counts->Get(i) > limit)
                    Fail("completed mission count of cat type " + std::to_string(i), counts->Get(i));
            }
        }
    }
}

}  // namespace GameModels::UserDataValueCheck
