/*
 * Small behaviours that dress the tower scene, driven by engine callbacks and by outside calls.
 * Floor covers are made and placed first; a later call sorts them into a fade-in and a fade-out
 * list, and the per-frame update works through both until nothing changes, then switches itself
 * off. A tap in the lobby goes from the tap handler to the matching bush, which shakes at once and
 * plays its leaves from a coroutine. The lobby is made once from the chosen skin, and the
 * background rescales and shifts with the camera it hangs under.
 */
#include "WorldObjects/TowerWorldObjects.h"

#include <algorithm>

#include "Core/CameraOrthoSizeCalculator.h"
#include "Core/Exceptions.h"
#include "CoreScene/GlobalStage.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/TapHandler.h"
#include "GameAsset/TowerSkinCache.h"
#include "GameModels/UserPref.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"

namespace WorldObjects {

namespace {
float Alpha(const Engine::SpriteRenderer& r) { return r.color().a; }
void SetAlpha(Engine::SpriteRenderer& r, float a) {
    Engine::Color c = r.color();
    c.a = a;
    r.SetColor(c);
}
}  // namespace

// ---- covers ----

void BoxCoverManager::Awake() {
    // Update has no work until a Show call fills the lists, so the component sleeps and those
    // calls wake it.
    SetEnabled(false);
    if (!_root) _root = transform();
}

// The new cover starts inactive and fully transparent, so a later fade-in begins at alpha 0. The
// result is null when the template's root has no SpriteRenderer, which is why Sync tests the slot
// again after filling it.
Engine::SpriteRenderer* BoxCoverManager::MakeCover() {
    Engine::GameObject* go = nullptr;
    if (CoverPrefab) {
        go = Engine::Instantiate(*CoverPrefab, _root);
    } else {
        go = Engine::GameObject::Create("Cover", _root);
        auto* sr = go->AddComponent<Engine::SpriteRenderer>();
        if (auto atlas = Engine::SpriteAtlas::Get("Tower")) sr->SetSprite(atlas->FindSprite("floor_cover"));
        sr->SetDrawMode(Engine::SpriteDrawMode::Sliced);
        sr->SetSize({16, 8.96f});
        sr->SetSortingOrder(400);
    }
    auto* sr = go->GetComponent<Engine::SpriteRenderer>();
    go->SetActive(false);
    if (sr) SetAlpha(*sr, 0);
    return sr;
}

// Can be repeated when the floors change: a slot that has its cover keeps it and only the height
// is updated. The box's world height is written as the cover's local height, so the two line up
// when the covers' parent sits at world height 0 with a vertical scale of 1.
void BoxCoverManager::Sync(const TowerActor& tower) {
    for (BoxActor* box : tower) {
        auto& slot = _catBoxCovers[static_cast<std::size_t>(box->CatType())];
        if (!slot) slot = MakeCover();
        if (Engine::SpriteRenderer* cover = slot.get()) {
            Engine::Vector3 p = cover->transform()->localPosition();
            p.y = box->transform()->position().y;
            cover->transform()->SetLocalPosition(p);
        }
    }
    if (Engine::GameObject* moveIn = tower.MoveInBox()) {
        if (!_moveInBoxCover) _moveInBoxCover = MakeCover();
        if (Engine::SpriteRenderer* cover = _moveInBoxCover.get()) {
            Engine::Vector3 p = cover->transform()->localPosition();
            p.y = moveIn->transform()->position().y;
            cover->transform()->SetLocalPosition(p);
        }
    } else if (Engine::SpriteRenderer* cover = _moveInBoxCover.get()) {
        // Without a move-in box its cover goes at once instead of fading.
        cover->gameObject()->SetActive(false);
        SetAlpha(*cover, 0);
    }
}

// Sorts the existing covers into the two lists; a floor without a cover is passed over, so Sync
// has to come first. Alphas are left alone, so a call in the middle of a fade carries on from the
// current value.
void BoxCoverManager::ShowOnlyOneBox(GameBase::CatType cat) {
    SetEnabled(true);
    _showCovers.clear();
    _hideCovers.clear();
    for (std::size_t i = 0; i < _catBoxCovers.size(); ++i) {
        Engine::SpriteRenderer* cover = _catBoxCovers[i].get();
        if (!cover) continue;
        if (static_cast<GameBase::CatType>(i) == cat) {
            _hideCovers.emplace_back(cover);
        } else {
            // Update changes only the alpha of a shown cover, so the object has to be switched on
            // here.
            cover->gameObject()->SetActive(true);
            _showCovers.emplace_back(cover);
        }
    }
    if (Engine::SpriteRenderer* cover = _moveInBoxCover.get()) {
        cover->gameObject()->SetActive(true);
        _showCovers.emplace_back(cover);
    }
}

void BoxCoverManager::ShowAllBoxes() {
    SetEnabled(true);
    _showCovers.clear();
    _hideCovers.clear();
    // Covers that are already inactive may go in too, since Update skips them.
    for (auto& cover : _catBoxCovers)
        if (cover) _hideCovers.push_back(cover);
    if (_moveInBoxCover) _hideCovers.push_back(_moveInBoxCover);
}

// With frames of 0.1 s a shown cover goes 0, 0.3, 0.6, 0.76 and a hidden one 0.76, 0.26, off.
void BoxCoverManager::Update() {
    const float dt = Engine::Time::deltaTime();
    int changing = 0;
    for (auto& ref : _showCovers) {
        Engine::SpriteRenderer* cover = ref.get();
        if (!cover || Alpha(*cover) == _maxAlpha) continue;
        // The clamp lands exactly on _maxAlpha, which lets the equality test above see the fade as
        // finished.
        SetAlpha(*cover, std::min(Alpha(*cover) + FadeInPerSecond * dt, _maxAlpha));
        ++changing;
    }
    for (auto& ref : _hideCovers) {
        Engine::SpriteRenderer* cover = ref.get();
        if (!cover || !cover->gameObject()->activeSelf()) continue;
        const float a = Alpha(*cover) - FadeOutPerSecond * dt;
        if (a < 0) {
            cover->gameObject()->SetActive(false);
            SetAlpha(*cover, 0);
        } else {
            SetAlpha(*cover, a);
        }
        ++changing;
    }
    // The step that ends a fade still counts as a change, so the component goes to sleep one
    // update later; until then it requests the next frame itself.
    if (changing == 0) SetEnabled(false);
    else Engine::FrameLoop::Main().RequestFrame();
}

// ---- frame ----

void BoxFrame::Inject(Engine::InjectContext& context) { EventBus = context.TryResolve<WorldObjectEventBus>(); }

void BoxFrame::Start() {
    if (TreasureButton) TreasureButton->OnTap.AddListener([this](Engine::GameObject*) { HandleOnClickTreasureButton(); });
}

// The cat is stored before the badge is looked at, so a frame without a badge still reports the
// right cat when its treasure button is tapped.
void BoxFrame::LoadContents(GameBase::CatType cat) {
    _catType = cat;
    if (!NotiBadgeSwitcherCatTreasure) return;
    auto* loader = dynamic_cast<ICatTypeContentsLoader*>(NotiBadgeSwitcherCatTreasure);
    if (!loader) throw Core::InvalidOperationException("The treasure badge does not load contents by cat type");
    loader->LoadContents(cat);
}

// The event bus is resolved as optional; without one a tap does nothing.
void BoxFrame::HandleOnClickTreasureButton() {
    if (EventBus) EventBus->RaiseClickTreasureButton(_catType);
}

// ---- bushes ----

void BushFx::KillAndPlayPunch(Engine::Transform* node) {
    if (!node) return;
    // Completing the old punch puts the scale back at rest. Otherwise quick taps would start the
    // new punch from a half-swung scale and the bush would drift in size.
    Engine::Tweens::Kill(node, true);
    Engine::DOPunchScale(*node, {0.04f, 0.04f, 0}, 0.7f, 8, 1).SetEase(Engine::Ease::InCubic).SetTarget(node);
}

// The task is let go, so a slow first load holds back only the leaves, not the shake or the sound.
void BushFx::Play() {
    KillAndPlayPunch(transform());
    Framework::SfxPlayer::SafePlay("Sfx_Bush");
    auto leaves = PlayBushParticleAsync();
    leaves.Forget();
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
}

Engine::Task<void> BushFx::PlayBushParticleAsync() {
    // The bush can be destroyed while the coroutine waits, so members may be touched after a wait
    // only once this reference has been tested.
    const Engine::Ref<BushFx> self(this);
    if (!_inst) {
        std::shared_ptr<Engine::Prefab> prefab;
        if (Engine::Addressables::IsRegistered(ParticleAddress)) {
            auto load = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(ParticleAddress);
            prefab = co_await load;
        }
        if (!self || !prefab) co_return;
        // Tested again because two taps can wait for the same load; the first to resume makes the
        // instance and the other uses it.
        if (!_inst) {
            Engine::GameObject* inst = Engine::Instantiate(*prefab, Core::GlobalStage::Get());
            inst->SetActive(false);
            inst->transform()->SetParent(transform(), false);
            Engine::Vector3 p = inst->transform()->localPosition();
            p.z = -5;
            inst->transform()->SetLocalPosition(p);
            // The tint is set only when the instance is made, so a later change of ParticleColor
            // does not reach it.
            if (auto* ps = inst->GetComponent<Engine::ParticleSystem>()) ps->main.startColor = Engine::MinMaxColor(ParticleColor);
            _inst = inst;
        }
    }
    Engine::GameObject* inst = _inst.get();
    if (inst->activeSelf()) {
        // Still playing from an earlier tap: a short-lived copy plays on top.
        Engine::GameObject* copy = Engine::GameObject::Create("BushParticleCopy", Core::GlobalStage::Get());
        auto* ps = inst->GetComponent<Engine::ParticleSystem>();
        if (ps) {
            // The settings come from the live instance, so the copy has its tint as well; the
            // automatic seed is there to keep it from repeating the same pattern.
            auto* cps = copy->AddComponent<Engine::ParticleSystem>();
            cps->main = ps->main;
            cps->emission = ps->emission;
            cps->shape = ps->shape;
            cps->alphaOverLifetime = ps->alphaOverLifetime;
            cps->sizeOverLifetime = ps->sizeOverLifetime;
            cps->sprite = ps->sprite;
            cps->SetSortingOrder(ps->sortingOrder());
            cps->useAutoRandomSeed = true;
        }
        copy->transform()->SetParent(transform(), false);
        copy->transform()->SetLocalPosition(inst->transform()->localPosition());
        // The copy is a child of the bush and can go with it during the wait.
        const Engine::Ref<Engine::GameObject> alive(copy);
        co_await Engine::Delay(1);
        if (alive) Engine::Destroy(alive.get());
        co_return;
    }
    inst->SetActive(true);
    // Only the latest run may switch the instance off: if run 5 starts while run 4 still waits,
    // run 4 finds _token at 5 and leaves it on.
    const int token = ++_token;
    co_await Engine::Delay(1);
    if (self && _inst && _token == token) _inst->SetActive(false);
}

void TowerLobby::Start() {
    auto subscribe = [this](Framework::TapHandler* handler) {
        if (handler) handler->OnTap.AddListener([this](Engine::GameObject* tapped) { HandleOnTap(tapped); });
    };
    subscribe(BushLeftTapHandler);
    subscribe(BushRightTapHandler);
}

void TowerLobby::HandleOnTap(Engine::GameObject* tapped) {
    // Whatever is not the left bush's object counts as the right bush.
    const bool left = BushLeftTapHandler && tapped == BushLeftTapHandler->gameObject();
    BushFx* bush = left ? BushLeftFx : BushRightFx;
    if (bush) bush->Play();
}

// ---- lobby spawner ----

void TowerLobbySpawner::Inject(Engine::InjectContext& context) {
    // Held weakly so that the spawner does not keep the container alive.
    _diContainer = context.Container().weak_from_this();
    if (!_userPref) _userPref = context.TryResolve<GameModels::UserPref>();
}

// Injection has to come before this, or the lobby is made with the Day skin and without the
// container. Only this component is destroyed; its object stays as the lobby's parent.
void TowerLobbySpawner::Awake() {
    Spawn();
    Engine::Destroy(this);
}

Engine::GameObject* TowerLobbySpawner::Spawn() {
    const GameBase::TowerSkinKey skin = _userPref ? _userPref->SelectedTowerSkinKey.Get() : GameBase::TowerSkinKey::Day;
    std::shared_ptr<Engine::Prefab> prefab;
    try {
        prefab = GameAsset::TowerSkinCache::GetLobbyPrefab(skin);
    } catch (const std::exception& e) {
        // A skin that fails to load is logged and leaves the tower without a lobby instead of
        // stopping the scene.
        Engine::Log::Error(std::string("TowerLobbySpawner: ") + e.what());
    }
    if (!prefab) return nullptr;
    if (auto container = _diContainer.lock()) return container->InstantiatePrefab(*prefab, transform());
    return Engine::Instantiate(*prefab, transform());
}

// ---- background ----

float WorldBG::CalculateParallaxOffset(float cameraY) {
    // Camera Y 45 gives t = 0.25 and an offset of 0.375; heights below 0 are held at 0.5.
    const float t = std::clamp(cameraY / 180.0f, 0.0f, 1.0f);
    return 0.5f * (1 - t);
}

void WorldBG::Awake() {
    // Looked up once, so the background must already be under its camera when it awakes; without
    // one Refresh does nothing.
    _camera = GetComponentInParent<Engine::Camera>(true);
    _initialOrthoSize = Core::CameraOrthoSizeCalculator::Calculate();
    // 0.0625 is 1/16, so the art has scale 1 at an orthographic size of 16 and 1.25 at 20.
    if (_fullScreenScaled) _fullScreenScaled->SetLocalScale({_initialOrthoSize * 0.0625f, _initialOrthoSize * 0.0625f, 1});
    if (_top) {
        Engine::Vector3 p = _top->localPosition();
        p.y = _initialOrthoSize;
        _top->SetLocalPosition(p);
    }
    if (_bottom) {
        Engine::Vector3 p = _bottom->localPosition();
        p.y = -_initialOrthoSize;
        _bottom->SetLocalPosition(p);
    }
}

void WorldBG::OnEnable() { Refresh(); }
void WorldBG::LateUpdate() { Refresh(); }

void WorldBG::Refresh() {
    if (!_camera) return;
    const float size = _camera->orthographicSize();
    // The remembered values start as NaN, which equals nothing, so the first call applies both
    // parts; later calls act only on a change.
    if (size != _lastOrthoSize) {
        _lastOrthoSize = size;
        // The bands sit at the edges of the initial view, and scaling the whole node keeps pace
        // with the zoom: from 16 to 24 the factor is 1.5.
        const float k = _initialOrthoSize > 0 ? size / _initialOrthoSize : 1;
        transform()->SetLocalScale({k, k, 1});
    }
    const float y = _camera->transform()->localPosition().y;
    if (y != _lastCameraY) {
        _lastCameraY = y;
        if (_top) {
            Engine::Vector3 p = _top->localPosition();
            p.y = _initialOrthoSize + CalculateParallaxOffset(y);
            _top->SetLocalPosition(p);
        }
    }
}

}  // namespace WorldObjects
