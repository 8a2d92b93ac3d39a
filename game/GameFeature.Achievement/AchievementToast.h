#pragma once
// The toast of an achievement whose stage was just reached ("AchievementToast"): a card
// at the top of the screen with the cell icon on its theme's colour, the title with the
// stage mark and the condition line. It slides in, stays, fades out and then reports
// IsFinished.
#include <memory>

#include "GameBase/AchievementKey.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Engine
namespace GameData {
class AchievementTable;
}

namespace GameFeature::Achievement {

class AchievementCardThemeTable;

class AchievementToast final : public Engine::Component {
public:
    static constexpr const char* TypeName = "AchievementToast";
    static constexpr float SlideSeconds = 0.3f, StaySeconds = 2.4f, FadeSeconds = 0.3f;

    // Set on the template.
    Engine::Ref<Engine::Text> _titleText, _conditionDescText;
    Engine::Ref<Engine::Image> _iconBG, _icon;
    Engine::Ref<Engine::RectTransform> _card;
    Engine::Ref<Engine::CanvasGroup> _group;
    const GameData::AchievementTable* _achievementTable = nullptr;
    std::shared_ptr<const AchievementCardThemeTable> _achievementCardThemeTable;

    bool IsFinished = false;

    void LoadContents(GameBase::AchievementKey key, GameBase::AchievementStage stage);
    void SetOnComplete() { IsFinished = true; }
    // Poses the toast at the given time of its animation.
    void Evaluate(float seconds);

    static void RegisterTemplate();

protected:
    void Update() override;

private:
    float _time = 0;
};

}  // namespace GameFeature::Achievement
