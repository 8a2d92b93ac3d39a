#pragma once
// Writes the level's board to its snapshot file when the app goes to the background,
// loses the focus or quits (the window's close included), unless the level is won.
#include <cstdint>

#include "Core/DebugLogger.h"
#include "engine/Scene/Component.h"

namespace GameFeature::NonogramGame {

class NonogramGameContext;

class NonogramSnapshotAutoSaver : public Engine::Component {
public:
    static inline const Core::DebugLogger Logger{"NonogramSnapshotAutoSaver"};
    NonogramGameContext* _context = nullptr;

    // Saves now unless the level is completed; true when a snapshot was written.
    bool SaveIfUnfinished() const;
    int SaveCount() const { return _saves; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _pauseId = 0, _focusId = 0, _quitId = 0;
    mutable int _saves = 0;
};

}  // namespace GameFeature::NonogramGame
