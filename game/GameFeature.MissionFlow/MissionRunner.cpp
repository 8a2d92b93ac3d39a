/*
 * Runs the accept and completion sequences of a mission as coroutines. Accepting asks the player
 * through a story or a popup and only then executes the start transaction; completing opens its
 * transaction first, shows the story and the level-up popup while it is open, then ends it and
 * plays the reward. Locks, masks and pauses are held by scope objects in the coroutine frames, so
 * a decline, an early return or an exception releases them alike. Services are looked up for each
 * run in a container that is held weakly, and the optional ones may be null.
 */
#include "GameFeature.MissionFlow/MissionRunner.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "Framework/InterruptionLock.h"
#include "Framework/MessageBus.h"
#include "GameBase/QuestKey.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.Achievement/AchievementToastLock.h"
#include "GameFeature.MissionFlow/MissionLongtakeFlag.h"
#include "GameFeature.MissionFlow/TowerLevelUpContents.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IInteriorShopStarter.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/EventLoggers.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "GameFeature.MissionPopup/MissionInfoPopup.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/ScenarioPlayer.h"
#include "ScenarioPlayer/IScenarioPlayer.h"
#include "CoreScene/CameraRegistry.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/SfxPlayer.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenTask.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"

namespace GameFeature::MissionFlow {

namespace {

// Ends an open completion transaction that its flow could not end itself (a step
// threw), so that the transaction pipeline never stays wedged behind a failed flow.
class [[nodiscard]] OpenTransactionScope {
public:
    // Build it only after the transaction has begun: the destructor ends whatever this transactor
    // is running at that time.
    explicit OpenTransactionScope(GameServices::Transactor& transactor) : _transactor(&transactor) {}
    OpenTransactionScope(const OpenTransactionScope&) = delete;
    OpenTransactionScope& operator=(const OpenTransactionScope&) = delete;
    ~OpenTransactionScope() {
        if (_transactor && _transactor->IsRunning()) {
            MissionRunner::Logger.Error("Mission completion failed; ending its transaction.");
            _transactor->End();
        }
    }
    // The pointer is cleared before End is called, so the destructor does nothing afterwards, even
    // if End throws.
    void End() {
        if (auto* t = std::exchange(_transactor, nullptr)) t->End();
    }

private:
    GameServices::Transactor* _transactor;
};

// A popup that is merely hidden counts as closed here, so its components may still be readable
// afterwards; WaitUntilDestroyed goes on waiting through a hide.
Engine::Task<void> WaitUntilGone(Engine::GameObject* popup) {
    Engine::Ref<Engine::GameObject> ref(popup);
    std::function<bool()> closed = [ref] { return !ref || !ref->activeInHierarchy(); };
    co_await Engine::WaitUntil(closed);
}

Engine::Task<void> WaitUntilDestroyed(Engine::GameObject* popup) {
    Engine::Ref<Engine::GameObject> ref(popup);
    std::function<bool()> destroyed = [ref] { return !ref; };
    co_await Engine::WaitUntil(destroyed);
}

// A story the player skipped has ended like one played to its end.
Engine::Task<void> PlayStoryAsync(Engine::Task<void> story) {
    // Only cancellation is absorbed. Any other exception goes on to the calling flow and unwinds
    // its scopes.
    try {
        co_await story;
    } catch (const Engine::OperationCanceledException&) {
    }
}

template <class T>
std::shared_ptr<T> TryGet(const std::shared_ptr<Engine::DiContainer>& container) {
    return container ? container->TryResolve<T>() : nullptr;
}

}  // namespace

MissionRunner::MissionRunner(Engine::InjectContext& context) : _container(context.Container().weak_from_this()) {}

std::shared_ptr<Engine::DiContainer> MissionRunner::Container() const { return _container.lock(); }

void MissionRunner::RunAcceptMissionAsync(GameBase::MissionKey missionKey) { AcceptMissionAsync(missionKey).Forget(); }

void MissionRunner::RunCompleteMissionAsync(GameBase::MissionKey missionKey) { CompleteMissionAsync(missionKey).Forget(); }

Engine::Task<void> MissionRunner::AcceptMissionAsync(GameBase::MissionKey missionKey) {
    // Keeps the runner alive across the waits, since the caller may have dropped the task with
    // Forget.
    auto self = shared_from_this();
    auto container = Container();
    auto system = TryGet<Framework::SystemContainer>(container);
    auto longtake = TryGet<IMissionLongtakeFlag>(container);
    auto quests = container->Resolve<GameServices::QuestProvider>();
    auto transactor = container->Resolve<GameServices::Transactor>();
    auto bus = TryGet<GameServices::GameEventBus>(container);

    std::optional<Framework::InterruptionLockScope> interruption;
    if (system && system->InterruptionLock) interruption.emplace(system->InterruptionLock->Lock());
    // The scope stores a raw pointer; longtake is declared earlier and is therefore destroyed
    // later, so the flag still exists when the hold is released.
    MissionLongtakeScope longtakeScope(longtake.get());

    bool accepted = false;
    {
        // Busy covers the asking only and ends with this block, before the transaction, the event
        // and the shop start.
        BusyScope busy(_isRunning);
        const GameData::MissionInfo& row = quests->GetMissionInfo(missionKey);
        if (row.HasAcceptScenarioId())
            accepted = co_await Internal_AskAcceptMissionWithScenarioAsync(missionKey);
        else
            accepted = co_await Internal_AskAcceptMissionWithoutScenarioAsync(missionKey);
    }
    if (!accepted) co_return;

    // No start transaction has been made until here, so a refusal needs no undoing. A failed start
    // returns before the event, so listeners hear only of missions that did start.
    if (!transactor->ExecuteMissionStart(missionKey)) {
        Logger.Error("Transaction failed.");
        co_return;
    }
    if (bus) GameServices::GameEventBus::Raise(bus->OnMissionStarted, missionKey);
    if (!missionKey.IsFirst()) {
        if (auto shop = TryGet<GameServices::IInteriorShopStarter>(container)) {
            auto starting = shop->StartAsync(missionKey.Requester);
            co_await starting;
        }
    }
}

// Answers true on each path that returns: the story stands in for the question. An exception that
// passes through leaves no answer, and the mission is then not started.
Engine::Task<bool> MissionRunner::Internal_AskAcceptMissionWithScenarioAsync(GameBase::MissionKey missionKey) {
    auto container = Container();
    auto system = TryGet<Framework::SystemContainer>(container);
    auto quests = container->Resolve<GameServices::QuestProvider>();
    // No tap reaches anything while the sequence runs; the mask comes back on every path.
    auto tapMask = system && system->GlobalTapGestureMask ? system->GlobalTapGestureMask->Narrow(Core::LayerMask::None)
                                                          : Framework::GlobalTapGestureMask::Scope{};

    const GameData::MissionInfo& row = quests->GetMissionInfo(missionKey);
    if (auto player = TryGet<ScenarioPlayer::IScenarioPlayer>(container)) {
        auto story = ScenarioPlayer::ScenarioPlayerUtils::PlayMissionAcceptAsync(*player, row);
        co_await PlayStoryAsync(std::move(story));
    } else {
        Logger.Warning("No story player: the accept story is skipped.");
    }
    co_await Engine::Delay(0.3);

    if (missionKey.IsFirst()) {
        // The lock is taken before returning, and the tap mask is dropped on return, so there is
        // no open moment between them. The detached task shares ownership of the lock and does not
        // capture the runner, so it can outlast this flow.
        if (system && system->InputLock) {
            // Input stays blocked for a moment, then the finger guide to the first level
            // is asked for.
            auto inputLock = std::make_shared<Framework::InputLock::LockScope>(system->InputLock->Lock());
            auto messageBus = system->MessageBus;
            auto release = [inputLock, messageBus]() -> Engine::Task<void> {
                co_await Engine::Delay(0.5);
                inputLock->Dispose();
                if (messageBus) messageBus->Send(FingerGuideTopic);
            };
            Engine::Tasks::Run(std::move(release)).Forget();
        }
        co_return true;
    }

    if (auto opener = TryGet<GameUtils::MissionInfoPopupOpener>(container)) {
        auto opening = opener->OpenAsync(row.Key(), false);
        Engine::GameObject* popup = co_await opening;
        if (popup) co_await WaitUntilGone(popup);
    }
    tapMask.Dispose();
    // After an accept story the popup only informs: however it is closed, the mission
    // is taken.
    co_return true;
}

// Here the popup is the question itself: the mission is taken only if its action was taken, and
// closing it otherwise, or failing to open it, counts as no.
Engine::Task<bool> MissionRunner::Internal_AskAcceptMissionWithoutScenarioAsync(GameBase::MissionKey missionKey) {
    auto container = Container();
    auto opener = TryGet<GameUtils::MissionInfoPopupOpener>(container);
    if (!opener) {
        Logger.Error("No mission information popup: the mission is not taken.");
        co_return false;
    }
    auto opening = opener->OpenAsync(missionKey, false);
    Engine::GameObject* popup = co_await opening;
    if (!popup) co_return false;
    Engine::Ref<MissionPopup::MissionInfoPopup> info(popup->GetComponentInChildren<MissionPopup::MissionInfoPopup>(true));
    co_await WaitUntilGone(popup);
    co_return info && info->ActionTaken();
}

Engine::Task<void> MissionRunner::CompleteMissionAsync(GameBase::MissionKey missionKey) {
    if (_isRunning) {
        Logger.Error("이미 미션완료가 진행 중입니다.");
        co_return;
    }
    auto self = shared_from_this();
    BusyScope busy(_isRunning);
    auto container = Container();
    auto system = TryGet<Framework::SystemContainer>(container);
    auto quests = container->Resolve<GameServices::QuestProvider>();
    auto transactor = container->Resolve<GameServices::Transactor>();
    auto userData = container->Resolve<GameModels::UserData>();
    auto bus = TryGet<GameServices::GameEventBus>(container);
    auto earnEffect = TryGet<GameServices::MoneyEarnEffect>(container);

    // Worked out before the transaction begins because BeginMissionComplete takes the keys; the
    // same rows later fill the level-up popup in the same order.
    const auto unlocked = CollectAndSortUnlockedInteriors(GameData::Tables::Instance(), missionKey);
    auto keys = std::make_shared<std::vector<GameBase::InteriorKey>>();
    for (const auto* row : unlocked) keys->push_back(row->Key());
    if (!transactor->BeginMissionComplete(missionKey, keys)) {
        Logger.Error("Transaction failed: " + missionKey.ToString());
        co_return;
    }
    // From here each way out ends the transaction: normally through End below, otherwise through
    // the destructor. After a failed begin this point is not reached, so a transaction that
    // belongs to another flow is left alone.
    OpenTransactionScope transaction(*transactor);

    std::optional<Framework::InterruptionLockScope> interruption;
    if (system && system->InterruptionLock) interruption.emplace(system->InterruptionLock->Lock());
    auto longtake = TryGet<IMissionLongtakeFlag>(container);  // kept alive by this frame for its hold
    MissionLongtakeScope longtakeScope(longtake.get());
    std::optional<Achievement::AchievementToastLockScope> toasts;
    if (auto toastLock = TryGet<Achievement::AchievementToastLock>(container)) toasts.emplace(toastLock->Lock());
    // No tap reaches anything while the sequence runs; the mask comes back on every path.
    auto tapMask = system && system->GlobalTapGestureMask ? system->GlobalTapGestureMask->Narrow(Core::LayerMask::None)
                                                          : Framework::GlobalTapGestureMask::Scope{};
    // Pencil updates stay paused past the end of the transaction, until the flying effect has been
    // started; an early exit lifts the pause through the optional's destructor.
    std::optional<GameBase::PencilUpdatePauseScope> pencilPause;
    if (earnEffect) pencilPause.emplace(earnEffect->PausePencilUpdate());

    const GameData::MissionInfo& row = quests->GetMissionInfo(missionKey);
    if (!row.CompleteScenarioId.empty()) {
        if (auto player = TryGet<ScenarioPlayer::IScenarioPlayer>(container)) {
            auto story = ScenarioPlayer::ScenarioPlayerUtils::PlayMissionCompleteAsync(*player, row);
            co_await PlayStoryAsync(std::move(story));
        } else {
            Logger.Warning("No story player: the completion story is skipped.");
        }
        co_await Engine::Delay(0.3);
    }

    // The level the completion brings, read while the transaction is still open.
    const auto newLevel = static_cast<GameBase::TowerLevel>(static_cast<int>(userData->TowerLevel()) + 1);
    // At level 4 this logs 5, and the same value goes to the popup. Logging comes first, so it
    // does not depend on a popup being registered.
    GameServicesScene::MissionEventLogger(userData).LogLevelUp(static_cast<int>(newLevel));

    auto popupOpener = system ? system->PopupOpener : TryGet<Framework::PopupOpener>(container);
    if (popupOpener && Engine::Addressables::IsRegistered(LevelUpPopupAddress)) {
        auto opening = popupOpener->OpenAsync(LevelUpPopupAddress);
        Engine::GameObject* popup = co_await opening;
        if (popup) {
            if (auto* contents = popup->GetComponentInChildren<ITowerLevelUpContents>(true))
                contents->LoadContents(newLevel, missionKey, unlocked);
            // Hiding the popup is not enough: the flow waits for its destruction, with the
            // transaction still open.
            co_await WaitUntilDestroyed(popup);
        }
    } else {
        Logger.Warning("No level-up popup: the completion goes on without it.");
    }

    // The reward is read from the commands of the open transaction, so this comes before End; it
    // starts at 0 for a completion without a pencil command.
    GameBase::Pencil reward{0};
    GameServices::TransactorCommandGetter::TryGetCommand_PencilPlus(*transactor, reward);
    transaction.End();
    // Released before the event is raised, so that a listener which completes another mission at
    // once does not run into the check at the top.
    busy.Release();
    if (bus) GameServices::GameEventBus::Raise(bus->OnMissionCompleted, missionKey);

    // Asked after End, so that the answer counts this mission as completed. The quest type is read
    // only when the resolve succeeded.
    GameBase::QuestKey quest;
    const GameData::MissionInfo* next = nullptr;
    const bool newCatAvailable = quests->TryResolveQuestKey(quest, next) && quest.QuestType == GameBase::QuestType::NewCat;
    if (earnEffect) {
        // The pencils fly from the requesting cat to the HUD.
        Engine::Vector2 hudPosition{540, 960};
        auto tower = TryGet<WorldObjects::TowerActor>(container);
        if (tower && tower->HasBox(missionKey.Requester))
            if (auto* cat = (*tower)[missionKey.Requester].GetCatActor()) {
                if (Core::CameraRegistry::World() && Core::CameraRegistry::HUD()) {
                    const Engine::Vector3 onHud = Core::CameraRegistry::WorldToHUD(cat->Position());
                    hudPosition = {onHud.x, onHud.y};
                } else if (Engine::Camera* world = Core::CameraRegistry::World()) {
                    // Without a HUD camera the HUD is an overlay canvas: its space is the screen's pixels.
                    const Engine::Vector3 v = world->WorldToViewportPoint({cat->Position().x, cat->Position().y, 0});
                    // The viewport runs from 0 to 1, so (0.5, 0.25) on a 1080 by 1920 screen
                    // becomes (540, 480).
                    hudPosition = {v.x * static_cast<float>(Engine::Screen::width()), v.y * static_cast<float>(Engine::Screen::height())};
                }
            }
        earnEffect->PlayAsync(reward, hudPosition, newCatAvailable ? 0.0f : 0.2f).Forget();
    }
    pencilPause.reset();
    // Awaited rather than forgotten: the tap mask, the toast lock and the other holds of this
    // frame last until the camera walk is over.
    if (newCatAvailable) co_await PlayNewCatAvailableLongtakeAsync(1.3f);
}

Engine::Task<void> MissionRunner::PlayNewCatAvailableLongtakeAsync(float delayBeforeCameraWalk) {
    auto self = shared_from_this();
    auto container = Container();
    if (auto* bgm = Framework::BgmPlayer::Inst()) bgm->DOImposeDucking(0.7f, 0.3f);
    co_await Engine::Delay(delayBeforeCameraWalk);

    auto ownership = TryGet<Framework::CameraOwnership>(container);
    auto tower = TryGet<WorldObjects::TowerActor>(container);
    std::optional<Framework::CameraUpdateLock::Scope> cameraHold;
    // Held to the end of the function, so that other camera updates do not pull against the walk
    // or the shake that follows.
    if (ownership) cameraHold.emplace(ownership->UpdateLock().Lock());
    Engine::GameObject* box = tower ? tower->MoveInBox() : nullptr;
    Engine::Camera* camera = ownership ? ownership->Camera() : nullptr;
    if (box && camera) {
        // The camera stays where this walk leaves it.
        auto walk = Engine::DOMoveY(*camera->transform(), box->transform()->position().y, 0.4f);
        co_await Engine::AwaitCompletion(walk);
    }
    co_await Engine::Delay(0.2);
    if (box)
        if (auto* actor = box->GetComponent<WorldObjects::MoveInBoxActor>()) actor->ShakeBoxAndLock();
    co_await Engine::Delay(0.6);
    Framework::SfxPlayer::SafePlay(NewCatSoundAddress);
    co_await Engine::Delay(1.5);
    if (auto* bgm = Framework::BgmPlayer::Inst()) bgm->DOLiftDucking(1.2f);
    Framework::Noticer::Show(GameData::Texts::Get(Localization::TowerLevelUpPopup::NewCatAvailable), 0);
    ++_newCatAnnouncements;
}

// Returns pointers into the tables, which must outlive the result. Cats come in reverse unlock
// order: for an order of A, B, C, the rows of C come first. The list is empty if nothing unlocks
// exactly at this mission.
std::vector<const GameData::InteriorInfo*> MissionRunner::CollectAndSortUnlockedInteriors(const GameData::TableContainer& tables,
                                                                                         GameBase::MissionKey missionKey) {
    const auto canonical = missionKey.ToCanonicalKey();
    std::vector<const GameData::InteriorInfo*> result;
    const auto& order = GameBase::CatTypeUtils::AllInUnlockOrder;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const GameBase::CatType cat = *it;
        std::vector<const GameData::InteriorInfo*> group;
        for (const auto& row : tables.Interior[cat])
            if (row.IsUnlockAtExactMission(canonical)) group.push_back(&row);
        if (group.empty()) continue;
        const GameBase::InteriorBitField required = tables.MissionRequirement.AllRequiredInteriorsByCat(cat);
        // Required interiors go ahead of the rest, then lower SortingOrder first: required 5,
        // optional 1 and required 2 come out as 2, 5, 1. Rows equal in both have no fixed order,
        // as std::sort is not stable.
        std::sort(group.begin(), group.end(), [&](const GameData::InteriorInfo* a, const GameData::InteriorInfo* b) {
            const bool ra = required[a->Index()];
            const bool rb = required[b->Index()];
            if (ra != rb) return ra;
            return a->SortingOrder < b->SortingOrder;
        });
        result.insert(result.end(), group.begin(), group.end());
    }
    return result;
}

}  // namespace GameFeature::MissionFlow
