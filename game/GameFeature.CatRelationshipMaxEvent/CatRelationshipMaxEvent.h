#pragma once
// The relationship-max event of a cat whose room is completely furnished: the cat's
// totem story, then the popup "CatRelationshipMaxEvent" (the cat's letter of thanks
// typed in, its name and the bond message, hearts puffing over it), a heart effect over
// the cat, and finally the transaction that raises the cat's bond to its highest.
//
// The event holds the long-take flag, the interruption lock, the empty tap mask and the
// hidden HUD edges as scopes, released at its end also when a step throws; a failure
// ends the event before the transaction, so the bond is not raised.
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "GameBase/CatType.h"
#include "GameFeature.CatBubble/MissionBubbles.h"
#include "TimelineUtils/TimelineMarkers.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class DiContainer;
class InjectContext;
class PlayableDirector;
class Prefab;
class RectTransform;
class Text;
}
namespace ScenarioPlayer {
class TextTyper;
}

namespace GameFeature::CatRelationshipMaxEvent {

class CatRelationshipMaxEventRunner final : public CatBubble::ICatRelationshipMaxEventRunner,
                                            public std::enable_shared_from_this<CatRelationshipMaxEventRunner> {
public:
    static inline const Core::DebugLogger Logger{"CatRelationshipMaxEventRunner"};
    static constexpr const char* PopupAddress = "CatRelationshipMaxEvent";
    static constexpr const char* HeartFxAddress = "Fx_CatReactionHeart";

    explicit CatRelationshipMaxEventRunner(Engine::InjectContext& context);

    // Fire-and-forget: the event, then the bond raised to its highest.
    void RunAsync(GameBase::CatType cat) override;
    Engine::Task<void> RunEventAsync(GameBase::CatType cat);
    // The event alone.
    Engine::Task<void> RunWithoutTransactionAsync(GameBase::CatType cat);

    // Registers the popup and the heart effect templates under their addresses.
    static void Register();

private:
    std::weak_ptr<Engine::DiContainer> _container;
};

// The popup's component. Its timeline plays the letter page (paused after its entrance
// until the button of phase 0 is pressed) and the bond page (paused until the button of
// phase 1), then fades out; when the timeline stops the popup exits.
class CatRelationshipMaxEvent final : public Engine::Component,
                                      public TimelineUtils::ITimelinePhaseProvider,
                                      public Framework::ISubmitHandler {
public:
    Engine::PlayableDirector* _director = nullptr;
    ScenarioPlayer::TextTyper* _catsLetter = nullptr;
    Engine::Text* _catName = nullptr;
    Engine::Text* _relationshipMessage = nullptr;
    Engine::RectTransform* _heartArea = nullptr;  // where the puffs of hearts appear
    std::shared_ptr<Engine::Prefab> _heartPuffFx;
    GameBase::CatType _catType = GameBase::CatType::Normal;
    int _phase = -1;

    void LoadContents(GameBase::CatType cat);
    // A marker of the timeline: the letter is typed in, then the name fades in.
    void HandleEvent();
    // While the letter types, completes it; otherwise the sender's name ends in its phase
    // digit n: when n is not below the phase, the phase becomes n + 1 and the timeline
    // goes on from "Phase<n>Ended".
    void Submit(Engine::GameObject* sender) override;
    int Phase() const override { return _phase; }
    int PuffCount() const { return _puffs; }

    static Engine::Prefab CreatePrefab();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Task<void> TypeLetterAsync();
    Engine::Task<void> PuffHeartsAsync();
    int _puffs = 0;
};

}  // namespace GameFeature::CatRelationshipMaxEvent
