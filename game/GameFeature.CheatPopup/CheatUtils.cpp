/*
 * Applies a list of named cheats straight to the player record and keeps track of whether anything
 * really changed. Apply checks the whole list first, then hands each name to a helper that walks
 * the cats and skips what the record already has. The order of the names matters: "interiors" and
 * "bond:N" reach only the cats present at that moment, so "cats" has to come before them if the
 * new cats are to be included.
 */
#include "GameFeature.CheatPopup/CheatUtils.h"

#include "Core/StandardTime.h"
#include "GameBase/CatType.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "engine/Core/Runtime.h"

namespace GameFeature::CheatPopup {

namespace {

// Takes exactly one digit after the prefix: "bond:3" gives level 3, while "bond:", "bond:6" and
// "bond:12" return false and leave out untouched.
bool ParseBond(const std::string& name, GameBase::Relationship& out) {
    constexpr std::string_view prefix = "bond:";
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return false;
    const char digit = name.back();
    if (digit < '0' || digit > '5') return false;
    out = static_cast<GameBase::Relationship>(digit - '0');
    return true;
}

}  // namespace

bool CheatUtils::AddAllCats(GameModels::CatRepo& cats) {
    bool changed = false;
    for (GameBase::CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder) {
        if (cats.Has(cat)) continue;
        cats.Add(GameModels::CatModel::CreateNewlyMovedIn(cat, Core::StandardTime::Zero));
        changed = true;
    }
    return changed;
}

bool CheatUtils::AddAllInteriorForExistingCats(GameModels::CatRepo& cats) {
    const auto& tables = GameData::Tables::Instance();
    bool changed = false;
    for (int floor = 0; floor < cats.Count(); ++floor) {
        GameModels::CatModel& cat = cats[floor];
        const auto& rows = tables.Interior[cat.Type];
        for (int i = 0; i < rows.Count(); ++i) {
            const auto index = rows[i].Index();
            if (cat.InteriorInven.Owns(index)) continue;
            cat.InteriorInven.Put(index);
            changed = true;
        }
    }
    return changed;
}

bool CheatUtils::SetAllCatRelationshipAtLeast(GameModels::CatRepo& cats, GameBase::Relationship relationship) {
    bool changed = false;
    for (int floor = 0; floor < cats.Count(); ++floor) {
        GameModels::CatModel& cat = cats[floor];
        // Compared as numbers so that a bond is never lowered: for level 3, a cat at 1 is raised
        // and a cat at 4 is skipped.
        if (static_cast<int>(cat.Relationship) >= static_cast<int>(relationship)) continue;
        cat.Relationship = relationship;
        changed = true;
    }
    return changed;
}

void CheatUtils::Validate(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        GameBase::Relationship bond{};
        if (name != "cats" && name != "interiors" && !ParseBond(name, bond))
            throw CheatException("Unknown cheat: " + name + " (cats, interiors, bond:0 to bond:5)");
    }
}

void CheatUtils::Apply(const std::vector<std::string>& names, GameModels::UserData& user, GameBase::SaveFlag& saveFlag) {
    Validate(names);
    if (!user.CatRepo) throw CheatException("The record has no cats.");
    bool changed = false;
    for (const std::string& name : names) {
        GameBase::Relationship bond{};
        // The helper stands left of || so that it runs even when an earlier cheat has already set
        // changed; the other way round, short-circuiting would skip it.
        if (name == "cats") changed = AddAllCats(*user.CatRepo) || changed;
        else if (name == "interiors") changed = AddAllInteriorForExistingCats(*user.CatRepo) || changed;
        else if (ParseBond(name, bond)) changed = SetAllCatRelationshipAtLeast(*user.CatRepo, bond) || changed;
    }
    // Only ever set here, never cleared, so a mark left by another change survives a run that
    // altered nothing.
    if (changed) saveFlag.IsDirty = true;
}

CheatRequests& CheatRequests::Current() { return Engine::Runtime::Current().Get<CheatRequests>(); }

}  // namespace GameFeature::CheatPopup
