/*
 * Plays the introduction of a new cat as a timeline that stops at two pages, and the effect that
 * brings the next move-in box. PlayAsync shows a page, waits for Submit, announces the next phase
 * and jumps the timeline past its pause; after the second confirmation it fades out while the
 * remaining markers fire. Marker names leave through NotificationReceiver, and the cat is drawn by
 * a render camera into a texture the size of the canvas. The sync methods hand the cat's pose and
 * framing over to the tower, so they must be called while the long take still exists.
 */
#include "GameFeature.NewCatLongtake/NewCatLongtake.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CoreScene/CameraRegistry.h"
#include "CoreScene/TimelineUtils.h"
#include "GameBase/CatPose.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameData/Texts.h"
#include "GameUIBase/InfoFills.h"
#include "TimelineUtils/ExtensionMethods.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NewCatLongtake {

// --- NotificationReceiver ---

void NotificationReceiver::OnNotify(Engine::PlayableDirector& director, const Engine::TimelineMarker& marker, Engine::Object*) {
    // The callback may be unset, and markers then pass without effect. The name is passed on
    // whole, including a suffix such as ".900".
    if (OnNotification) OnNotification(&director, marker.GetName(), marker.time);
}

// --- CatRenderer ---

Engine::Camera* CatRenderer::RenderCamera() const { return _renderCamera ? _renderCamera : Core::CameraRegistry::ScreenRt01(); }

void CatRenderer::OnEnable() { EnsureTexture(); }

// Called on enabling and again every frame, so the texture follows a change of canvas size. It
// returns early while the size is unchanged.
void CatRenderer::EnsureTexture() {
    if (!_cachedCanvasTrans) {
        auto* canvas = gameObject()->GetComponentInParent<Engine::Canvas>(true);
        if (canvas && canvas->rootCanvas()) canvas = canvas->rootCanvas();
        if (canvas) _cachedCanvasTrans = canvas->gameObject()->rectTransform();
    }
    if (!_cachedCanvasTrans || !_rawImage) return;
    const Engine::Rect rect = _cachedCanvasTrans->rect();
    // A canvas not yet laid out can measure 0, so each side is raised to at least one pixel.
    const int w = std::max(1, static_cast<int>(rect.width));
    const int h = std::max(1, static_cast<int>(rect.height));
    if (_rt && _rt->width() == w && _rt->height() == h) return;
    _rt.reset();
    _rt = std::make_shared<Engine::Texture>(w, h);
    auto* image = _rawImage->gameObject()->rectTransform();
    // The image covers the root canvas exactly, one texture pixel to one canvas unit, wherever its
    // own parent lies.
    image->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
    image->SetPosition(_cachedCanvasTrans->position());
    _rawImage->SetTexture(_rt);
    if (Engine::Camera* camera = RenderCamera()) {
        camera->gameObject()->SetActive(true);
        camera->SetTargetTexture(_rt);
    }
}

void CatRenderer::LateUpdate() {
    EnsureTexture();
    // The colour effect is applied anew every frame: the factor is flipped and put back.
    if (_uiEffect) {
        const Engine::Color c = _uiEffect->color();
        Engine::Color flipped = c;
        flipped.a = 1 - _factor * c.a;
        _uiEffect->SetColor(flipped);
        _uiEffect->SetColor(c);
    }
}

void CatRenderer::OnDisable() {
    // No texture means that EnsureTexture has switched nothing on, so there is nothing to undo.
    if (!_rt) return;
    if (Engine::Camera* camera = RenderCamera()) {
        camera->gameObject()->SetActive(false);
        // The camera and the image let go of the texture before this component drops its own
        // reference.
        camera->SetTargetTexture(nullptr);
    }
    if (_rawImage) _rawImage->SetTexture(nullptr);
    _rt.reset();
}

// --- NewCatLongtake ---

NotificationReceiver::Callback& NewCatLongtake::OnTimelineNotification() { return _notificationReceiver->OnNotification; }

void NewCatLongtake::LoadContents(GameBase::CatType cat, std::shared_ptr<Engine::VectorAnimationAsset> clip) {
    // The clip is swapped only when controller, renderer and new asset are all there; the texts
    // and colours below are filled either way.
    if (_catClipController && _catClipController->clip() && clip) {
        Engine::VectorClip* renderer = _catClipController->clip();
        renderer->SetAsset(std::move(clip));
        // The long take's cat sits: its first sitting sequence, else the clip's first.
        const auto& asset = renderer->asset();
        // The first name beginning with "Sit" wins: from Idle, Sit_A, Sit_B it is Sit_A. A clip
        // without sequences keeps the renderer's current one.
        std::string sequence;
        for (const auto& s : asset->sequences)
            if (s.name.rfind("Sit", 0) == 0) { sequence = s.name; break; }
        if (sequence.empty() && !asset->sequences.empty()) sequence = asset->sequences.front().name;
        if (!sequence.empty()) renderer->SetSequence(sequence);
    }
    if (_catNameText) _catNameText->SetText(GameData::Texts::GetCatName(cat));
    if (_catQuoteText) _catQuoteText->SetText(GameData::Texts::GetCatQuote(cat));
    if (_catColorSchemeFill) _catColorSchemeFill->LoadContents(cat);
}

// Phase 0 shows the first page, phase 1 the second, and phase 2 hides both and fades the group out
// over 0.6 s.
void NewCatLongtake::ShowPage(int phase) {
    if (_firstPage) _firstPage->SetActive(phase == 0);
    if (_secondPage) {
        _secondPage->SetActive(phase == 1);
        // The confirm button of the second page takes presses again.
        if (phase == 1)
            for (auto* button : _secondPage->GetComponentsInChildren<Engine::Button>(true)) button->SetInteractable(true);
    }
    if (phase == 2 && _canvasGroup) {
        Engine::Ref<Engine::CanvasGroup> group(_canvasGroup);
        Engine::Tweens::To([group] { return group ? group->alpha() : 0.0f; },
                           [group](float a) { if (group) group->SetAlpha(a); }, 0.0f, 0.6f);
    }
}

Engine::Task<void> NewCatLongtake::PlayAsync() {
    // The component can be destroyed during any wait, so this Ref is tested before members are
    // touched again.
    Engine::Ref<NewCatLongtake> self(this);
    _timelinePhase = 0;
    ShowPage(0);
    if (_catClipController) {
        if (auto* clip = _catClipController->clip()) clip->SetCurrentFrame(0);
        _catClipController->Play();
    }
    if (_director) Core::TimelineUtils::Play(*_director, 0, true);
    co_await WaitForSubmitAsync();
    if (!self) throw Engine::OperationCanceledException();

    _timelinePhase = 1;
    // Subscribers hear of the phase before the page changes, and each phase is announced once;
    // phase 0 is not announced.
    OnTimelinePhaseAdvanced.OnNext(1);
    ShowPage(1);
    // The timeline was held at the page's pause; the label lies just behind it, so playing goes on
    // without meeting the pause again.
    if (_director) TimelineUtils::ExtensionMethods::JumpToLabelAndResume(*_director, "Phase0Done");
    co_await WaitForSubmitAsync();
    if (!self) throw Engine::OperationCanceledException();

    _timelinePhase = 2;
    OnTimelinePhaseAdvanced.OnNext(2);
    // Tested again although nothing was awaited, because a subscriber to the phase may have
    // destroyed the component.
    if (!self) throw Engine::OperationCanceledException();
    ShowPage(2);
    if (_director) {
        TimelineUtils::ExtensionMethods::JumpToLabelAndResume(*_director, "Phase1Done");
        co_await Core::TimelineUtils::WaitUntilStopAsync(*_director);
    }
}

// Each wait makes a new completion source. A Submit that comes while none is pending is not
// remembered, so an early press cannot skip the next page.
Engine::Task<void> NewCatLongtake::WaitForSubmitAsync() {
    auto tcs = std::make_shared<Engine::TaskCompletionSource<bool>>();
    _submitTcs = tcs;
    auto task = tcs->Task();
    // Submit (or the destruction) clears the field before completing, so nothing of
    // this component is touched after the resume.
    co_await task;
}

void NewCatLongtake::Submit(Engine::GameObject* sender) {
    if (sender) {
        // Blocks further presses of the same button; ShowPage(1) makes the second page's buttons
        // usable again.
        if (auto* button = sender->GetComponent<Engine::Button>()) button->SetInteractable(false);
    }
    // Emptying the field first makes a double press count once, even when the resumed code starts
    // the next wait at once.
    if (auto tcs = std::exchange(_submitTcs, nullptr)) tcs->TrySetResult(true);
}

void NewCatLongtake::OnDestroy() {
    // A PlayAsync still waiting for a press is cancelled, so its caller gets an exception instead
    // of waiting for ever.
    if (auto tcs = std::exchange(_submitTcs, nullptr)) tcs->TrySetCanceled();
    if (_stage) Engine::Destroy(_stage);
    _stage = nullptr;
}

// Copies the sequence and frame on show, so the tower cat carries on from the same drawing.
// Without a clip it still sits, with an empty sequence name and frame 0.
void NewCatLongtake::SyncCatAnimationTo(WorldObjects::CatPoseAnimationController& controller) const {
    std::string sequence;
    int frame = 0;
    if (_catClipController && _catClipController->clip()) {
        sequence = _catClipController->clip()->sequence();
        frame = _catClipController->clip()->currentFrame();
    }
    controller.SetPose(GameBase::CatPoseType::Sit, sequence, frame);
}

void NewCatLongtake::SyncWorldCamera(Engine::Camera& worldCamera, const Engine::Transform& towerCat) const {
    Engine::Camera* longtakeCamera = _catRenderer ? _catRenderer->RenderCamera() : nullptr;
    if (!longtakeCamera || !_catTransform) return;
    // The tower cat is drawn at its own scale: the camera shows it as large as the long
    // take's cat when its size is divided by the ratio of the two scales.
    const float towerScale = std::abs(towerCat.lossyScale().x) > 1e-6f ? towerCat.lossyScale().x : 1.0f;
    float s = _catTransform->lossyScale().x / towerScale;
    if (std::abs(s) < 1e-6f) s = 1;
    // With the long take's cat at scale 2, the tower cat at 1 and a size of 10, the ratio is 2 and
    // the size becomes 5: half the view makes the smaller cat look equally large.
    const float size = longtakeCamera->orthographicSize() / s;
    worldCamera.SetOrthographicSize(size);
    const float v = longtakeCamera->WorldToViewportPoint(_catTransform->position()).y;
    const Engine::Vector3 cat = towerCat.position();
    Engine::Vector3 p = worldCamera.transform()->position();
    p.x = cat.x;
    // Puts the tower cat at the same screen height. With size 10 and v = 0.3 the camera sits 4
    // above the cat; in a view 20 high that is 0.2 below the middle, so 0.3 again.
    p.y = cat.y + size * 2 * (0.5f - v);
    worldCamera.transform()->SetPosition(p);
}

void NewCatLongtake::RewindAndStop() {
    _timelinePhase = 0;
    if (_director) {
        _director->SetTime(0);
        // Evaluated before stopping, so that the state at time 0 is applied to the bound objects.
        _director->Evaluate();
        _director->Stop();
    }
    if (_catClipController) {
        _catClipController->Stop();
        if (auto* clip = _catClipController->clip()) clip->SetCurrentFrame(0);
    }
}

std::shared_ptr<Engine::TimelineAsset> NewCatLongtake::CreateTimeline() {
    // The marker types must be registered before FromJson meets their names in the text below.
    TimelineUtils::RegisterTimelineTypes();
    // Page one: the cat comes in (0 - 1.2 s), held until confirmed. Page two: its name
    // and quote (1.25 - 2.0 s), held until confirmed. Then the world comes back.
    static constexpr const char* json = R"({
      "duration": 4.2,
      "markers": [
        {"type": "PhasePauseMarker", "name": "Page0", "time": 1.2, "Phase": 0},
        {"type": "LabelMarker", "name": "Phase0Done", "time": 1.25},
        {"type": "PhasePauseMarker", "name": "Page1", "time": 2.0, "Phase": 1},
        {"type": "LabelMarker", "name": "Phase1Done", "time": 2.05},
        {"type": "SignalEmitter", "name": "PlayCatAppearFx", "time": 2.2, "signal": "PlayCatAppearFx"},
        {"type": "SignalEmitter", "name": "RestoreCamera.900", "time": 2.6, "signal": "RestoreCamera"},
        {"type": "SignalEmitter", "name": "ShowNoti", "time": 3.0, "signal": "ShowNoti"},
        {"type": "SignalEmitter", "name": "PlayNewMoveInBox", "time": 3.4, "signal": "PlayNewMoveInBox"}
      ]})";
    // Each label lies 0.05 s behind its pause, so a jump clears it. The camera's return starts at
    // 2.6 s and takes 0.9 s, ending at 3.5 s, within the 4.2 s duration.
    return Engine::TimelineAsset::FromJson(json, Address);
}

// --- NewMoveInBoxFXController ---

Engine::Task<void> NewMoveInBoxFXController::PlayAsync(WorldObjects::TowerActor& tower) {
    Engine::Ref<NewMoveInBoxFXController> self(this);
    Engine::Ref<WorldObjects::TowerActor> towerRef(&tower);
    if (_moveInBoxContainer) {
        // The height follows from the tower's current count, so this must run before the new box
        // is added. The point is then taken from tower space to world space.
        const float localY = GameBase::TowerLayoutCalculator::CalculateBoxLocalY(tower.Count());
        _moveInBoxContainer->SetPosition(tower.transform()->TransformPoint({0, localY, 0.6f}));
    }
    Engine::Ref<Engine::Transform> roofChild;
    Engine::Ref<Engine::Animator> added;
    if (Engine::Transform* roof = tower.Roof(); roof && roof->childCount() > 0) {
        roofChild = roof->GetChild(0);
        // A temporary animator lets the timeline move the roof's child; it is removed again after
        // playing.
        added = roofChild->gameObject()->AddComponent<Engine::Animator>();
        if (_director) Core::TimelineUtils::SetBinding(*_director, "RoofRenderer", added.get());
    }
    if (_director && _moveInBoxContainer && _moveInBoxContainer->childCount() > 0)
        Core::TimelineUtils::SetBinding(*_director, "Box", _moveInBoxContainer->GetChild(0)->gameObject());
    if (_director) co_await Core::TimelineUtils::PlayAsync(*_director, 0, true);
    if (added) Engine::Destroy(added.get());
    // The effect destroys its own object, so callers must not use the controller after the await.
    // The lines below touch only locals.
    if (self) Engine::Destroy(self->gameObject());
    if (roofChild) {
        // The animation may leave the child moved or scaled, so it is put back to its rest place
        // under the roof.
        roofChild->SetLocalPosition({0, 0, 0});
        roofChild->SetLocalScale({1, 1, 1});
    }
}

}  // namespace GameFeature::NewCatLongtake
