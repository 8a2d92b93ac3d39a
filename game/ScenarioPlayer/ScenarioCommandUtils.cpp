/*
 * Wraps a parsed command list in place with set-up before it and tear-down after it. The story's
 * own commands keep their order and are not looked at, so an empty list still gets both frames.
 */
#include "ScenarioPlayer/ScenarioCommandUtils.h"

namespace ScenarioPlayer {

void ScenarioCommandUtils::DecorateCatZoom(ScenarioCommandList& commands, GameBase::CatType cat,
                                           const ScenarioMetadata& metadata) {
    // Without a music change the null command fills the theme's place, so the list holds no null
    // pointer. The tail tests the same flag, which keeps theme and tower music paired.
    ScenarioCommandList head{
        metadata.ChangeBgm ? ScenarioCommandPtr(std::make_shared<BgmPlayCatThemeScenarioCommand>(cat))
                           : NullScenarioCommand::Instance(),
        std::make_shared<CatActorAttachToAnchorScenarioCommand>(cat, metadata.CatAnchorLocator),
        std::make_shared<CameraAcquireForCatScenarioCommand>("FOCUS_CAT", 0.6f,
                                                             ScenarioVariable<GameBase::CatType>::FromValue(cat),
                                                             Engine::Vector2(0, 1), metadata.GetCameraSizeOrDefault()),
        std::make_shared<DialogShowScenarioCommand>("DialogZoom", std::nullopt, DialogTitleRibbonContent::CatRibbon(cat)),
    };
    ScenarioCommandList tail{
        DialogHideScenarioCommand::Instance(),
        std::make_shared<CameraReleaseScenarioCommand>("FOCUS_CAT"),
        metadata.ChangeBgm ? BgmPlayTowerScenarioCommand::Instance() : NullScenarioCommand::Instance(),
    };
    // The whole head goes in as one element, as does the tail, so a story of 5 commands ends up
    // with 7.
    commands.insert(commands.begin(), std::make_shared<MultiScenarioCommand>(std::move(head)));
    commands.push_back(std::make_shared<MultiScenarioCommand>(std::move(tail)));
}

void ScenarioCommandUtils::DecorateNonogramTutorial(ScenarioCommandList& commands) {
    commands.insert(commands.begin(), std::make_shared<DialogShowScenarioCommand>("DialogSimple"));
    commands.push_back(DialogHideScenarioCommand::Instance());
}

}  // namespace ScenarioPlayer
