#pragma once
// The stamp pressed onto a card when a stage is claimed: the stamp comes down from
// above the card (large and faint) onto the cell, an ink splash spreads from the impact,
// and the effect fades out as the card's own stamp appears under it (0.8 s after the
// claim). The object destroys itself after LifeSeconds.
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace GameFeature::Achievement {

class AchievementStampEffect final : public Engine::Component {
public:
    static constexpr const char* TypeName = "AchievementStampEffect";
    static constexpr float DropSeconds = 0.25f, StartScale = 2.2f;
    static constexpr float RingSeconds = 0.45f, RingEndScale = 1.9f;
    static constexpr float HoldUntilSeconds = 0.8f, FadeSeconds = 0.3f;
    static constexpr float LifeSeconds = 5.0f;

    // Set on the template.
    Engine::Ref<Engine::Image> _stamp, _ring;
    Engine::Ref<Engine::CanvasGroup> _group;

    // Leans the stamp by the angle (degrees) the card's stamp will have, then plays.
    void Play(float angle);
};

}  // namespace GameFeature::Achievement
