/*
 * Maps each scene or feature to its music address and sends it to the PlayMusic hook, fetched
 * afresh on each call.
 */
#include "App/BgmPlayerUtils.h"

#include "App/StartupHooks.h"

namespace App {

namespace {
void Play(std::string_view address) { StartupHooks::Call(StartupHooks::Current().Audio.PlayMusic, address); }
}  // namespace

void BgmPlayerUtils::PlayTowerScene() { Play(TowerScene); }
void BgmPlayerUtils::PlayNonogramGameScene() { Play(NonogramGameScene); }
bool BgmPlayerUtils::IsPlayingNonogramGameScene() {
    const auto& toPlay = StartupHooks::Current().Audio.MusicAddressToPlay;
    // Compares the address the player is set to play, not whether sound is audible; without the
    // hook the answer is false.
    return toPlay && toPlay() == NonogramGameScene;
}
void BgmPlayerUtils::PlayNonogramGallery() { Play(NonogramGallery); }
void BgmPlayerUtils::PlayOtherland() { Play(Otherland); }
void BgmPlayerUtils::PlayBoxCompleted() { Play(BoxCompleted); }
void BgmPlayerUtils::PlayCatThemeSong(GameBase::CatType catType) { Play(GetCatThemeSongAddress(catType)); }
std::string BgmPlayerUtils::GetCatThemeSongAddress(GameBase::CatType catType) {
    // The address is built from the resource key, so renaming a key also changes the track
    // requested.
    return "Bgm_" + std::string(GameBase::CatTypeUtils::ToResourceKeyString(catType));
}

}  // namespace App
