/*
 * Plays the completed-room event in a fixed order: a story, a popup with two pages, a heart over
 * the cat, and last the transaction that raises the relationship. The runner's coroutine holds the
 * locks, the tap mask and the hidden HUD while it awaits each stage. Within the popup the
 * director's time is the shared state: signals start the letter and pause on each page, Submit
 * jumps to the next label, and EventPageMotion turns the time into alphas. When the director
 * stops, the popup exits, and its destruction lets the runner go on. Register has to come first,
 * because both prefabs are found by address.
 */
#include "GameFeature.CatRelationshipMaxEvent/CatRelationshipMaxEvent.h"

#include <optional>
#include <random>
#include <utility>

#include "App/BgmPlayerUtils.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "Framework/InterruptionLock.h"
#include "GameBase/HUDWidgetHideFlag.h"
#include "GameData/Texts.h"
#include "GameServices/Transactor.h"
#include "GameUIBase/UiKit.h"
#include "GameUtils/LongtakeFlag.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "ScenarioPlayer/ScenarioCommandUtils.h"
#include "ScenarioPlayer/ScenarioLoader.h"
#include "ScenarioPlayer/ScenarioMetadata.h"
#include "TimelineUtils/ExtensionMethods.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/AsyncOperationHandle.h"
#include "engine/Tasks/Tasks.h"
#include <algorithm>
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::CatRelationshipMaxEvent {

using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// The popup's timeline: entrance, the letter marker, a hold on the letter page; from
// "Phase0Ended" the bond page comes in and holds; from "Phase1Ended" the popup fades.
constexpr double LetterAt = 0.45;
constexpr double Hold0At = 0.5;
// Each label lies just behind its hold, here 0.55 after 0.5, so a jump to it resumes past the
// pause instead of running into it again.
constexpr double Phase0EndedAt = 0.55;
constexpr double Hold1At = 1.0;
constexpr double Phase1EndedAt = 1.05;
// The fade takes what is left after Phase1Ended, 1.4 - 1.05 = 0.35 seconds.
constexpr double EndAt = 1.4;

// Signals call the receiver's reactions as the time passes them, while label markers are only
// targets for the jumps made in Submit.
std::shared_ptr<Engine::TimelineAsset> EventTimeline() {
    auto timeline = std::make_shared<Engine::TimelineAsset>("CatRelationshipMaxEvent");
    timeline->CreateMarker<Engine::SignalEmitter>(LetterAt, "Letter")->signal = "Letter";
    timeline->CreateMarker<Engine::SignalEmitter>(Hold0At, "Hold0")->signal = "Hold0";
    timeline->CreateMarker<TimelineUtils::LabelMarker>(Phase0EndedAt, "Phase0Ended");
    timeline->CreateMarker<Engine::SignalEmitter>(Hold1At, "Hold1")->signal = "Hold1";
    timeline->CreateMarker<TimelineUtils::LabelMarker>(Phase1EndedAt, "Phase1Ended");
    // A press beyond the last page closes as the last page does.
    timeline->CreateMarker<TimelineUtils::LabelMarker>(Phase1EndedAt, "Phase2Ended");
    // The last marker sits at 1.05, so the length is set by hand to leave room for the fade before
    // the director stops.
    timeline->SetFixedDuration(EndAt);
    return timeline;
}

// Quadratic ease-out: the change is fast at first and slows towards the end, so t = 0.5 gives 1 -
// 0.25 = 0.75. The clamp lets callers pass times outside the range, which stay at 0 or 1.
float Ease(double t) {
    const float p = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return 1 - (1 - p) * (1 - p);
}

// The look of the two pages from the director's time.
class EventPageMotion final : public Engine::Component {
public:
    Engine::PlayableDirector* _director = nullptr;
    Engine::CanvasGroup* _root = nullptr;
    Engine::CanvasGroup* _letterPage = nullptr;
    Engine::CanvasGroup* _bondPage = nullptr;

protected:
    // All alphas are worked out anew from the director's time and none is accumulated, so a jump,
    // a pause or a rewind shows the right look at once.
    void LateUpdate() override {
        if (!_director || !_root || !_letterPage || !_bondPage) return;
        const double t = _director->time();
        // The entrance is complete at 0.4, before the letter starts at 0.45.
        const float in = Ease(t / 0.4);
        // At 1.225 half of the fade's time is gone, Ease gives 0.75 and the popup is at alpha
        // 0.25.
        const float out = t >= Phase1EndedAt ? 1 - Ease((t - Phase1EndedAt) / (EndAt - Phase1EndedAt)) : 1;
        _root->SetAlpha(in * out);
        // The pages cross-fade between 0.55 and 1.0; at 0.775 the bond page is at 0.75 and the
        // letter at 0.25.
        const float toBond = t >= Phase0EndedAt ? Ease((t - Phase0EndedAt) / (Hold1At - Phase0EndedAt)) : 0;
        _letterPage->SetAlpha(1 - toBond);
        // The pages lie on top of each other, so input passes from one to the other at a single
        // threshold and never belongs to both. Because of the easing this happens at about 0.68,
        // well before the middle of the cross-fade.
        _letterPage->SetInteractable(toBond < 0.5f);
        _letterPage->SetBlocksRaycasts(toBond < 0.5f);
        _bondPage->SetAlpha(toBond);
        _bondPage->SetInteractable(toBond >= 0.5f);
        _bondPage->SetBlocksRaycasts(toBond >= 0.5f);
        // A frame is requested only while the director plays; a page held by a pause asks for
        // none.
        if (_director->IsActive() && _director->state() == Engine::PlayState::Playing) Engine::FrameLoop::Main().RequestFrame();
    }
};

// Floats up and fades, for the hearts of the popup and of the cat.
class FloatAndFade final : public Engine::Component {
public:
    float Seconds = 1.2f;
    float Rise = 120;
    Engine::Graphic* UiGraphic = nullptr;
    Engine::SpriteRenderer* Sprite = nullptr;

protected:
    void Start() override {
        // The target is fixed from the position at Start, so the object must be placed before
        // then. Rise is in world units of its surroundings, hence 120 for the popup's hearts and
        // 1.2 for the cat's.
        Engine::DOMoveY(*transform(), transform()->position().y + Rise, Seconds);
        // Only the target that the prefab filled in is faded; the object itself isn't destroyed
        // here, so whoever spawns it has to remove it.
        if (UiGraphic) Engine::DOFade(*UiGraphic, 0, Seconds);
        if (Sprite) Engine::DOFade(*Sprite, 0, Seconds);
    }
};

Engine::Prefab HeartPuffPrefab() {
    return Engine::Prefab::UI("Fx_HeartPuff", [](Engine::GameObject& root) {
        root.rectTransform()->SetSizeDelta({90, 90});
        auto* image = UiKit::Icon(&root, "heart_filled");
        // The hearts drift over the buttons and mustn't catch their presses.
        image->SetRaycastTarget(false);
        root.AddComponent<FloatAndFade>()->UiGraphic = image;
    });
}

// The heart effect over a cat in the world.
Engine::Prefab CatReactionHeartPrefab() {
    return Engine::Prefab("Fx_CatReactionHeart", [](Engine::GameObject& root) {
        root.transform()->SetLocalScale({0.012f, 0.012f, 1});
        auto* renderer = root.AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(UiKit::Sprite("heart_filled"));
        renderer->SetSortingOrder(50);
        auto* motion = root.AddComponent<FloatAndFade>();
        motion->Sprite = renderer;
        // The defaults suit the popup's canvas, so the world version replaces both distance and
        // duration.
        motion->Rise = 1.2f;
        motion->Seconds = 1.6f;
    });
}

// Hides the four HUD edges and shows them again once.
class [[nodiscard]] HudHiddenScope {
public:
    explicit HudHiddenScope(std::shared_ptr<GameBase::HUDWidgetHideFlag> flag) : _flag(std::move(flag)) {
        // A null flag makes the scope empty, and Release then does nothing either.
        if (_flag) _flag->SetAll();
    }
    HudHiddenScope(const HudHiddenScope&) = delete;
    HudHiddenScope& operator=(const HudHiddenScope&) = delete;
    ~HudHiddenScope() { Release(); }
    void Release() {
        // The exchange empties the member first, so the destructor after an explicit Release
        // doesn't unset the flags a second time.
        if (auto f = std::exchange(_flag, nullptr)) f->UnsetAll();
    }

private:
    std::shared_ptr<GameBase::HUDWidgetHideFlag> _flag;
};

template <class T>
std::shared_ptr<T> TryGet(const std::shared_ptr<Engine::DiContainer>& container) {
    // Accepts a null container, so the result of a failed lock can be passed straight in.
    return container ? container->TryResolve<T>() : nullptr;
}

// The wait polls a Ref, which turns null when the object is destroyed, so no raw pointer is read
// across the suspension.
Engine::Task<void> WaitUntilDestroyed(Engine::GameObject* go) {
    Engine::Ref<Engine::GameObject> ref(go);
    std::function<bool()> gone = [ref] { return !ref; };
    co_await Engine::WaitUntil(gone);
}

}  // namespace

// --- runner ---

CatRelationshipMaxEventRunner::CatRelationshipMaxEventRunner(Engine::InjectContext& context)
    : _container(context.Container().weak_from_this()) {}

// The bubble's tap handler can't await, so the sequence runs detached and keeps itself alive.
void CatRelationshipMaxEventRunner::RunAsync(GameBase::CatType cat) { RunEventAsync(cat).Forget(); }

Engine::Task<void> CatRelationshipMaxEventRunner::RunEventAsync(GameBase::CatType cat) {
    // Nobody else is sure to hold the runner while the detached task is suspended; this copy in
    // the coroutine's frame does.
    auto self = shared_from_this();
    // The relationship is raised only once the whole sequence is over. If an exception leaves it
    // early, the transaction isn't reached.
    co_await RunWithoutTransactionAsync(cat);
    // Locked again after the long wait: if the scene's container is gone by now, no transactor is
    // found and nothing is executed.
    auto container = _container.lock();
    // The result is not used: a refused transaction leaves the bond as it was.
    if (auto transactor = TryGet<GameServices::Transactor>(container))
        if (!GameServices::TransactorUtils::ExecuteCatRelationshipToMax(*transactor, cat)) Logger.Error("Transaction failed.");
}

// Runs the visible part without changing the saved relationship. Each service is optional, and a
// missing one drops its own stage while the rest goes on.
Engine::Task<void> CatRelationshipMaxEventRunner::RunWithoutTransactionAsync(GameBase::CatType cat) {
    auto self = shared_from_this();
    // The strong pointer stays in the frame, so the container lives until the sequence ends even
    // if the scene lets go of it.
    auto container = _container.lock();
    auto system = TryGet<Framework::SystemContainer>(container);
    // The heart effect loads while the story plays; it is awaited after the popup.
    std::optional<Engine::AsyncOperationHandle<Engine::Prefab>> heartLoad;
    if (Engine::Addressables::IsRegistered(HeartFxAddress)) heartLoad.emplace(Engine::Addressables::LoadAssetAsync<Engine::Prefab>(HeartFxAddress));

    // The flag is kept alive by this frame for as long as its hold.
    auto longtakeFlag = TryGet<GameUtils::ILongtakeFlag>(container);
    // Optionals allow the locks to be skipped when their service is missing and released by hand
    // at the end. If an exception unwinds the frame, reverse declaration order still frees the
    // interruption lock before this one.
    std::optional<GameUtils::LongtakeLock> longtake;
    if (longtakeFlag) longtake.emplace(longtakeFlag->Lock());
    std::optional<Framework::InterruptionLockScope> interruption;
    if (system && system->InterruptionLock) interruption.emplace(system->InterruptionLock->Lock());
    // No tap reaches anything while the sequence runs; the mask comes back on every path.
    auto tapMask = system && system->GlobalTapGestureMask ? system->GlobalTapGestureMask->Narrow(Core::LayerMask::None)
                                                          : Framework::GlobalTapGestureMask::Scope{};
    // Declared after the mask, so on an early exit the HUD is shown again before taps are let
    // through.
    HudHiddenScope hud(TryGet<GameBase::HUDWidgetHideFlag>(container));
    App::BgmPlayerUtils::PlayBoxCompleted();

    const std::string storyName = GameBase::CatTypeUtils::GetTotemMissionScenario(cat);
    if (auto player = TryGet<ScenarioPlayer::IScenarioPlayer>(container)) {
        ScenarioPlayer::Scenario story = ScenarioPlayer::ScenarioLoader::Load(storyName);
        ScenarioPlayer::ScenarioMetadata metadata;
        // A story without metadata of its own falls back to the defaults for totem missions, so
        // the zoom below has values either way.
        if (!ScenarioPlayer::ScenarioLoader::TryLoadMetadata(storyName, metadata))
            metadata = ScenarioPlayer::ScenarioMetadata::CreateDefaultForTotemMission();
        // The zoom commands must be added before the story is moved into the player.
        ScenarioPlayer::ScenarioCommandUtils::DecorateCatZoom(story.Commands, cat, metadata);
        try {
            auto playing = player->PlayAsync(std::move(story));
            co_await playing;
        } catch (const Engine::OperationCanceledException&) {
            // A skipped story has ended like one played through.
        }
    } else {
        Logger.Warning("No story player: the totem story is skipped.");
    }

    // The popup opener from the scene container is tried only when there is no system container,
    // not when the system's own opener is null.
    auto opener = system ? system->PopupOpener : TryGet<Framework::PopupOpener>(container);
    if (opener) {
        auto opening = opener->OpenAsync(PopupAddress);
        // A null popup skips this stage; the heart and the clean-up still follow.
        Engine::GameObject* popup = co_await opening;
        if (popup) {
            // The search includes inactive objects. LoadContents fills in the texts and starts the
            // director, and without that start the popup would never reach its closing stop.
            if (auto* event = popup->GetComponentInChildren<CatRelationshipMaxEvent>(true)) event->LoadContents(cat);
            // Opening only reports that the popup exists, so its end is taken from the destruction
            // of its object.
            co_await WaitUntilDestroyed(popup);
        }
    }

    co_await Engine::Delay(0.15);
    auto tower = TryGet<WorldObjects::TowerActor>(container);
    if (heartLoad) {
        auto loading = heartLoad->ToTask();
        std::shared_ptr<Engine::Prefab> heart = co_await loading;
        // HasBox is tested before the tower is indexed, since the cat may have no box there. In
        // that case no heart is shown.
        auto* catActor = tower && tower->HasBox(cat) ? (*tower)[cat].GetCatActor() : nullptr;
        if (catActor && heart) {
            const Engine::Vector2 at = catActor->Position();
            Engine::GameObject* fx = Engine::Instantiate(*heart);
            fx->transform()->SetPosition({at.x, at.y, 0});
            // The removal runs detached so that the sequence needn't wait five seconds for it. The
            // Ref covers a heart that has already gone with its scene; the motion itself is over
            // after 1.6 seconds.
            Engine::Ref<Engine::GameObject> fxRef(fx);
            auto destroyLater = [fxRef]() -> Engine::Task<void> {
                co_await Engine::Delay(5);
                if (fxRef) Engine::Destroy(fxRef.get());
            };
            Engine::Tasks::Run(std::move(destroyLater)).Forget();
        }
    }

    co_await Engine::Delay(0.3);
    App::BgmPlayerUtils::PlayTowerScene();
    // Released by hand, because the destructors would run in reverse and show the HUD before taps
    // work again.
    tapMask.Dispose();
    hud.Release();
    // The interruption lock and the long-take flag go with their scopes, in that order.
    interruption.reset();
    longtake.reset();
}

// Unregistering first lets this be called again, with the new builders taking the place of the old
// ones.
void CatRelationshipMaxEventRunner::Register() {
    Engine::Addressables::Unregister(PopupAddress);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(PopupAddress,
                                                          [] { return std::make_shared<Engine::Prefab>(CatRelationshipMaxEvent::CreatePrefab()); });
    Engine::Addressables::Unregister(HeartFxAddress);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(HeartFxAddress, [] { return std::make_shared<Engine::Prefab>(CatReactionHeartPrefab()); });
}

// --- popup ---

void CatRelationshipMaxEvent::Awake() {
    if (!_director) return;
    Engine::Ref<CatRelationshipMaxEvent> self(this);
    // The timeline's end is the normal way out of the popup. The Ref keeps the listener from using
    // this component after its destruction.
    _director->stopped.AddListener([self](Engine::PlayableDirector*) {
        if (self) Framework::PopupExitUtils::ExitNearestPopup(self->gameObject());
    });
}

// The hearts start with the popup's appearance and depend on neither the cat nor the timeline.
void CatRelationshipMaxEvent::OnEnable() { PuffHeartsAsync().Forget(); }

// Prepares the popup for one cat and starts it. It needs the fields that CreatePrefab sets, and
// skips those that are null.
void CatRelationshipMaxEvent::LoadContents(GameBase::CatType cat) {
    _catType = cat;
    const std::string name = GameData::Texts::GetCatName(cat);
    if (_catName) {
        _catName->SetText("-" + name + "-");
        auto colour = _catName->color();
        // The signature is set now but kept transparent; TypeLetterAsync fades it in when the
        // letter has been typed.
        colour.a = 0;
        _catName->SetColor(colour);
    }
    if (_director) {
        // Evaluate applies the state at time 0 before playback begins, so a replay doesn't start
        // from where the last one ended.
        _director->SetTime(0);
        _director->Evaluate();
        _director->Play();
    }
    if (_catsLetter) _catsLetter->Cleanup();
    // With the phase back at 0, the first page's button is accepted again.
    _phase = 0;
    if (_relationshipMessage)
        _relationshipMessage->SetText(Localization::Formatter::Format(
            GameData::Texts::Get(Localization::BoxCompleteThankYouMessage::RelationshipMax), name));
}

void CatRelationshipMaxEvent::HandleEvent() { TypeLetterAsync().Forget(); }

Engine::Task<void> CatRelationshipMaxEvent::TypeLetterAsync() {
    Engine::Ref<CatRelationshipMaxEvent> self(this);
    if (_catsLetter) {
        auto typing = _catsLetter->TypeTextAsync(GameData::Texts::GetBoxCompleteThankYouMessage(_catType), 0);
        co_await typing;
    }
    // The popup may have been destroyed while the letter was typed, so the Ref is tested before
    // any member is read.
    if (!self || !_catName) co_return;
    Engine::DOFade(*_catName, 1, 0.6f);
}

// Takes the page number from the last character of the sender's name, which ties the button names
// in CreatePrefab to the timeline's labels.
void CatRelationshipMaxEvent::Submit(Engine::GameObject* sender) {
    // A press during typing only completes the letter; the player needs another one to turn the
    // page.
    if (_catsLetter && _catsLetter->IsTyping()) {
        _catsLetter->Skip();
        return;
    }
    // Calling back() on an empty name would be undefined behaviour.
    if (!sender || sender->GetName().empty()) return;
    const int n = sender->GetName().back() - '0';
    // A name that doesn't end in a digit falls outside 0 to 9, and a page already left is below
    // _phase. Button0 gives n = 0, sets _phase to 1 and jumps to Phase0Ended; pressing it again
    // fails as 0 < 1, while Button1 passes and jumps to Phase1Ended.
    if (n < 0 || n > 9 || n < _phase) return;
    _phase = n + 1;
    if (_director) TimelineUtils::ExtensionMethods::JumpToLabelAndResume(*_director, "Phase" + std::to_string(n) + "Ended");
}

Engine::Task<void> CatRelationshipMaxEvent::PuffHeartsAsync() {
    Engine::Ref<CatRelationshipMaxEvent> self(this);
    co_await Engine::Delay(0.8);
    // Tested after the delay, since the popup can close within those 0.8 seconds.
    if (!self || !_heartArea || !_heartPuffFx) co_return;
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<float> unit(0, 1);
    float multiplier = 1;
    for (int i = 0; i < 8; ++i) {
        const Engine::Vector2 size = _heartArea->sizeDelta();
        // The random offset is centred on the area: with a panel of 940 by 1280, x runs from -470
        // to 470 and y from -640 to 640, before the 30 added below.
        const Engine::Vector2 local{(unit(random) - 0.5f) * size.x, (unit(random) - 0.5f) * size.y};
        Engine::GameObject* puff = Engine::Instantiate(*_heartPuffFx, _heartArea);
        puff->rectTransform()->SetAnchoredPosition({local.x, local.y + 30});
        ++_puffs;
        // The puff is a child of the popup and may go with it before the five seconds are over,
        // hence the Ref.
        Engine::Ref<Engine::GameObject> puffRef(puff);
        auto destroyLater = [puffRef]() -> Engine::Task<void> {
            co_await Engine::Delay(5);
            if (puffRef) Engine::Destroy(puffRef.get());
        };
        Engine::Tasks::Run(std::move(destroyLater)).Forget();
        // The gaps start at 0.1 to 0.2 seconds and shrink by 5% each time; by the eighth heart the
        // factor is 0.95^7, about 0.7, so the bursts come faster.
        co_await Engine::Delay((0.1 + 0.1 * unit(random)) * multiplier);
        if (!self) co_return;
        multiplier *= 0.95f;
    }
}

// Builds the popup in code and wires its parts together: the buttons' names, the signal names and
// the timeline's labels have to match, as they're joined only by strings.
Engine::Prefab CatRelationshipMaxEvent::CreatePrefab() {
    return Engine::Prefab::UI(CatRelationshipMaxEventRunner::PopupAddress, [](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* event = root.AddComponent<CatRelationshipMaxEvent>();
        event->_heartPuffFx = std::make_shared<Engine::Prefab>(HeartPuffPrefab());
        auto* rootGroup = root.AddComponent<Engine::CanvasGroup>();

        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {940, 1280});
        UiKit::PopupFrame(panel);
        event->_heartArea = panel->rectTransform();
        Engine::Ref<CatRelationshipMaxEvent> self(event);

        // Phase 0: the letter.
        auto* letter = UiKit::Box("LetterPage", panel->transform(), {0.5f, 0.5f}, {0, 0}, {940, 1280});
        // Each page has its own canvas group beneath the root's, so the cross-fade and the fade of
        // the whole popup multiply without disturbing each other.
        auto* letterGroup = letter->AddComponent<Engine::CanvasGroup>();
        auto* paper = UiKit::Box("Paper", letter->transform(), {0.5f, 1}, {0, -480}, {800, 600});
        UiKit::Panel(paper, Palette::Hex(0xFFF1DC), 36)->SetRaycastTarget(false);
        auto* letterText = UiKit::Label(paper->transform(), "", 40, Palette::Dark(), {50, 40});
        letterText->SetWrap(true);
        letterText->SetAlignment(Engine::TextAnchor::UpperLeft);
        auto* typer = letterText->gameObject()->AddComponent<ScenarioPlayer::TextTyper>();
        typer->_textComp = letterText;
        event->_catsLetter = typer;
        auto* nameBox = UiKit::Box("CatName", letter->transform(), {0.5f, 1}, {0, -850}, {800, 80});
        event->_catName = UiKit::Label(nameBox->transform(), "", 44, Palette::Outline(), {0, 0});
        event->_catName->SetFontStyle(Engine::FontStyle::Bold);
        auto* heartTop = UiKit::Box("Heart", letter->transform(), {0.5f, 1}, {0, -100}, {130, 130});
        UiKit::Icon(heartTop, "heart_filled")->SetRaycastTarget(false);
        // The trailing 0 in the name is what Submit reads as the page number, so renaming the
        // button breaks the page turn.
        auto* next0 = UiKit::MakeButton("Button0", letter->transform(), {0.5f, 0}, {0, 130}, {520, 150}, Palette::Rose(), "OK");
        next0->gameObject()->AddComponent<Framework::SubmitButton>();

        // Phase 1: the bond at its highest.
        auto* bond = UiKit::Box("BondPage", panel->transform(), {0.5f, 0.5f}, {0, 0}, {940, 1280});
        auto* bondGroup = bond->AddComponent<Engine::CanvasGroup>();
        // Keeps the second page hidden until EventPageMotion sets its first alpha.
        bondGroup->SetAlpha(0);
        for (int i = 0; i < 3; ++i) {
            // The factor i - 1 places the hearts at x = -200, 0 and 200, with the gold one in the
            // middle.
            auto* heart = UiKit::Box("Heart" + std::to_string(i), bond->transform(), {0.5f, 0.5f}, {(i - 1) * 200.0f, 180}, {170, 170});
            UiKit::Icon(heart, i == 1 ? "heart_gold" : "heart_filled")->SetRaycastTarget(false);
        }
        auto* messageBox = UiKit::Box("Message", bond->transform(), {0.5f, 0.5f}, {0, -80}, {800, 240});
        event->_relationshipMessage = UiKit::Label(messageBox->transform(), "", 44, Palette::Dark(), {20, 10});
        event->_relationshipMessage->SetWrap(true);
        auto* next1 = UiKit::MakeButton("Button1", bond->transform(), {0.5f, 0}, {0, 130}, {520, 150}, Palette::Sage(), "OK");
        next1->gameObject()->AddComponent<Framework::SubmitButton>();

        auto* director = root.AddComponent<Engine::PlayableDirector>();
        director->SetPlayableAsset(EventTimeline());
        // With this mode the director stops at the end instead of holding or looping, and that
        // stop is what Awake listens for.
        director->SetExtrapolationMode(Engine::DirectorWrapMode::None);
        event->_director = director;
        auto* receiver = root.AddComponent<Engine::SignalReceiver>();
        Engine::Ref<Engine::PlayableDirector> directorRef(director);
        receiver->AddReaction("Letter", [self] {
            if (self) self->HandleEvent();
        });
        // Both holds pause the director, and each page then stays until Submit jumps to a label
        // and resumes.
        for (const char* hold : {"Hold0", "Hold1"})
            receiver->AddReaction(hold, [directorRef] {
                if (directorRef) directorRef->Pause();
            });
        // LateUpdate does nothing until all four references are set, so leaving one out would
        // freeze the fades.
        auto* motion = root.AddComponent<EventPageMotion>();
        motion->_director = director;
        motion->_root = rootGroup;
        motion->_letterPage = letterGroup;
        motion->_bondPage = bondGroup;
        // The back key presses the button of the page shown.
        auto* back0 = next0->gameObject()->AddComponent<Framework::SubmitOnBackKey>();
        back0->_interactableProvider = next0;
        auto* back1 = next1->gameObject()->AddComponent<Framework::SubmitOnBackKey>();
        back1->_interactableProvider = next1;
        root.AddComponent<Framework::PopupImmediateExit>();
    });
}

}  // namespace GameFeature::CatRelationshipMaxEvent
