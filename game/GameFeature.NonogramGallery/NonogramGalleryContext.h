#pragma once
// The gallery popup's context: filled by the opener before the popup shows.
#include <optional>

#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "GameServicesScene/EventLoggers.h"
#include "engine/Scene/Component.h"

namespace GameFeature::NonogramGallery {

class NonogramGalleryExit;

class NonogramGalleryContext final : public Engine::Component {
public:
    // When present, the popup opens on that theme's inner page at that level.
    std::optional<GameBase::Nonogram::NonogramThemeLevelKey> InitialThemeLevelKey;
    std::optional<GameServicesScene::NonogramGalleryEventLogger> EventLogger;
    NonogramGalleryExit* Exit = nullptr;  // on the same popup object
};

}  // namespace GameFeature::NonogramGallery
