#pragma once
// The delivery of a bought interior, played over the tower after the shop's purchase.
// A parcel box comes into view and waits for five taps (taps one to four punch it, a
// pointer invites the next tap 1.5 s after the box appeared and after each punch);
// the fifth opens it and the piece comes out; a copy of the room's sprites then jumps
// into the room and settles with a squash, the real piece shows and the cat moves onto
// it. The long take is held from the start to the end of the placing; the cats
// reappear, a heart burst and the cat's thanks follow, and a piece the mission in
// progress needed flies a mission flag to the HUD's quest cell. Every wait runs on
// game time, so the fast-forward button (four times while held) shortens them all.
//
// The sequence raises the delivery's notifications at its moments: "DuckingStart" as the
// box comes (the music ducks to DuckVolume over DuckSeconds), "BoxAppearStart",
// "BoxAppeared" (the broom sound fades out and the touch-guide timer starts),
// "InteriorCellJumpStart" as the box opens and "DuckingEnd" when the piece leaves the
// box (the ducking lifts over UnduckSeconds). A flow gone while the music is ducked
// lifts the ducking itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameFeature.InteriorDeliveryFlow/ICatActorHideFlag.h"
#include "GameBase/InteriorKey.h"
#include "engine/Audio/AudioSource.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Canvas;
class GameObject;
class Image;
class Prefab;
class RectTransform;
class Sprite;
class Text;
class Transform;
}
namespace GameFeature::CatBubble {
class CatBubbleManager;
}
namespace GameUtils {
class ILongtakeFlag;
}
namespace WorldObjects {
class BoxActor;
class TowerActor;
}
namespace Framework {
class GameObjectRegistry;
}

namespace GameFeature::InteriorDeliveryFlow {

struct InteriorDeliverySoundCatalog {
    std::string Broom = "Sfx_Delivery_Broom";
    std::string InteriorCellJumpStart = "Sfx_Delivery_InteriorCellJumpStart";
    std::string Booing = "Sfx_Delivery_Booing";
    std::string Punch = "Sfx_Delivery_Punch";
    std::string Boom = "Sfx_Delivery_Boom";
    std::string Jump = "Sfx_Delivery_Jump";
    std::string Bounce = "Sfx_Delivery_Bounce";
    std::string Reveal = "Sfx_Delivery_Reveal";
};

// The mission flag that flies from the room to the HUD's quest cell and counts one
// more piece there.
class MissionFlagEarnFlow {
public:
    static constexpr float MoveDelay = 0.2f;
    static constexpr float FlySeconds = 0.6f;

    explicit MissionFlagEarnFlow(Engine::InjectContext& context);
    MissionFlagEarnFlow(std::shared_ptr<Framework::GameObjectRegistry> registry) : _gameObjectRegistry(std::move(registry)) {}
    // Runs on its own; the quest cell counts the piece when the flag reaches it.
    Engine::Task<void> PlayAsync(Engine::Vector3 worldPosition);
    int PlayedCount() const { return _played; }

private:
    std::shared_ptr<Framework::GameObjectRegistry> _gameObjectRegistry;
    Engine::Ref<Engine::Component> _questCell;
    int _played = 0;
};

// Put on an object that the delivery shows a copy of: the engine copies no objects, so
// the object says how to build its look again under another parent.
class InteriorCellCopySource final : public Engine::Component {
public:
    std::function<Engine::GameObject*(Engine::Transform* parent)> Build;
};

// Held: the game runs four times faster.
class FastForwardButton final : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::RectTransform* _layoutGroup = nullptr;  // its face sinks while pressed
    int _topPaddingOffsetOnPress = 8;
    float _timeScale = 4;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void Press();
    void Release();
    bool IsPressed() const { return _pressed; }

protected:
    void OnDisable() override;

private:
    bool _pressed = false;
};

class InteriorDeliveryFlow final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger _logger{"InteriorDeliveryFlow"};
    static constexpr const char* Address = "InteriorDeliveryFlow";
    static constexpr float TouchGuideSeconds = 1.5f;
    static constexpr float BroomLifetime = 10;
    static constexpr float BroomFadeSeconds = 0.5f;
    static constexpr float DuckVolume = 0.4f;
    static constexpr float DuckSeconds = 0.5f;
    static constexpr float UnduckSeconds = 1.0f;

    // Set on the template.
    Engine::Canvas* _canvas = nullptr;
    Engine::GameObject* _interiorPlaceholder = nullptr;
    Engine::Text* _interiorName = nullptr;
    Engine::GameObject* _fastForwardButton = nullptr;
    Engine::Transform* _box = nullptr;
    Engine::Image* _boxTape = nullptr;
    Engine::GameObject* _boxTouchGuide = nullptr;
    Engine::RectTransform* _interiorAnchor = nullptr;
    int _boxTapThreshold = 5;
    float _interiorPlaceEffectDuration = 0.9f;
    InteriorDeliverySoundCatalog _soundCatalog;
    std::vector<std::shared_ptr<Engine::Sprite>> _boxTapeSprites;
    float _boxAppearSeconds = 0.5f;
    float _boxOpenSeconds = 0.8f;

    // Injected; all but the long-take flag may be absent.
    std::shared_ptr<GameUtils::ILongtakeFlag> _longtakeFlag;
    std::shared_ptr<ICatActorHideFlag> _catActorHideFlag;
    std::shared_ptr<MissionFlagEarnFlow> _missionFlagEarnFlow;
    std::shared_ptr<CatBubble::CatBubbleManager> _catBubbleManager;

    void Inject(Engine::InjectContext& context) override;

    // Loads the template under the input lock and makes it through the container.
    static Engine::Task<InteriorDeliveryFlow*> InstantiateAsync(std::shared_ptr<Engine::DiContainer> container);
    static void Register();
    static Engine::Prefab CreatePrefab();

    void ReplaceInteriorPlaceholderByInstantiate(Engine::GameObject* templateObject);
    Engine::Task<void> RunAsync(WorldObjects::BoxActor* floor, GameBase::InteriorIndex index, bool isRequiredByMission);
    void HandleOnClickBox();
    // A notification of the delivery by name with its two numbers; others do nothing.
    void HandleNotification(const std::string& name, float float0 = 0, float float1 = 0);
    // The running broom sound (null once it faded out or its lifetime ended).
    Engine::AudioSource* BroomSource() const { return _sfxBroomAudioSource.get(); }
    bool IsDuckingMusic() const { return _ducking; }

    int Phase() const { return _phase; }
    int BoxTapCount() const { return _boxTapCount; }
    bool IsTouchGuideShown() const;
    // Steps of a run for tests and the log: "placed", "cats", "heart", "thanks", "flag".
    // Shared with a run in progress, so a listener set after the run began still hears it.
    std::shared_ptr<std::function<void(const std::string&)>> OnStep = std::make_shared<std::function<void(const std::string&)>>();

    // The room object's sprites as HUD images under parent, centred, the longer side
    // scaled to between 400 and 550 units (100 units per world unit before that).
    static Engine::RectTransform* CopySpriteRendererAsImage(Engine::GameObject& roomObject, Engine::RectTransform& parent);
    // The scale CopySpriteRendererAsImage gives a copy of w x h units.
    static float FitScale(float w, float h);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<void> PlaySequenceAsync();
    Engine::Task<void> PlaceInteriorAsync(Engine::RectTransform* copy, Engine::GameObject* roomObject, float duration);
    void ActivateBoxTouchGuideAfterTime(float seconds);
    void StopTouchGuideTimers();
    void Step(const std::string& name) const;
    void PlayBroom();
    void FadeOutBroom();

    int _phase = 0;
    int _boxTapCount = 0;
    std::shared_ptr<Engine::CancellationTokenSource> _guideTimer;
    Engine::Ref<Engine::AudioSource> _sfxBroomAudioSource;
    bool _ducking = false;
};

class InteriorDeliveryFlowStarter {
public:
    explicit InteriorDeliveryFlowStarter(Engine::InjectContext& context);
    InteriorDeliveryFlowStarter(std::shared_ptr<Engine::DiContainer> container, std::shared_ptr<WorldObjects::TowerActor> tower);

    Engine::Task<InteriorDeliveryFlow*> InstantiateAsync();
    // Starts the run on the floor of the key's cat; the returned task runs on its own.
    Engine::Task<void> RunAsync(InteriorDeliveryFlow& flow, GameBase::InteriorKey key, bool isRequiredByMission);

private:
    std::weak_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<WorldObjects::TowerActor> _towerActor;
};

}  // namespace GameFeature::InteriorDeliveryFlow
