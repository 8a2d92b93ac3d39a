/*
 * Plays the delivery of an interior: a box drops in, taps open it, a copy of the room hops to the
 * room's place on screen, and the real room takes over. The starter finds the floor and calls
 * RunAsync, which runs PlaySequenceAsync and then PlaceInteriorAsync. Taps reach the sequence
 * through _phase, set by HandleOnClickBox and polled by PlaySequenceAsync. The flow's object may
 * go during a wait, and RunAsync destroys it midway, so later steps check a Ref or use locals.
 * RunAsync's locals also hold the longtake, cat and bubble locks, which are given back however the
 * run ends.
 */
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Core/TimeScale.h"
#include "CoreScene/AddressableUtils.h"
#include "CoreScene/CameraRegistry.h"
#include "CoreScene/SceneExtensionMethods.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/InputLock.h"
#include "GameData/Texts.h"
#include "Localization/TextKeys.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameUIBase/QuestCell.h"
#include "GameUIBase/UiKit.h"
#include "GameUtils/LongtakeFlag.h"
#include "TimelineUtils/TimelineHaptics.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::InteriorDeliveryFlow {

using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

void PlaySfx(const std::string& address) { Framework::SfxPlayer::SafePlay(address); }

// Sets the cat-hide flag when made, clears it once.
class [[nodiscard]] CatHideScope {
public:
    // A null flag is allowed: the scope then holds nothing and its release does nothing.
    explicit CatHideScope(std::shared_ptr<ICatActorHideFlag> flag) : _flag(std::move(flag)) {
        if (_flag) _flag->Set();
    }
    // Moving a shared_ptr leaves the source null, so the moved-from scope does not unset the flag
    // a second time.
    CatHideScope(CatHideScope&& o) noexcept : _flag(std::move(o._flag)) {}
    CatHideScope(const CatHideScope&) = delete;
    CatHideScope& operator=(const CatHideScope&) = delete;
    ~CatHideScope() { Release(); }
    void Release() {
        // The field is emptied before Unset is called, so a later Release or the destructor finds
        // nothing left to do.
        if (auto f = std::exchange(_flag, nullptr)) f->Unset();
    }

private:
    std::shared_ptr<ICatActorHideFlag> _flag;
};

// Hides every cat bubble while held; shows them again once.
class [[nodiscard]] BubbleHideScope {
public:
    explicit BubbleHideScope(std::shared_ptr<CatBubble::CatBubbleManager> m) : _manager(std::move(m)) {
        if (_manager) _manager->SetHideMask(CatBubble::CatBubbleType::All);
    }
    BubbleHideScope(BubbleHideScope&& o) noexcept : _manager(std::move(o._manager)) {}
    BubbleHideScope(const BubbleHideScope&) = delete;
    BubbleHideScope& operator=(const BubbleHideScope&) = delete;
    ~BubbleHideScope() { Release(); }
    void Release() {
        // Sets the mask to None outright; a mask that was in force before this scope began is not
        // restored.
        if (auto m = std::exchange(_manager, nullptr)) m->SetHideMask(CatBubble::CatBubbleType::None);
    }

private:
    std::shared_ptr<CatBubble::CatBubbleManager> _manager;
};

// The canvas's size in its own units. Without a canvas, or while its rect still has no area, 1080
// x 1920 is used, so callers never scale by zero.
Engine::Vector2 CanvasSize(Engine::Canvas* canvas) {
    if (canvas)
        if (auto* rt = canvas->gameObject()->rectTransform()) {
            const auto r = rt->rect();
            if (r.width > 0 && r.height > 0) return {r.width, r.height};
        }
    return {1080, 1920};
}

}  // namespace

// ---- mission flag ----

MissionFlagEarnFlow::MissionFlagEarnFlow(Engine::InjectContext& context)
    : _gameObjectRegistry(context.TryResolve<Framework::GameObjectRegistry>()) {}

Engine::Task<void> MissionFlagEarnFlow::PlayAsync(Engine::Vector3 worldPosition) {
    // Counts each call, also one that finds no cell and shows nothing.
    ++_played;
    // The cell is looked up on first use and kept. The reference empties when the cell goes, so
    // the next call looks it up again.
    if (!_questCell && _gameObjectRegistry) {
        Engine::GameObject* go = nullptr;
        if (_gameObjectRegistry->TryResolve("QuestCell", go) && go)
            _questCell = go->GetComponentInChildren<GameUIBase::QuestCell>(true);
    }
    auto* cell = static_cast<GameUIBase::QuestCell*>(_questCell.get());
    if (!cell) co_return;
    cell->HideMessageBubble();
    // The flag flies on the cell's canvas from the room's place on screen to the cell.
    Engine::Canvas* canvas = cell->gameObject()->GetComponentInParent<Engine::Canvas>();
    Engine::Transform* root = canvas ? canvas->transform() : cell->transform()->parent();
    // The cell can be destroyed while the flag flies, so after the wait it is reached through this
    // reference. Nothing after the wait reads this object's fields.
    Engine::Ref<GameUIBase::QuestCell> alive(cell);
    Engine::Image* flag = Core::SceneExtensionMethods::NewImageChild(*root, "MissionFlag");
    UiKit::Icon(flag->gameObject(), "icon_quest_mission");
    flag->SetRaycastTarget(false);
    auto* rt = flag->gameObject()->rectTransform();
    rt->SetSizeDelta({110, 110});
    // Without a world camera the flag starts at the cell itself and so does not travel, but the
    // timing stays the same.
    Engine::Vector3 from = cell->transform()->position();
    if (Engine::Camera* world = Core::CameraRegistry::World()) {
        const Engine::Vector3 vp = world->WorldToViewportPoint(worldPosition);
        const Engine::Vector2 size = CanvasSize(canvas);
        // Viewport coordinates run from 0 to 1 and the root's origin is taken as its middle. On a
        // 1080 x 1920 canvas a point at (0.75, 0.5) becomes (270, 0).
        const Engine::Vector3 local{(vp.x - 0.5f) * size.x, (vp.y - 0.5f) * size.y, 0};
        from = root->TransformPoint(local);
    }
    rt->SetPosition(from);
    Engine::Ref<Engine::GameObject> flagGo(flag->gameObject());
    Engine::DOMove(*rt, cell->transform()->position(), FlySeconds).SetDelay(MoveDelay).SetEase(Engine::Ease::InOutSine);
    // Covers the tween's delay as well as its flight, so the progress counts up when the flag
    // arrives and not when it leaves.
    co_await Engine::Delay(MoveDelay + FlySeconds);
    if (flagGo) Engine::Destroy(flagGo.get());
    if (alive) alive->IncreaseMissionProgressWithAnimation();
}

// ---- fast forward ----

void FastForwardButton::OnPointerDown(Engine::PointerEventData&) { Press(); }
void FastForwardButton::OnPointerUp(Engine::PointerEventData&) { Release(); }

void FastForwardButton::Press() {
    // A second press would move the label down again, while a single release moves it back once;
    // the flag keeps the two in step.
    if (_pressed) return;
    _pressed = true;
    Core::TimeScale::SetMultiplier(_timeScale);
    if (_layoutGroup) {
        auto p = _layoutGroup->anchoredPosition();
        // The label sinks with the button's face; Release adds the same offset back.
        _layoutGroup->SetAnchoredPosition({p.x, p.y - static_cast<float>(_topPaddingOffsetOnPress)});
    }
}

void FastForwardButton::Release() {
    if (!_pressed) return;
    _pressed = false;
    // Goes back to 1, not to the value from before the press.
    Core::TimeScale::SetMultiplier(1);
    if (_layoutGroup) {
        auto p = _layoutGroup->anchoredPosition();
        _layoutGroup->SetAnchoredPosition({p.x, p.y + static_cast<float>(_topPaddingOffsetOnPress)});
    }
}

void FastForwardButton::OnDisable() {
    // A button disabled while held may get no pointer-up, which would leave time running fast.
    // Release puts the label back as well, and the multiplier is then set to 1 even when nothing
    // was pressed.
    Release();
    Core::TimeScale::SetMultiplier(1);
}

// ---- the flow ----

void InteriorDeliveryFlow::Inject(Engine::InjectContext& context) {
    // A field that is already set is kept, so a dependency given beforehand wins over the
    // container's. Each may stay null, and the code that uses them checks for that.
    if (!_longtakeFlag) _longtakeFlag = context.TryResolve<GameUtils::ILongtakeFlag>();
    if (!_catActorHideFlag) _catActorHideFlag = context.TryResolve<ICatActorHideFlag>();
    if (!_missionFlagEarnFlow) _missionFlagEarnFlow = context.TryResolve<MissionFlagEarnFlow>();
    if (!_catBubbleManager) _catBubbleManager = context.TryResolve<CatBubble::CatBubbleManager>();
}

void InteriorDeliveryFlow::Awake() {
    if (_boxTouchGuide) _boxTouchGuide->SetActive(false);
}

void InteriorDeliveryFlow::OnDestroy() {
    // Ends what would outlive the object: the guide's wait, the tweens on the box, and the lowered
    // music when the sequence was cut off before its own DuckingEnd.
    StopTouchGuideTimers();
    if (_box) Engine::Tweens::Kill(_box);
    if (_ducking) HandleNotification("DuckingEnd", UnduckSeconds);
}

// One entry for the sequence's cues, by name; a name not listed does nothing. For DuckingStart
// float0 is the seconds and float1 the volume, and for DuckingEnd float0 is the seconds.
void InteriorDeliveryFlow::HandleNotification(const std::string& name, float float0, float float1) {
    if (name == "DuckingStart") {
        // Remembered so that OnDestroy knows whether the music still has to be raised.
        _ducking = true;
        if (auto* bgm = Framework::BgmPlayer::Inst()) (void)bgm->DOImposeDucking(float1, float0);
    } else if (name == "DuckingEnd") {
        _ducking = false;
        if (auto* bgm = Framework::BgmPlayer::Inst()) (void)bgm->DOLiftDucking(float0);
    } else if (name == "InteriorCellJumpStart") {
        PlaySfx(_soundCatalog.InteriorCellJumpStart);
    } else if (name == "BoxAppearStart") {
        PlaySfx(_soundCatalog.Booing);
    } else if (name == "BoxAppeared") {
        // The broom sound fades once the box has landed, and from here the player has
        // TouchGuideSeconds to tap before the guide shows.
        FadeOutBroom();
        ActivateBoxTouchGuideAfterTime(TouchGuideSeconds);
    }
}

void InteriorDeliveryFlow::PlayBroom() {
    // Played on an audio source of its own, so that it can fade out while it sounds;
    // the source's object goes after BroomLifetime seconds whatever happens.
    Engine::Ref<InteriorDeliveryFlow> self(this);
    auto play = [self, address = _soundCatalog.Broom]() -> Engine::Task<void> {
        std::shared_ptr<Framework::SfxDef> def;
        try {
            def = co_await Framework::GlobalSfxCache::GetAsync(address);
        } catch (const std::exception& e) {
            // A sound that fails to load is logged and skipped; the delivery goes on without it.
            _logger.Warning(std::string("The broom sound does not play: ") + e.what());
            co_return;
        }
        // The load can finish after the flow has gone, and then no sound is started.
        if (!self || !def) co_return;
        Engine::AudioSource* source = def->Play(false);
        if (!source) co_return;
        Engine::Ref<Engine::GameObject> object(source->gameObject());
        // Kept so that FadeOutBroom can find the source while it plays.
        self->_sfxBroomAudioSource = source;
        co_await Engine::Delay(BroomLifetime);
        // FadeOutBroom may have destroyed the object earlier, so the reference is checked first.
        if (object) Engine::Destroy(object.get());
    };
    // Run is handed the closure itself and not its task, because a lambda coroutine reads its
    // captures from the closure, which must live as long as the coroutine does.
    Engine::Tasks::Run(std::move(play)).Forget();
}

void InteriorDeliveryFlow::FadeOutBroom() {
    Engine::AudioSource* source = _sfxBroomAudioSource.get();
    if (!source) return;
    // Cleared before the fade begins, so a second call finds no source and does not start another
    // fade.
    _sfxBroomAudioSource = nullptr;
    Engine::Ref<Engine::AudioSource> ref(source);
    // The tween holds a reference and not the bare pointer, since PlayBroom's own timer may
    // destroy the source during the fade. The check given to SetTarget tells the tween whether its
    // target still exists.
    Engine::Tweens::To([ref] { return ref ? ref->volume() : 0.0f; },
                       [ref](float v) {
                           if (ref) ref->SetVolume(v);
                       },
                       0.0f, BroomFadeSeconds)
        .SetTarget(source, [ref] { return static_cast<bool>(ref); });
    Engine::Ref<Engine::GameObject> object(source->gameObject());
    auto destroyLater = [object]() -> Engine::Task<void> {
        // As long as the fade, so the object goes when the sound has reached silence.
        co_await Engine::Delay(BroomFadeSeconds);
        if (object) Engine::Destroy(object.get());
    };
    Engine::Tasks::Run(std::move(destroyLater)).Forget();
}

void InteriorDeliveryFlow::Step(const std::string& name) const {
    if (OnStep && *OnStep) (*OnStep)(name);
}

bool InteriorDeliveryFlow::IsTouchGuideShown() const { return _boxTouchGuide && _boxTouchGuide->activeSelf(); }

// Loads the template and makes the flow through the container. Input is locked for the load alone:
// the inner block ends the lock before the flow is made, and also when the load throws. The
// container is taken by value, so it stays alive across the wait.
Engine::Task<InteriorDeliveryFlow*> InteriorDeliveryFlow::InstantiateAsync(std::shared_ptr<Engine::DiContainer> container) {
    std::shared_ptr<Engine::Prefab> prefab;
    {
        auto inputLock = container->TryResolve<Framework::InputLock>();
        std::optional<Framework::InputLock::LockScope> scope;
        if (inputLock) scope.emplace(inputLock->Lock());
        prefab = co_await Core::AddressableUtils::LoadPrefabAsync(Address);
    }
    if (!prefab) throw std::runtime_error("The delivery template is empty.");
    co_return container->InstantiatePrefab<InteriorDeliveryFlow>(*prefab, nullptr);
}

// Swaps the empty placeholder for a copy of the interior cell. Call it before the box opens, since
// PlaySequenceAsync shows whatever _interiorPlaceholder points at by then. Without a placeholder
// or a template it does nothing.
void InteriorDeliveryFlow::ReplaceInteriorPlaceholderByInstantiate(Engine::GameObject* templateObject) {
    if (!_interiorPlaceholder || !templateObject) return;
    _interiorPlaceholder->SetActive(false);
    Engine::Transform* parent = _interiorPlaceholder->transform()->parent();
    auto* source = templateObject->GetComponent<InteriorCellCopySource>();
    // A template without a copy source, or whose source has no builder, gives null. The old
    // placeholder then stays in the field.
    Engine::GameObject* copy = source && source->Build ? source->Build(parent) : nullptr;
    if (!copy) {
        _logger.Warning("The interior cell has no copy source; the box opens empty.");
        return;
    }
    copy->SetName("InteriorCell");
    copy->SetActive(true);
    // Shown where the placeholder was: in the middle of the box's opening.
    if (auto* rt = copy->rectTransform()) {
        // The anchors come first because an anchored position is measured from them.
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetAnchoredPosition(_interiorPlaceholder->rectTransform() ? _interiorPlaceholder->rectTransform()->anchoredPosition()
                                                                      : Engine::Vector2{});
    }
    if (auto* group = copy->GetComponent<Engine::CanvasGroup>()) group->SetAlpha(1);
    // From here the sequence animates the copy. It is hidden again until the box opens.
    _interiorPlaceholder = copy;
    copy->SetActive(false);
}

void InteriorDeliveryFlow::StopTouchGuideTimers() {
    // The cancel ends the wait in ActivateBoxTouchGuideAfterTime, so the guide does not appear.
    // With no timer set it does nothing.
    if (auto t = std::exchange(_guideTimer, nullptr)) t->Cancel();
}

// Hides the guide now and shows it after the given seconds unless its timer is cancelled. It does
// not cancel an earlier wait; HandleOnClickBox calls StopTouchGuideTimers before it starts a new
// one.
void InteriorDeliveryFlow::ActivateBoxTouchGuideAfterTime(float seconds) {
    if (_boxTouchGuide) _boxTouchGuide->SetActive(false);
    auto source = std::make_shared<Engine::CancellationTokenSource>();
    _guideTimer = source;
    Engine::Ref<Engine::GameObject> guide(_boxTouchGuide);
    // The coroutine holds its own token source and a reference to the guide, so it needs nothing
    // from the flow and may outlive it.
    auto run = [source, guide, seconds]() -> Engine::Task<void> {
        try {
            co_await Engine::Delay(seconds, Engine::DelayType::Scaled, source->Token());
        } catch (const Engine::OperationCanceledException&) {
            // Being cancelled is the normal end when the box is tapped in time, so it is not
            // logged.
            co_return;
        }
        // Checked again because a cancel can come after the delay has ended but before this line
        // runs.
        if (guide && !source->IsCancellationRequested()) guide->SetActive(true);
    };
    Engine::Tasks::Run(std::move(run)).Forget();
}

// Handles one tap on the box. With a threshold of 3, taps 1 and 2 shake the box, tap 3 opens it,
// and later taps are ignored.
void InteriorDeliveryFlow::HandleOnClickBox() {
    if (_boxTapCount >= _boxTapThreshold) return;
    // The count is read before it goes up, so the first tap shows sprite 0. A missing or null
    // sprite leaves the tape as it is.
    if (_boxTape && _boxTapCount < static_cast<int>(_boxTapeSprites.size()) && _boxTapeSprites[_boxTapCount]) {
        _boxTape->SetSprite(_boxTapeSprites[_boxTapCount]);
    }
    StopTouchGuideTimers();
    if (_boxTouchGuide) _boxTouchGuide->SetActive(false);
    ++_boxTapCount;
    if (_boxTapCount >= _boxTapThreshold) {
        // This is what PlaySequenceAsync waits for. The opening tap returns before the shake, so
        // no new punch starts on a box that is about to shrink.
        _phase = 1;
        PlaySfx(_soundCatalog.Boom);
        PlaySfx(_soundCatalog.Reveal);
        return;
    }
    const float r1 = Engine::Random::Value(), r2 = Engine::Random::Value();
    if (_box) {
        // A random 0.75 turns the box by 0.75 * 12 - 6 = 3 degrees, and 0.5 leaves it straight, so
        // the shake can go either way.
        Engine::DOBlendablePunchRotation(*_box, {0, 0, r1 * 12 - 6}, 0.2f, 10, 1);
        // A random 0.5 gives a punch of 0.08; the added 0.03 keeps it visible when the random
        // value is 0.
        const float s = r2 * 0.1f + 0.03f;
        Engine::DOPunchScale(*_box, {s, s, s}, 0.2f, 10, 1);
    }
    PlaySfx(_soundCatalog.Punch);
    if (const auto& haptics = TimelineUtils::TimelineHaptics::Get()) haptics->Impact(TimelineUtils::ImpactFeedback::Medium);
    // Each tap short of the last restarts the wait, so the guide comes back when the player stops
    // tapping.
    ActivateBoxTouchGuideAfterTime(TouchGuideSeconds);
}

// Runs from the box's fall to the moment the room's copy can take over. After each wait it checks
// that the flow still exists, because the object may have been destroyed meanwhile; OnDestroy then
// raises the music in its place.
Engine::Task<void> InteriorDeliveryFlow::PlaySequenceAsync() {
    Engine::Ref<InteriorDeliveryFlow> self(this);
    // The box comes down into view.
    HandleNotification("DuckingStart", DuckSeconds, DuckVolume);
    HandleNotification("BoxAppearStart");
    if (auto* box = _box ? dynamic_cast<Engine::RectTransform*>(_box) : nullptr) {
        // The template's own position is the resting place. The box is lifted 1400 above it and
        // then falls back, overshooting a little because of OutBack.
        const Engine::Vector2 rest = box->anchoredPosition();
        box->SetAnchoredPosition({rest.x, rest.y + 1400});
        Engine::DOAnchorPos(*box, rest, _boxAppearSeconds).SetEase(Engine::Ease::OutBack);
    }
    co_await Engine::Delay(_boxAppearSeconds);
    if (!self) co_return;
    HandleNotification("BoxAppeared");
    // Waits for the opening taps (or for the flow to be gone).
    std::function<bool()> opened = [self] { return !self || self->_phase == 1; };
    co_await Engine::WaitUntil(opened);
    if (!self) co_return;
    // The box opens and the piece comes out of it.
    HandleNotification("InteriorCellJumpStart");
    if (_box) {
        // A punch from an earlier tap may still be running and would fight the shrinking over the
        // scale.
        Engine::Tweens::Kill(_box);
        Engine::DOScale(*_box, 0.0f, 0.3f).SetEase(Engine::Ease::InBack);
    }
    if (_interiorPlaceholder) {
        _interiorPlaceholder->SetActive(true);
        _interiorPlaceholder->transform()->SetLocalScale({0.3f, 0.3f, 1});
        Engine::DOScale(*_interiorPlaceholder->transform(), 1.0f, 0.35f).SetEase(Engine::Ease::OutBack);
    }
    co_await Engine::Delay(_boxOpenSeconds);
    if (!self) co_return;
    // The piece has been shown; RunAsync next shows the copy of the room, and the two should not
    // overlap.
    if (_interiorPlaceholder) _interiorPlaceholder->SetActive(false);
    HandleNotification("DuckingEnd", UnduckSeconds);
}

// Brings small rooms up to 400 and large ones down to 550 along the longer side. 200 x 100 gives
// 2, 800 x 400 gives 0.6875, and 300 x 500 stays at 1. An empty size also gives 1, which avoids a
// division by zero.
float InteriorDeliveryFlow::FitScale(float w, float h) {
    const float m = std::max(w, h);
    if (m <= 0) return 1;
    if (w < 400 && h < 400) return 400 / m;
    if (w > 550 || h > 550) return 550 / m;
    return 1;
}

// Rebuilds the room's sprites as UI images under the parent, so that the room can move on the
// canvas while the real one stays untouched. World units become 100 canvas units each. The caller
// gets the root, already scaled by FitScale.
Engine::RectTransform* InteriorDeliveryFlow::CopySpriteRendererAsImage(Engine::GameObject& roomObject, Engine::RectTransform& parent) {
    struct Record {
        Engine::Transform* T;
        Engine::Vector3 World;
        Engine::SpriteRenderer* R;
    };
    std::vector<Record> records;
    // Inactive renderers are included, because the room is not shown yet; those without a sprite
    // have nothing to draw.
    for (Engine::SpriteRenderer* r : roomObject.GetComponentsInChildren<Engine::SpriteRenderer>(true))
        if (r->sprite()) records.push_back({r->transform(), r->transform()->position(), r});
    // The largest z comes first and so ends up behind the later images. The sort is stable, so
    // sprites at the same z keep the order in which they were found.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.World.z > b.World.z; });

    Engine::GameObject* rootGo = Engine::GameObject::CreateUI("InteriorCopy", &parent);
    rootGo->SetLayer(parent.gameObject()->layer());
    auto* root = rootGo->rectTransform();
    // The bounds start at zero, so they take in the room's own origin as well as its sprites.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Record& rec : records) {
        const auto& sprite = rec.R->sprite();
        Engine::Image* image = Core::SceneExtensionMethods::NewImageChild(*root, rec.R->gameObject()->GetName());
        image->SetSprite(sprite);
        image->SetColor(rec.R->color());
        image->SetRaycastTarget(false);
        auto* rt = image->gameObject()->rectTransform();
        // A sprite of 2.5 x 1.2 world units becomes 250 x 120.
        const Engine::Vector2 size = sprite->WorldSize() * 100.0f;
        rt->SetSizeDelta(size);
        // Taken in the room's own space, so the room's place in the tower does not matter to the
        // copy.
        const Engine::Vector3 local = roomObject.transform()->InverseTransformPoint(rec.World) * 100.0f;
        rt->SetLocalPosition({local.x, local.y, 0});
        rt->SetPivot(sprite->pivot());
        Engine::Vector3 scale = rec.T->localScale();
        // An image has no flip of its own here, so a flip becomes a negative scale. The bounds
        // below use the absolute value.
        if (rec.R->flipX()) scale.x = -scale.x;
        if (rec.R->flipY()) scale.y = -scale.y;
        scale.z = 1;
        rt->SetLocalScale(scale);
        const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
        // The lower left corner is the position less the pivot's share of the size: x 100, width
        // 200 and pivot 0.5 give a left edge at 0.
        const float x0 = local.x - sprite->pivot().x * w, y0 = local.y - sprite->pivot().y * h;
        minX = std::min(minX, x0), minY = std::min(minY, y0);
        maxX = std::max(maxX, x0 + w), maxY = std::max(maxY, y0 + h);
    }
    root->SetLocalPosition({-(minX + maxX) / 2, -(minY + maxY) / 2, 0});
    const float s = FitScale(maxX - minX, maxY - minY);
    root->SetLocalScale({s, s, 1});
    return root;
}

// Moves the copy in an arc to the room's place on screen and lets it bounce there. When something
// it needs is missing it just waits the full duration, so the steps after it keep their time.
Engine::Task<void> InteriorDeliveryFlow::PlaceInteriorAsync(Engine::RectTransform* copy, Engine::GameObject* roomObject, float duration) {
    // The last 0.6 seconds belong to the three bounce steps of 0.2 each. A duration of 1.6 leaves
    // 1.0 for the jump, and one below 0.6 leaves none.
    const float move = std::max(duration - 0.6f, 0.0f);
    Engine::Camera* world = Core::CameraRegistry::World();
    if (copy && roomObject && world && _interiorAnchor) {
        // The room's place on screen in the anchor's space (the anchor sits on the
        // canvas, whose size is the screen's).
        const Engine::Vector3 vp = world->WorldToViewportPoint(roomObject->transform()->position());
        const Engine::Vector2 size = CanvasSize(_canvas);
        const Engine::Vector2 anchor = _interiorAnchor->anchoredPosition();
        // The copy is a child of the anchor, so the anchor's own offset is taken off. At viewport
        // x 0.75 on a width of 1080, with the anchor at x 20, the target is 270 - 20 = 250.
        const Engine::Vector3 target{(vp.x - 0.5f) * size.x - anchor.x, (vp.y - 0.5f) * size.y - anchor.y, 0};
        const Engine::Vector3 start = copy->localPosition();
        Engine::Ref<Engine::RectTransform> ref(copy);
        constexpr float jumpHeight = 400;  // 4 world units at 100 units each
        Engine::Tweens::To([] { return 0.0f; },
                           [ref, start, target, jumpHeight](float t) {
                               if (!ref) return;
                               Engine::Vector3 p = start + (target - start) * t;
                               // The arc sits on top of the straight path: halfway the sine is 1
                               // and adds the full 400, and at both ends it is 0, so the copy
                               // starts and lands exactly on its points.
                               p.y += jumpHeight * std::sin(t * 3.14159265f);
                               ref->SetLocalPosition(p);
                           },
                           1.0f, move)
            .SetEase(Engine::Ease::Linear)
            .SetTarget(copy, [ref] { return static_cast<bool>(ref); });
        PlaySfx(_soundCatalog.Jump);
        // The scale at which 100 canvas units cover one world unit on screen, so the copy lands at
        // the real room's size. The orthographic size is half the view's height: with a canvas
        // height of 1920 and a size of 4.8, e is 1920 / 960 = 2.
        const float e = size.y / (2 * world->orthographicSize() * 100);
        auto seq = Engine::Tweens::Sequence();
        seq.Append(Engine::DOScale(*copy, Engine::Vector3{e, e, e}, move));
        // The first scaling lasts as long as the jump, so this sound falls on the landing.
        seq.AppendCallback([bounce = _soundCatalog.Bounce] { PlaySfx(bounce); });
        // Wide and flat, then narrow and tall, then even: the squash of a soft landing, ending at
        // exactly e.
        seq.Append(Engine::DOScale(*copy, Engine::Vector3{1.1f * e, 0.9f * e, e}, 0.2f));
        seq.Append(Engine::DOScale(*copy, Engine::Vector3{0.95f * e, 1.05f * e, e}, 0.2f));
        seq.Append(Engine::DOScale(*copy, Engine::Vector3{e, e, e}, 0.2f));
        seq.SetTarget(copy, [ref] { return static_cast<bool>(ref); });
    }
    co_await Engine::Delay(duration);
}

// Runs the whole delivery. A null floor is allowed: the box still plays, but no room is copied or
// shown and no heart appears. Destroys the flow's object after the room is placed, so the caller
// must not use the flow once this has finished.
Engine::Task<void> InteriorDeliveryFlow::RunAsync(WorldObjects::BoxActor* floor, GameBase::InteriorIndex index,
                                                  bool isRequiredByMission) {
    Engine::Ref<InteriorDeliveryFlow> self(this);
    Engine::Ref<WorldObjects::BoxActor> box(floor);
    // The run keeps the flag it holds alive: a run abandoned when the scene goes still
    // gives its hold back to a live flag.
    std::shared_ptr<GameUtils::ILongtakeFlag> longtakeFlag = _longtakeFlag;
    // Declared after the flag it locks: locals go in reverse order, so the lock is given back
    // before the run lets go of the flag.
    GameUtils::LongtakeLock longtake;
    if (longtakeFlag) longtake = longtakeFlag->Lock();
    // This scope and the next live in the coroutine's frame, so an early return or an exception
    // also brings the cats and bubbles back.
    CatHideScope catHide(_catActorHideFlag);
    BubbleHideScope bubbles(_catBubbleManager);
    // Copied into locals because the steps after the Destroy below can no longer read the flow's
    // fields.
    auto missionFlag = _missionFlagEarnFlow;
    auto bubbleManager = _catBubbleManager;
    auto onStep = OnStep;
    // Reports the stages in order: placed, flag, cats, heart, thanks. "flag" is reported when a
    // mission asked for the delivery and its flow exists, and "thanks" when there is a bubble
    // manager.
    auto step = [&onStep](const char* name) {
        if (onStep && *onStep) (*onStep)(name);
    };

    const GameBase::CatType cat = floor ? floor->CatType() : GameBase::CatType::Normal;
    const GameBase::InteriorKey key(cat, index);
    if (_interiorName) _interiorName->SetText(GameData::Texts::GetInteriorName(key));
    Engine::GameObject* roomObject = floor ? floor->GetInterior(index) : nullptr;
    Engine::Ref<Engine::GameObject> room(roomObject);
    Engine::RectTransform* copy = nullptr;
    if (roomObject && _interiorAnchor) copy = CopySpriteRendererAsImage(*roomObject, *_interiorAnchor);
    // Made ahead but kept hidden until the box has opened.
    if (copy) copy->gameObject()->SetActive(false);
    if (_fastForwardButton)
        _fastForwardButton->SetActive(!(cat == GameBase::CatType::Normal && index == GameBase::InteriorIndex::First));
    // Started without waiting for it; its sound fades when the box lands.
    PlayBroom();

    co_await PlaySequenceAsync();
    if (!self) co_return;
    if (copy) copy->gameObject()->SetActive(true);
    co_await PlaceInteriorAsync(copy, room.get(), _interiorPlaceEffectDuration);
    if (!self) co_return;
    // The real room appears where the copy has just landed, and the copy goes with the flow's
    // object, so the change from one to the other is hard to see.
    if (box) box->ShowInterior(index, true);
    // Given back here and not at the end, so what follows the placing does not run under the
    // longtake lock.
    longtake.Dispose();
    Engine::Destroy(gameObject());
    step("placed");
    // From here on the flow's object is gone: only locals are used.
    Engine::Vector3 roomPosition = room ? room->transform()->position() : Engine::Vector3{};
    if (isRequiredByMission) {
        if (missionFlag) {
            // Not awaited: the flag flies while the cats and the heart go on. The longer wait
            // below gives it a head start.
            missionFlag->PlayAsync(roomPosition).Forget();
            step("flag");
        }
        co_await Engine::Delay(0.6);
    } else {
        co_await Engine::Delay(0.2);
    }
    catHide.Release();
    step("cats");
    co_await Engine::Delay(0.2);
    if (box) {
        Engine::Vector3 at = box->transform()->position();
        // The heart rises from the cat when the floor has one, otherwise from the floor itself.
        if (auto* actor = box->GetCatActor()) at = actor->transform()->position();
        at.z = 0;
        auto* heart = Engine::GameObject::Create("HeartParticle");
        heart->transform()->SetPosition(at);
        auto* sr = heart->AddComponent<Engine::SpriteRenderer>();
        sr->SetSprite(UiKit::Sprite("icon_heart"));
        sr->SetSortingOrder(600);
        heart->transform()->SetLocalScale({0.6f, 0.6f, 1});
        Engine::Ref<Engine::GameObject> h(heart);
        Engine::DOMoveY(*heart->transform(), at.y + 1.5f, 1.2f).SetEase(Engine::Ease::OutSine);
        auto destroyLater = [h]() -> Engine::Task<void> {
            // Far longer than the rise of 1.2 seconds, so the tween is done before its target
            // goes.
            co_await Engine::Delay(5);
            if (h) Engine::Destroy(h.get());
        };
        Engine::Tasks::Run(std::move(destroyLater)).Forget();
    }
    step("heart");
    if (bubbleManager) {
        // Asked for while the bubbles are still hidden; the release right after lets them show
        // again.
        bubbleManager->ShowSpeechBubbleImmediate(cat, GameData::Texts::GetCatSpeechBubbleThanks(cat), 2.7);
        bubbles.Release();
        step("thanks");
    }
}

// ---- starter ----

InteriorDeliveryFlowStarter::InteriorDeliveryFlowStarter(Engine::InjectContext& context)
    : _diContainer(context.Container().weak_from_this()), _towerActor(context.TryResolve<WorldObjects::TowerActor>()) {}

InteriorDeliveryFlowStarter::InteriorDeliveryFlowStarter(std::shared_ptr<Engine::DiContainer> container,
                                                         std::shared_ptr<WorldObjects::TowerActor> tower)
    : _diContainer(container), _towerActor(std::move(tower)) {}

// Not a coroutine itself, so a lost container throws at the call and not when the task is awaited.
// The locked pointer is passed on, which keeps the container alive during the load.
Engine::Task<InteriorDeliveryFlow*> InteriorDeliveryFlowStarter::InstantiateAsync() {
    auto container = _diContainer.lock();
    if (!container) throw std::runtime_error("The tower's container is gone.");
    return InteriorDeliveryFlow::InstantiateAsync(std::move(container));
}

Engine::Task<void> InteriorDeliveryFlowStarter::RunAsync(InteriorDeliveryFlow& flow, GameBase::InteriorKey key,
                                                         bool isRequiredByMission) {
    WorldObjects::BoxActor* floor = nullptr;
    // A cat without a floor in the tower leaves floor null, which the flow's RunAsync accepts.
    if (_towerActor) _towerActor->TryGet(key.CatType(), floor);
    return flow.RunAsync(floor, key.Index(), isRequiredByMission);
}

// ---- template ----

namespace {

// A parcel box drawn from kit panels: the carton, its flaps' seam and the tape.
Engine::RectTransform* MakeBox(Engine::Transform* parent, Engine::Image** tapeOut) {
    auto* box = UiKit::Box("Box", parent, {0.5f, 0.5f}, {0, -60}, {520, 420});
    // The carton keeps its raycast target, because the button on it needs something to hit. The
    // parts drawn over it turn theirs off, so a tap on the lid or tape still counts as one on the
    // box.
    UiKit::Panel(box, Palette::Hex(0xC98B55), 28);
    auto* lid = UiKit::Box("Lid", box->transform(), {0.5f, 1}, {0, -40}, {560, 110});
    UiKit::Panel(lid, Palette::Hex(0xB0743F), 24)->SetRaycastTarget(false);
    auto* seam = UiKit::Box("Seam", box->transform(), {0.5f, 0.5f}, {0, 0}, {10, 420});
    UiKit::Panel(seam, Palette::Hex(0x8E5A30), 4)->SetRaycastTarget(false);
    auto* tape = UiKit::Box("Tape", box->transform(), {0.5f, 1}, {0, -40}, {130, 130});
    *tapeOut = UiKit::Panel(tape, Palette::Hex(0xF2C14E, 0.9f), 10);
    (*tapeOut)->SetRaycastTarget(false);
    auto* label = UiKit::Box("Label", box->transform(), {0.5f, 0.5f}, {0, -70}, {220, 120});
    UiKit::Panel(label, Palette::Cream(), 16)->SetRaycastTarget(false);
    auto* paw = UiKit::Box("Paw", label->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80});
    UiKit::Icon(paw, "icon_heart")->SetRaycastTarget(false);
    return box->rectTransform();
}

}  // namespace

// Builds the flow's object and wires its fields. What is created later is drawn over what came
// before, so the order here is also the depth: veil, title, box, guide, piece, room copy, fast
// forward.
Engine::Prefab InteriorDeliveryFlow::CreatePrefab() {
    return Engine::Prefab::UI(Address, [](Engine::GameObject& root) {
        root.SetLayer(5);
        auto* canvas = root.AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(30);
        root.AddComponent<Engine::CanvasScaler>();
        root.AddComponent<Engine::GraphicRaycaster>();
        auto* flow = root.AddComponent<InteriorDeliveryFlow>();
        flow->_canvas = canvas;

        auto* veil = UiKit::Box("Veil", root.transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        UiKit::Stretch(veil);
        UiKit::Panel(veil, Palette::Hex(0x000000, 0.25f), 0);  // catches the taps around the box

        auto* title = UiKit::Box("Title", root.transform(), {0.5f, 1}, {0, -420}, {760, 150});
        UiKit::Ribbon(title);
        flow->_interiorName = UiKit::Label(title->transform(), "", 50, Palette::Cream(), {60, 26});
        flow->_interiorName->SetFontStyle(Engine::FontStyle::Bold);

        Engine::Image* tape = nullptr;
        auto* box = MakeBox(root.transform(), &tape);
        flow->_box = box;
        flow->_boxTape = tape;
        auto* button = box->gameObject()->AddComponent<Engine::Button>();
        // The listener holds a reference, so a click after the flow has gone does nothing.
        Engine::Ref<InteriorDeliveryFlow> self(flow);
        button->onClick.AddListener([self] { if (self) self->HandleOnClickBox(); });

        auto* guide = UiKit::Box("BoxTouchGuide", root.transform(), {0.5f, 0.5f}, {150, -260}, {150, 150});
        // The finger lies over the box and must not catch the taps meant for it.
        UiKit::Icon(guide, "pointer_finger")->SetRaycastTarget(false);
        flow->_boxTouchGuide = guide;
        auto* hint = UiKit::Box("OpenHint", guide->transform(), {0.5f, 0}, {-150, -60}, {460, 80});
        UiKit::Label(hint->transform(), GameData::Texts::Get(Localization::InteriorDeliveryFlow::OpenBox), 40, Palette::Cream(), {0, 0});

        auto* placeholder = UiKit::Box("InteriorPlaceholder", root.transform(), {0.5f, 0.5f}, {0, 120}, {420, 420});
        placeholder->SetActive(false);
        flow->_interiorPlaceholder = placeholder;
        // A mark and not a picture: the room's copy becomes its child, and PlaceInteriorAsync
        // measures the target from its position.
        auto* anchor = UiKit::Box("InteriorAnchor", root.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
        flow->_interiorAnchor = anchor->rectTransform();

        Engine::Text* ffLabel = nullptr;
        auto* ff = UiKit::MakeButton("FastForwardButton", root.transform(), {1, 0}, {-190, 170}, {300, 130}, Palette::Sky(),
                                     GameData::Texts::Get(Localization::InteriorDeliveryFlow::FastForward), &ffLabel,
                                     GameUIBase::ButtonSize::Medium);
        auto* ffc = ff->gameObject()->AddComponent<FastForwardButton>();
        // The part that moves when the button is held is its label; without one, holding just
        // changes the speed.
        ffc->_layoutGroup = ffLabel ? ffLabel->gameObject()->rectTransform() : nullptr;
        flow->_fastForwardButton = ff->gameObject();
    });
}

void InteriorDeliveryFlow::Register() {
    // Drops an earlier registration first, so calling Register again leaves one builder at the
    // address.
    Engine::Addressables::Unregister(Address);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] { return std::make_shared<Engine::Prefab>(CreatePrefab()); });
}

}  // namespace GameFeature::InteriorDeliveryFlow
