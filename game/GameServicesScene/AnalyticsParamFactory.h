#pragma once
// The shared analytics parameters: short upper-case codes for values many events
// carry ("G" gold, "P" pencils, "GPT" play time...), computed from the player record
// at the moment of the event. Part 1 appends to a builder; part 2 returns typed
// parameters for the caller to append.
#include <initializer_list>
#include <string>

#include "Core/Second.h"
#include "FrameworkScene/FA.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorKey.h"
#include "Localization/GameLanguage.h"
#include "engine/Platform/SystemLanguage.h"

namespace GameModels {
class UserData;
}

namespace GameServicesScene {

class AnalyticsParamFactory {
public:
    // One of the parameters below that are read from the record.
    using RecordParam = Framework::FA (*)(Framework::FA, const GameModels::UserData&);
    // Appends the record's parameters in the order given:
    //     F::Add(FA::Begin("X"), u, {&F::GamePlayTime, &F::Gold}).Log();
    static Framework::FA Add(Framework::FA fa, const GameModels::UserData& userData, std::initializer_list<RecordParam> params) {
        for (RecordParam param : params) fa = param(fa, userData);
        return fa;
    }

    // The platform's name of a system language ("English", "ChineseSimplified", ...).
    static std::string SystemLanguageName(Engine::SystemLanguage language);

    static Framework::FA SystemLanguage(Framework::FA fa, Engine::SystemLanguage language);
    static Framework::FA GameLanguage(Framework::FA fa, Localization::GameLanguage language);
    static Framework::FA GamePlayTime(Framework::FA fa, const GameModels::UserData& userData);
    static Framework::FA TowerLevel(Framework::FA fa, int level);
    static Framework::FA Gold(Framework::FA fa, const GameModels::UserData& userData);
    static Framework::FA Pencil(Framework::FA fa, const GameModels::UserData& userData);
    static Framework::FA CatType(Framework::FA fa, GameBase::CatType cat);
    static Framework::FA CatType(Framework::FA fa, const std::string& name, GameBase::CatType cat);
    static Framework::FA CatCount(Framework::FA fa, const GameModels::UserData& userData);
    static Framework::FA InteriorKey(Framework::FA fa, GameBase::InteriorKey key);
    static Framework::FA InteriorIndex(Framework::FA fa, int index);
    static Framework::FA NonogramNormalLevel(Framework::FA fa, const GameModels::UserData& userData);
    static Framework::FA NonogramHardLevel(Framework::FA fa, const GameModels::UserData& userData);
    static Framework::FA ThemeCompleteCount(Framework::FA fa, const GameModels::UserData& userData);
    static Framework::FA MissionCompleteCount(Framework::FA fa, const GameModels::UserData& userData);

    static Framework::FAParameterBool IsUnlocked(bool flag) { return {"IsUnlocked", flag}; }
    static Framework::FAParameterBool IsPerfect(bool flag) { return {"IsPerfect", flag}; }
    static Framework::FAParameterBool IsReplay(bool flag) { return {"IsReplay", flag}; }
    static Framework::FAParameterBool IsResume(bool flag) { return {"IsResume", flag}; }
    static Framework::FAParameterInt StarCount(int count) { return {"StarCount", count}; }
    static Framework::FAParameterInt LevelPlayTime(Core::Second seconds);
    static Framework::FAParameterInt WrongGuessCount(int count) { return {"WrongGuessCount", count}; }
    static Framework::FAParameterBool CanBuyInterior(bool flag) { return {"CanBuyInterior", flag}; }
};

}  // namespace GameServicesScene
