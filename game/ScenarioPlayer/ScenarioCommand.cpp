/*
 * Holds the out-of-line parts of the story commands: shared instances of commands without data,
 * two ready-made ribbon titles, and the factory that turns raw text into a cat-type variable.
 * Ribbon texts are fetched when the ribbon is built, so it keeps those words afterwards.
 */
#include "ScenarioPlayer/ScenarioCommand.h"

#include "GameData/Texts.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"

namespace ScenarioPlayer {

// The shared instances are immutable constants, so one per process serves every runtime.
const ScenarioCommandPtr& NullScenarioCommand::Instance() {
    static const ScenarioCommandPtr instance = std::make_shared<NullScenarioCommand>();
    return instance;
}

const ScenarioCommandPtr& DialogHideScenarioCommand::Instance() {
    static const ScenarioCommandPtr instance = std::make_shared<DialogHideScenarioCommand>();
    return instance;
}

const ScenarioCommandPtr& BgmPlayTowerScenarioCommand::Instance() {
    static const ScenarioCommandPtr instance = std::make_shared<BgmPlayTowerScenarioCommand>();
    return instance;
}

const ScenarioCommandPtr& BgmFadeOutAndStopAllScenarioCommand::Instance() {
    static const ScenarioCommandPtr instance = std::make_shared<BgmFadeOutAndStopAllScenarioCommand>();
    return instance;
}

DialogTitleRibbonContent DialogTitleRibbonContent::CatRibbon(GameBase::CatType cat) {
    const std::string format = GameData::Texts::Get(Localization::Dialog::RoomFormat);
    return {Localization::Formatter::Instance().Format(format, GameData::Texts::GetCatName(cat)), cat};
}

DialogTitleRibbonContent DialogTitleRibbonContent::FirstFloor() {
    return {GameData::Texts::Get(Localization::Dialog::FirstFloor), GameBase::CatType::Normal};
}

ScenarioVariable<GameBase::CatType> ScenarioVariableFactory::CreateCatType(std::string_view rawText) {
    // A leading '$' marks a variable: "$cat" is kept whole, sign included, as the id, and other
    // text is parsed at once as a cat type. The empty check must come first, since front() on an
    // empty view is undefined.
    if (!rawText.empty() && rawText.front() == '$') return ScenarioVariable<GameBase::CatType>::FromId(std::string(rawText));
    return ScenarioVariable<GameBase::CatType>::FromValue(GameBase::CatTypeUtils::Parse(rawText));
}

}  // namespace ScenarioPlayer
