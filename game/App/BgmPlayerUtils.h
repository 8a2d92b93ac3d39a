#pragma once
// The music tracks that scenes and features start, by address, played through the
// music player of the run (the audio hooks).
#include <string>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"

namespace App {

class BgmPlayerUtils {
public:
    static inline const Core::DebugLogger Logger{"BgmPlayerUtils"};
    static constexpr const char* TowerScene = "Bgm_TowerScene";
    static constexpr const char* NonogramGameScene = "Bgm_NonogramGameScene";
    static constexpr const char* NonogramGallery = "Bgm_NonogramGallery";
    static constexpr const char* Otherland = "Bgm_Otherland";
    static constexpr const char* BoxCompleted = "Bgm_BoxCompleted";

    static void PlayTowerScene();
    static void PlayNonogramGameScene();
    static bool IsPlayingNonogramGameScene();
    static void PlayNonogramGallery();
    static void PlayOtherland();
    static void PlayBoxCompleted();
    static void PlayCatThemeSong(GameBase::CatType catType);
    // "Bgm_" + the cat's resource key.
    static std::string GetCatThemeSongAddress(GameBase::CatType catType);
};

}  // namespace App
