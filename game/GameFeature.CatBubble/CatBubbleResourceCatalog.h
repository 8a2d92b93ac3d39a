#pragma once
// The bubbles' templates and icons: the icon bubble, the speech balloon and the mission
// requirement bubble, and the icons of the mission-accept, completed-room and chore
// bubbles (sprites of the "Bubbles" atlas).
#include <memory>
#include <string>

#include "GameFeature.CatBubble/CatBubbleManager.h"

namespace Engine {
struct Prefab;
class Sprite;
}  // namespace Engine

namespace GameFeature::CatBubble {

class CatBubbleResourceCatalog : public std::enable_shared_from_this<CatBubbleResourceCatalog> {
public:
    static constexpr const char* AtlasName = "Bubbles";

    // The templates and sprites are made on first use.
    const std::shared_ptr<Engine::Prefab>& BubblePrefab();
    const std::shared_ptr<Engine::Prefab>& SpeechBalloonPrefab();
    const std::shared_ptr<Engine::Prefab>& MissionRequirementBubblePrefab();
    std::shared_ptr<Engine::Sprite> MissionAcceptSprite() const { return Sprite("icon_mission_accept"); }
    std::shared_ptr<Engine::Sprite> ChoreSprite() const { return Sprite("icon_chore"); }
    std::shared_ptr<Engine::Sprite> BoxCompleteThanksSprite() const { return Sprite("icon_box_complete"); }

    // The template of a bubble type; another value is an argument-out-of-range error
    // ("type").
    const std::shared_ptr<Engine::Prefab>& PrefabFor(CatBubbleType type);

    static std::shared_ptr<Engine::Sprite> Sprite(const std::string& name);

private:
    std::shared_ptr<Engine::Prefab> _bubble, _speech, _requirement;
};

}  // namespace GameFeature::CatBubble
