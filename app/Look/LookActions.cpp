/*
 * Acts on the running game by looking up live objects and services at each call, then invoking
 * their handlers or queueing mouse events. Press and OpenPopup do their part in a single call.
 * SolveStep is meant to be called frame after frame and keeps the held position in the runtime
 * between calls, since one click takes two of them.
 */
#include "Look/LookActions.h"

#include <optional>

#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/TapHandler.h"
#include "GameBase/Nonogram/CellType.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "engine/Core/Runtime.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/SceneContext.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Selectable.h"

namespace App::LookActions {

namespace {

namespace NG = GameBase::Nonogram;

// Searches the live contexts from the end of the list, so when several offer T the one listed last
// wins. The result is null when none does.
template <class T>
std::shared_ptr<T> FromLoadedScene() {
    auto contexts = Engine::SceneContext::LiveContexts();
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it)
        if (auto found = (*it)->Container().TryResolve<T>()) return found;
    return nullptr;
}

// The mouse's press on a cell, released on the next step.
struct SolveState {
    std::optional<Engine::Vector2> Held;
};

}  // namespace

bool Press(const std::string& name) {
    Engine::Button* button = nullptr;
    // Inactive buttons are searched too, and of several with the same name the last one found is
    // used.
    for (Engine::Button* b : Engine::FindObjectsOfType<Engine::Button>(true))
        if (b->gameObject()->GetName() == name) button = b;
    if (button) {
        // Each inactive ancestor is switched on as well, since an object shows only when its whole
        // chain of parents is active. They stay on afterwards.
        for (Engine::Transform* t = button->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
        button->onClick.Invoke();
        return true;
    }
    for (Framework::TapHandler* tap : Engine::FindObjectsOfType<Framework::TapHandler>(false)) {
        if (tap->gameObject()->GetName() == name && tap->gameObject()->activeInHierarchy()) {
            tap->HandleOnTap();
            return true;
        }
    }
    return false;
}

bool OpenPopup(const std::string& address) {
    auto opener = FromLoadedScene<Framework::PopupOpener>();
    if (!opener) return false;
    // The opening runs on by itself, so true means that an opener was found, not that the popup
    // appeared.
    opener->OpenAsync(address).Forget();
    return true;
}

void SolveStep() {
    auto& state = Engine::Runtime::Current().Get<SolveState>();
    // The release comes before the story and level checks, so the button is not left down when the
    // press itself started a story or ended the level.
    if (state.Held) {
        Engine::Input::QueueMouseButton(0, false, *state.Held);
        state.Held.reset();
        return;
    }
    if (auto player = FromLoadedScene<ScenarioPlayer::IScenarioPlayer>(); player && player->IsPlaying()) {
        player->Skip();
        return;
    }
    GameFeature::NonogramGame::NonogramGameContext* level = nullptr;
    for (auto* c : Engine::FindObjectsOfType<GameFeature::NonogramGame::NonogramGameContext>(false)) level = c;
    if (!level || !level->GameModel) return;
    const int size = level->BoardLayout.Size();
    const auto& cfg = level->BoardLayout.GetBoardSizeConfig();
    const float cell = level->BoardLayout.GetCellSize();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Rows are scanned from y 0 and x 0 for a cell the picture fills and the board still
            // has Blank; a cell with another state is passed over.
            if (!NG::CellTypeUtils::IsFill(level->LevelData()(x, y)) || level->BoardModel()(x, y) != NG::FillState::Blank) continue;
            // The half aims at the cell's centre: with Position (40, 200) and a cell of 50, x 2
            // and y 1 give (40 + 2.5 * 50, 200 + 1.5 * 50) = (165, 275).
            const Engine::Vector2 at{cfg.Position.x + (x + 0.5f) * cell, cfg.Position.y + (y + 0.5f) * cell};
            Engine::Input::QueueMouseButton(0, true, at);
            state.Held = at;
            return;
        }
    }
}

}  // namespace App::LookActions
