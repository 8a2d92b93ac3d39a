#pragma once
// The views of a new cat's arrival:
// - NewCatLongtake, the full-screen activity "NewCatLongtake": the cat, its name and its
//   quote over two pages the player confirms, driven by a timeline that pauses at the
//   end of each page (phase-pause markers) and whose other markers are handed to the
//   flow (OnTimelineNotification).
// - CatRenderer: a raw image over the whole canvas showing what the render-to-texture
//   camera sees (the long take's cat on its own stage, away from the tower).
// - NewMoveInBoxFXController, the effect "NewMoveInBoxFX": a new move-in box drops onto
//   the roof while the roof is bounced by the effect's timeline.
#include <functional>
#include <memory>
#include <string>

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "GameBase/CatType.h"
#include "TimelineUtils/TimelineMarkers.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class Button;
class Graphic;
class RectTransform;
class TimelineAsset;
class Camera;
class CanvasGroup;
class GameObject;
class RawImage;
class Texture;
class Text;
class Transform;
class VectorAnimationAsset;
class VectorClip;
class VectorClipController;
}
namespace GameUIBase {
class CatColorSchemeFill;
}
namespace WorldObjects {
class CatPoseAnimationController;
class TowerActor;
}

namespace GameFeature::NewCatLongtake {

// Forwards every notification marker of the director on its object to a callback:
// (the director, the marker's name, the marker's time).
class NotificationReceiver final : public Engine::Component, public Engine::ITimelineNotificationReceiver {
public:
    using Callback = std::function<void(Engine::Object*, const std::string&, double)>;
    Callback OnNotification;
    void OnNotify(Engine::PlayableDirector& director, const Engine::TimelineMarker& marker, Engine::Object* context) override;
};

class CatRenderer final : public Engine::Component {
public:
    Engine::RawImage* _rawImage = nullptr;
    Engine::Graphic* _uiEffect = nullptr;  // the colour effect: its colour is re-applied every frame
    Engine::Camera* _renderCamera = nullptr;  // else the registry's render-to-texture camera

    const std::shared_ptr<Engine::Texture>& Texture() const { return _rt; }
    Engine::Camera* RenderCamera() const;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void EnsureTexture();
    Engine::Ref<Engine::RectTransform> _cachedCanvasTrans;
    std::shared_ptr<Engine::Texture> _rt;
    float _factor = 1;
};

class NewCatLongtake final : public Engine::Component, public TimelineUtils::ITimelinePhaseProvider, public Framework::ISubmitHandler {
public:
    static constexpr const char* Address = "NewCatLongtake";

    // Set on the template.
    Engine::PlayableDirector* _director = nullptr;
    NotificationReceiver* _notificationReceiver = nullptr;
    Engine::VectorClipController* _catClipController = nullptr;
    Engine::Transform* _catTransform = nullptr;  // the long take's cat on its stage
    Engine::Text* _catNameText = nullptr;
    Engine::Text* _catQuoteText = nullptr;
    GameUIBase::CatColorSchemeFill* _catColorSchemeFill = nullptr;  // optional
    CatRenderer* _catRenderer = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;       // faded out on the last phase
    Engine::GameObject* _firstPage = nullptr;           // shown in phase 0
    Engine::GameObject* _secondPage = nullptr;          // shown from phase 1
    Engine::GameObject* _stage = nullptr;               // the cat's stage, destroyed with the long take

    Engine::Subject<int> OnTimelinePhaseAdvanced;

    NotificationReceiver::Callback& OnTimelineNotification();
    void LoadContents(GameBase::CatType cat, std::shared_ptr<Engine::VectorAnimationAsset> clip);
    Engine::Task<void> PlayAsync();
    Engine::Task<void> WaitForSubmitAsync();
    void Submit(Engine::GameObject* sender) override;
    int Phase() const override { return _timelinePhase; }
    void SyncCatAnimationTo(WorldObjects::CatPoseAnimationController& controller) const;
    void SyncWorldCamera(Engine::Camera& worldCamera, const Engine::Transform& towerCat) const;
    void RewindAndStop();
    bool WaitingForSubmit() const { return _submitTcs != nullptr; }

    // The timeline of the template: pages ending in phase pauses and the labels
    // "Phase0Done" and "Phase1Done", with the markers the flow listens to.
    static std::shared_ptr<Engine::TimelineAsset> CreateTimeline();

protected:
    void OnDestroy() override;

private:
    void ShowPage(int phase);

    int _timelinePhase = 0;
    std::shared_ptr<Engine::TaskCompletionSource<bool>> _submitTcs;
};

class NewMoveInBoxFXController final : public Engine::Component {
public:
    static constexpr const char* Address = "NewMoveInBoxFX";
    Engine::PlayableDirector* _director = nullptr;  // output stream "RoofRenderer"
    Engine::Transform* _moveInBoxContainer = nullptr;

    Engine::Task<void> PlayAsync(WorldObjects::TowerActor& tower);
};

}  // namespace GameFeature::NewCatLongtake
