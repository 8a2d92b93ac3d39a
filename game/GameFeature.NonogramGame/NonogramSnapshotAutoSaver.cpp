/*
 * Saves an unfinished board from application callbacks: OnEnable registers listeners for pause,
 * focus and quit that all lead to SaveIfUnfinished, and OnDisable removes them.
 */
#include "GameFeature.NonogramGame/NonogramSnapshotAutoSaver.h"

#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameModels/GameSnapshotIO.h"
#include "engine/Core/Application.h"

namespace GameFeature::NonogramGame {

bool NonogramSnapshotAutoSaver::SaveIfUnfinished() const {
    if (!_context || !_context->GameModel || _context->IsCompleted) return false;
    // Goes up before Save reports its result, so failed writes count too.
    ++_saves;
    return GameModels::GameSnapshotIO::Save(_context->LevelKey(), _context->GameModel->CreateSnapshot());
}

void NonogramSnapshotAutoSaver::OnEnable() {
    _pauseId = Engine::Application::AddPauseListener([this](bool paused) {
        if (paused) SaveIfUnfinished();
    });
    _focusId = Engine::Application::AddFocusListener([this](bool hasFocus) {
        if (!hasFocus) SaveIfUnfinished();
    });
    _quitId = Engine::Application::AddQuittingListener([this] { SaveIfUnfinished(); });
}

void NonogramSnapshotAutoSaver::OnDisable() {
    // The listeners capture this, so they must be gone before the component is.
    Engine::Application::RemoveStateListener(_pauseId);
    Engine::Application::RemoveStateListener(_focusId);
    Engine::Application::RemoveQuittingListener(_quitId);
}

}  // namespace GameFeature::NonogramGame
