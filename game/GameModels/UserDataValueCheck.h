#pragma once
// Range checks of the stored values that the record later uses as indices or
// enumerates as cats, run on a verified root table of any version before any part is
// built from it. A value out of range throws UserDataFormatException naming it.
#include <cstdint>
#include <string>

#include "FlatBufGen/SaveSchema.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameModels/UserDataFormatException.h"

namespace GameModels::UserDataValueCheck {

inline constexpr int CatTypeCount = 15;
inline constexpr std::uint8_t NoCat = 255;
inline constexpr int AchievementKeyCount = 32;
inline constexpr int LastRelationship = 5;
inline constexpr int LastAchievementStage = 5;
inline constexpr int TreasurePerCat = 3;

[[noreturn]] void Fail(const std::string& what, long long value);

// Completed-mission count that the cat can reach (5 for the Normal cat, 4 for others).
int MissionCountOf(int catType);
// A packed date is either all zero (a version-1 save and its later copies) or a
// calendar date.
bool IsStoredDateValid(std::uint16_t packed);

template <class TTable>
void CheckTable(const TTable& t) {
    if (const auto* cats = t.CatModel_()) {
        for (const auto* cat : *cats) {
            if (static_cast<int>(cat->Type()) >= CatTypeCount) Fail("cat type", static_cast<int>(cat->Type()));
            if (cat->Relationship() > LastRelationship) Fail("cat relationship", cat->Relationship());
            if (cat->TreasureCount() > TreasurePerCat) Fail("cat treasure count", cat->TreasureCount());
        }
    }

    if constexpr (requires { t.MissionResult(); }) {
        if (const auto* p = t.MissionProgress()) {
            if (p->Requester() != NoCat) {
                if (p->Requester() >= CatTypeCount) Fail("mission requester", p->Requester());
                if (p->SubIndex() >= MissionCountOf(p->Requester())) Fail("mission sub-index", p->SubIndex());
            }
        }
        if (const auto* counts = t.MissionResult()) {
            for (flatbuffers::uoffset_t i = 0; i < counts->size(); ++i) {
                const int limit = i < CatTypeCount ? MissionCountOf(static_cast<int>(i)) : 0;
                if (counts->Get(i) > limit) Fail("completed mission count of cat type " + std::to_string(i), counts->Get(i));
            }
        }
    }

    if (const auto* p = t.NonogramProgress()) {
        const int normalEnd = GameBase::Nonogram::NonogramThemeCollection::NormalLevelCount;
        if constexpr (requires { p->NormalLevel(); }) {
            const int hardEnd = GameBase::Nonogram::NonogramThemeCollection::HardLevelCount;
            if (p->NormalLevel() > normalEnd) Fail("normal play level", p->NormalLevel());
            if (p->HardLevel() > hardEnd) Fail("hard play level", p->HardLevel());
        } else {
            if (p->PlayLevelIndex() > normalEnd) Fail("normal play level", p->PlayLevelIndex());
        }
    }

    if constexpr (requires { t.AchievementModel(); }) {
        if (const auto* list = t.AchievementModel()) {
            for (const auto* a : *list) {
                if (a->Key() >= AchievementKeyCount) Fail("achievement key", a->Key());
                if (a->CurrentStage() > LastAchievementStage) Fail("achievement stage", a->CurrentStage());
            }
        }
    }

    if constexpr (requires { t.TotemState(); }) {
        if (const auto* totem = t.TotemState()) {
            if (totem->CatInProgress() != NoCat && totem->CatInProgress() >= CatTypeCount)
                Fail("totem cat", totem->CatInProgress());
            if ((totem->HappyCats() >> CatTypeCount) != 0) Fail("totem happy cats", totem->HappyCats());
        }
    }

    if constexpr (requires { t.Statistics_(); }) {
        if (const auto* s = t.Statistics_(); s && !IsStoredDateValid(s->LastPlayDate()))
            Fail("last play date", s->LastPlayDate());
    }
}

}  // namespace GameModels::UserDataValueCheck
