#include "DemoLevel/DemoLevel.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/NonogramGame.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameFeature.NonogramGame/NonogramLevelScreen.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/UserData.h"
#include "engine/Core/Application.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"

namespace App::DemoLevel {

namespace NG = GameBase::Nonogram;
namespace NGame = GameFeature::NonogramGame;

std::optional<NG::NonogramLevelKey> ParseLevelKey(const std::string& text) {
    if (text.size() < 2 || (text[0] != 'N' && text[0] != 'H' && text[0] != 'n' && text[0] != 'h')) return std::nullopt;
    int number = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || number > 100000) return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    const auto difficulty = (text[0] == 'N' || text[0] == 'n') ? NG::NonogramDifficulty::Normal : NG::NonogramDifficulty::Hard;
    if (number < 1 || number - 1 > static_cast<int>(NG::NonogramThemeCollection::LastLevelIndex(difficulty))) return std::nullopt;
    return NG::NonogramLevelKey(difficulty, static_cast<NG::NonogramLevelIndex>(number - 1));
}

namespace {

// Switches the scheme with Tab (the in-level menu's choice), quits on Escape.
class DemoLevelKeys : public Engine::Component {
public:
    NGame::NonogramGameContext* Context = nullptr;

protected:
    void Update() override {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Engine::Application::Quit();
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Tab) && Context && !Context->IsCompleted) {
            auto* provider = Context->Activity->GetComponentInChildren<NGame::ControlProvider>();
            const auto next = provider->GetControlType() == NG::NonogramControlType::Touch ? NG::NonogramControlType::Cross
                                                                                          : NG::NonogramControlType::Touch;
            Context->ControlProvider.Set(next);
            provider->ChangeControlType(next);
        }
    }
};

}  // namespace

bool Start(NG::NonogramLevelKey key, bool crossKeys) {
    static NGame::FrameworkAnalyticsSink sink;
    NGame::NonogramLevelSetup setup;
    try {
        setup.Level = NGame::NonogramLevelDataFactory::Create(key, std::nullopt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelmora: level %s cannot be loaded: %s\n", key.ToString().c_str(), e.what());
        return false;
    }
    setup.LevelKey = key;
    GameModels::GameSnapshot snapshot;
    if (GameModels::GameSnapshotIO::TryLoad(key, snapshot) && snapshot.IsValid(setup.Level)) setup.Snapshot = snapshot;
    setup.Pref = GameModels::UserNonogramGamePref(GameModels::UserPrefAccessor::Get(0));
    if (crossKeys) setup.ControlType = NG::NonogramControlType::Cross;
    setup.UserData = GameModels::UserData::CreateNewbie(Core::StandardTime(0));
    setup.Analytics = &sink;

    auto* canvasGo = Engine::GameObject::CreateUI("LevelCanvas");
    canvasGo->SetLayer(5);
    canvasGo->AddComponent<Engine::Canvas>()->SetSortingOrder(10);
    canvasGo->AddComponent<Engine::CanvasScaler>();
    canvasGo->AddComponent<Engine::GraphicRaycaster>();
    if (!Engine::EventSystem::current()) Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    const bool resumed = setup.Snapshot.has_value();
    NGame::NonogramGameContext* ctx = NGame::NonogramLevelScreen::Create(canvasGo->transform(), std::move(setup));
    // A won level leaves no snapshot behind (the result screen's win does this in the game).
    ctx->EventBus.OnGameComplete.Add([key] { GameModels::GameSnapshotIO::Delete(key); });
    canvasGo->AddComponent<DemoLevelKeys>()->Context = ctx;
    std::printf("zelmora: playing %s (%dx%d)%s\n", key.ToString().c_str(), ctx->BoardLayout.Size(), ctx->BoardLayout.Size(),
                resumed ? ", resumed" : "");
    return true;
}

}  // namespace App::DemoLevel
