/*
 * Readies a scene for the tutorials: the address registrations come first, and a story player is
 * bound afterwards only if the container has none.
 */
#include "GameFeature.NonogramTutorial/NonogramTutorialInstaller.h"

#include <memory>

#include "GameFeature.NonogramTutorial/ActionButtonTutorial.h"
#include "GameFeature.NonogramTutorial/NonogramTips.h"
#include "GameFeature.NonogramTutorial/TutorialEffects.h"
#include "ScenarioPlayer.Impl/ScenarioPlayer.h"
#include "ScenarioPlayer.Impl/ScenarioTemplates.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::NonogramTutorial {

void NonogramTutorialInstaller::Install(Engine::DiContainer& container) {
    TutorialEffectCatalog::Register();
    ActionButtonTutorial::Register();
    NonogramTips::Register();
    // The presence of this one address decides whether the whole set of story templates is
    // registered.
    if (!Engine::Addressables::IsRegistered("DialogSimple")) ScenarioPlayer::ScenarioTemplates::Register();
    if (container.HasBinding<ScenarioPlayer::IScenarioPlayer>()) return;
    // A stage the scene has already bound is kept; otherwise one is made here, so that the
    // container holds a stage before the player is bound.
    if (!container.HasBinding<ScenarioPlayer::ScenarioPlayerStage>())
        container.BindInstance(std::make_shared<ScenarioPlayer::ScenarioPlayerStage>(ScenarioPlayer::ScenarioTemplates::CreateStage()));
    container.BindInterfacesAndSelfTo<ScenarioPlayer::ScenarioPlayer, ScenarioPlayer::IScenarioPlayer>();
}

}  // namespace GameFeature::NonogramTutorial
