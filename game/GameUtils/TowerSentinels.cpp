/*
 * Keeps scene objects in step with the player's progress. NewCatAffordableSentinel is a small
 * state machine: Decide picks mission, gold or no mode, each mode subscribes to the commands that
 * can end or change it, and OnReceived moves on, with SetObjects switching the registered objects.
 * The badge components read the badge registry and set a target's visibility, the category linker
 * also on bus events. The rest resolves an interior's owned state, registers the tower actor and
 * decides whether to guide the player to the interior shop.
 */
#include "GameUtils/TowerSentinels.h"

#include <algorithm>

#include "Core/Exceptions.h"
#include "Framework/NotiBadgeEventBus.h"
#include "Framework/NotiBadgeLinker.h"
#include "Framework/TransactionNotifier.h"
#include "GameBase/MissionKey.h"
#include "GameData/InteriorTable.h"
#include "GameModels/BoxInteriorInven.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/NotiBadgeRegistry.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/QuestProvider.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameUtils {

using Framework::CommandType;

// ---- the new-cat-affordable sentinel ----

NewCatAffordableSentinel::NewCatAffordableSentinel(std::shared_ptr<GameServices::QuestProvider> questProvider,
                                                   std::shared_ptr<GameModels::Wallet> wallet,
                                                   std::shared_ptr<Framework::TransactionNotifier> transactionNotifier)
    : _questProvider(std::move(questProvider)), _wallet(std::move(wallet)), _transactionNotifier(std::move(transactionNotifier)) {
    // Picks the first mode and subscribes at once, so the members it reads must be initialised by
    // now.
    Decide();
}

NewCatAffordableSentinel::~NewCatAffordableSentinel() {
    // Walks over a copy, because Unsubscribe erases from _subscribed and would invalidate the
    // iteration.
    for (CommandType type : std::vector<CommandType>(_subscribed)) Unsubscribe(type);
}

void NewCatAffordableSentinel::Subscribe(CommandType type) {
    // A type already in the list is skipped, so the switch methods can ask again without receiving
    // a command twice.
    if (!_transactionNotifier || std::find(_subscribed.begin(), _subscribed.end(), type) != _subscribed.end()) return;
    _transactionNotifier->SubscribeCommand(*this, type);
    _subscribed.push_back(type);
}

void NewCatAffordableSentinel::Unsubscribe(CommandType type) {
    auto it = std::find(_subscribed.begin(), _subscribed.end(), type);
    if (it == _subscribed.end()) return;
    _subscribed.erase(it);
    if (_transactionNotifier) _transactionNotifier->UnsubscribeCommand(*this, type);
}

void NewCatAffordableSentinel::Decide() {
    const GameData::MissionInfo* info = nullptr;
    bool pending = false;
    // A current mission goes before any cat offer. The pending flag is not looked at, so pending
    // and running missions count alike here.
    if (_questProvider && _questProvider->TryGetCurrentMissionInfo(info, pending)) {
        SwitchToMission();
        return;
    }
    GameBase::CatType cat{};
    GameBase::TowerLevel level{};
    std::optional<GameBase::Gold> price;
    if (_questProvider && _questProvider->TryGetNextCatToUnlock(cat, level, price)) {
        SwitchToGold(price);
        return;
    }
    // This mode subscribes to no command, so no later transaction leads out of it.
    _mode = Mode::None;
    _price.reset();
    SetObjects(false);
}

void NewCatAffordableSentinel::SwitchToMission() {
    _mode = Mode::Mission;
    Subscribe(CommandType::MissionComplete);
    SetObjects(false);
}

// An offer without a price counts as affordable and waits only for CatAdd. With a price the gold
// commands are watched too, and a missing wallet means not affordable.
void NewCatAffordableSentinel::SwitchToGold(std::optional<GameBase::Gold> price) {
    _price = price;
    _mode = Mode::Gold;
    Subscribe(CommandType::CatAdd);
    bool affordable = true;
    if (_price) {
        affordable = _wallet && _wallet->Affordable(*_price);
        Subscribe(CommandType::GoldPlus);
        Subscribe(CommandType::GoldMinus);
    }
    SetObjects(affordable);
}

void NewCatAffordableSentinel::SetObjects(bool affordable, bool force) {
    // An unchanged state returns early unless forced, so frequent gold commands do not reactivate
    // the same objects.
    if (!force && affordable == _isAffordable) return;
    _isAffordable = affordable;
    // References to destroyed objects are dropped first, which lets the loop below dereference the
    // remaining ones without a test.
    std::erase_if(_registeredObjects, [](const Engine::Ref<Engine::GameObject>& o) { return !o; });
    for (auto& object : _registeredObjects) object->SetActive(affordable);
}

void NewCatAffordableSentinel::OnReceived(const Framework::Command& command) {
    if (_mode == Mode::Gold) {
        if (command.Type == CommandType::CatAdd) {
            // The old offer's subscriptions go before Decide runs, since Decide may replace or
            // clear _price, and _price tells here whether the gold commands were subscribed.
            Unsubscribe(CommandType::CatAdd);
            if (_price) {
                Unsubscribe(CommandType::GoldPlus);
                Unsubscribe(CommandType::GoldMinus);
            }
            Decide();
        } else if (command.Type == CommandType::GoldPlus || command.Type == CommandType::GoldMinus) {
            // The amount in the command is not used; the wallet is asked again whether it covers
            // the price.
            if (_price) SetObjects(_wallet && _wallet->Affordable(*_price));
        }
        return;
    }
    if (_mode == Mode::Mission && command.Type == CommandType::MissionComplete) {
        const GameData::MissionInfo* info = nullptr;
        bool pending = false;
        // Another mission has followed, so the mode and its MissionComplete subscription stay as
        // they are.
        if (_questProvider && _questProvider->TryGetCurrentMissionInfo(info, pending)) return;
        Unsubscribe(CommandType::MissionComplete);
        GameBase::CatType cat{};
        GameBase::TowerLevel level{};
        std::optional<GameBase::Gold> price;
        if (_questProvider && _questProvider->TryGetNextCatToUnlock(cat, level, price)) {
            SwitchToGold(price);
        } else {
            // _price can stay as it is: it is read only in Gold mode, and SwitchToGold sets it on
            // entry.
            _mode = Mode::None;
            SetObjects(false);
        }
    }
}

void NewCatAffordableSentinel::RegisterGameObject(Engine::GameObject* object) {
    if (!object) return;
    _registeredObjects.emplace_back(object);
    // SetObjects acts only on a change, so a newcomer has to be given the present state here.
    // Outside Gold mode that is off.
    object->SetActive(_mode == Mode::Gold && _isAffordable);
}

void NewCatAffordableSentinel::UnregisterGameObject(Engine::GameObject* object) {
    if (!object) return;
    auto it = std::find_if(_registeredObjects.begin(), _registeredObjects.end(),
                           [object](const Engine::Ref<Engine::GameObject>& o) { return o.get() == object; });
    if (it != _registeredObjects.end()) _registeredObjects.erase(it);
    // The object is switched off even if it was not in the list.
    object->SetActive(false);
}

void NewCatAffordableSwitcher::Inject(Engine::InjectContext& context) {
    _sentinel = context.TryResolve<NewCatAffordableSentinel>();
}

void NewCatAffordableSwitcher::OnEnable() {
    if (!_sentinel || !_target) return;
    _sentinel->RegisterGameObject(_target);
    // Remembers the object that was really registered, so OnDisable unregisters that one even if
    // _target has been changed in between.
    _registered = _target;
}

void NewCatAffordableSwitcher::OnDisable() {
    if (_sentinel && _registered) _sentinel->UnregisterGameObject(_registered.get());
    _registered.reset();
}

// ---- badge components ----

void NotiBadgeCategoryLinker::Inject(Engine::InjectContext& context) {
    Construct(context.TryResolve<GameModels::UserData>(), context.TryResolve<Framework::NotiBadgeEventBus>());
}

void NotiBadgeCategoryLinker::Construct(std::shared_ptr<GameModels::UserData> userData,
                                        std::shared_ptr<Framework::NotiBadgeEventBus> bus) {
    _userData = std::move(userData);
    _bus = std::move(bus);
}

// Switching from one category to another must unsubscribe first, because Unsubscribe reads
// _category to find the old subscription. On a disabled component only the category is stored, and
// OnEnable subscribes later.
void NotiBadgeCategoryLinker::Activate(GameModels::NotiBadgeCategory category) {
    if (_activated) {
        Unsubscribe();
        _category = GameModels::NotiBadgeCategory::NewShard;
    }
    _activated = true;
    _category = category;
    if (isActiveAndEnabled()) Subscribe();
}

void NotiBadgeCategoryLinker::Deactivate() {
    // Must come before the category is reset, for the same reason as in Activate. The target keeps
    // the visibility it had.
    Unsubscribe();
    _activated = false;
    _category = GameModels::NotiBadgeCategory::NewShard;
}

void NotiBadgeCategoryLinker::Subscribe() {
    if (_subscribing) Unsubscribe();
    if (_bus) {
        const Engine::Ref<NotiBadgeCategoryLinker> self(this);
        // The byte that comes with the event is ignored; Apply reads the whole category from the
        // registry again.
        _bus->Subscribe(this, _category, [self](std::uint8_t) {
            if (auto* linker = self.get()) linker->Apply();
        });
        _subscribing = true;
    }
    // Runs even without a bus, so the target shows the current state at once and not only after
    // the next event.
    Apply();
}

void NotiBadgeCategoryLinker::Unsubscribe() {
    // Disabling and then destroying the component calls this twice; the flag turns the second call
    // into nothing.
    if (!_subscribing) return;
    _subscribing = false;
    if (_bus) _bus->Unsubscribe(this, _category);
}

void NotiBadgeCategoryLinker::Apply() {
    if (!_target) return;
    // Missing user data or a missing registry counts as unmarked, so the target is hidden.
    const bool on = _userData && _userData->NotiBadgeRegistry && _userData->NotiBadgeRegistry->IsCategoryMarked(_category);
    _target->SetActive(on);
}

void NotiBadgeCategoryLinker::OnEnable() {
    if (_activated) Subscribe();
}

void NotiBadgeCategoryLinker::OnDisable() { Unsubscribe(); }

void NotiBadgeCategoryLinker::OnDestroy() { Unsubscribe(); }

void NotiBadgeSwitcher_NonogramThemeDone::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
}

// The badge shows if the normal or the hard theme category is marked. There is no subscription, so
// a mark that changes while this is enabled appears at the next OnEnable.
void NotiBadgeSwitcher_NonogramThemeDone::OnEnable() {
    if (!_badge) return;
    const auto* registry = _userData ? _userData->NotiBadgeRegistry.get() : nullptr;
    _badge->SetActive(registry && (registry->IsCategoryMarked(GameModels::NotiBadgeCategory::NonogramNormalThemeDone) ||
                                   registry->IsCategoryMarked(GameModels::NotiBadgeCategory::NonogramHardThemeDone)));
}

void NotiBadgeSwitcher_CatTreasure::LoadContents(GameBase::CatType cat) {
    if (!_linker) return;
    // The cat's enum value becomes the number of the badge within NewShard, so value 7 gives badge
    // 7. It is narrowed to one byte, and values above 255 would wrap onto other cats' badges.
    _linker->Activate({GameModels::NotiBadgeId(GameModels::NotiBadgeCategory::NewShard, static_cast<std::uint8_t>(cat))});
}

// ---- owned state of an interior ----

InteriorOwnStateResolver::InteriorOwnStateResolver(const GameData::BoxInteriorTable& interiorTable,
                                                   const GameModels::BoxInteriorInven& interiorInven,
                                                   GameBase::InteriorBitField forceUnlockedInteriors,
                                                   const GameModels::MissionResultRepo& missionResultRepo)
    : _interiorTable(&interiorTable),
      _interiorInven(&interiorInven),
      _forceUnlockedInteriors(forceUnlockedInteriors),
      _missionResultRepo(&missionResultRepo) {}

// Ownership is tested first, so an owned interior is Owned even if its mission is not completed.
// The table, inventory and mission results are held by pointer: they must outlive the resolver,
// and answers follow their current contents.
InteriorOwnState InteriorOwnStateResolver::Resolve(GameBase::InteriorIndex index) const {
    if (_interiorInven->Owns(index)) return InteriorOwnState::Owned;
    if (_forceUnlockedInteriors[index]) return InteriorOwnState::Unlocked;
    GameBase::MissionKey mission;
    // An interior that names no mission has nothing to wait for and is Unlocked.
    if (!(*_interiorTable)[index].TryGetMissionKeyToCompleteForUnlock(mission)) return InteriorOwnState::Unlocked;
    return _missionResultRepo->IsCompleted(mission) ? InteriorOwnState::Unlocked : InteriorOwnState::Locked;
}

// ---- scene object registry ----

void TowerSceneObjectRegistry::Register(TowerSceneObjectType type, Engine::GameObject* target) {
    // TowerActor is the one type accepted; another type throws and leaves the registry unchanged.
    // Registering again replaces the earlier target.
    if (type != TowerSceneObjectType::TowerActor) throw Core::ArgumentOutOfRangeException("type", static_cast<int>(type));
    TowerActor = target;
}

void TowerSceneObjectRegisterBehaviour::Inject(Engine::InjectContext& context) {
    if (!_registry) _registry = context.TryResolve<TowerSceneObjectRegistry>();
    // Inject and Awake may come in either order. RegisterAll does its work once a registry is
    // present and the component is awake, and _registered keeps the bindings from being registered
    // twice.
    if (_awake) RegisterAll();
}

void TowerSceneObjectRegisterBehaviour::Awake() {
    _awake = true;
    RegisterAll();
}

void TowerSceneObjectRegisterBehaviour::RegisterAll() {
    if (!_registry || _registered) return;
    _registered = true;
    for (const Binding& binding : _bindings) _registry->Register(binding.ObjectType, binding.Target);
}

// ---- interior shop guide ----

void ActionBehaviour_IfShouldGuideInteriorShop::Inject(Engine::InjectContext& context) {
    _userData = context.TryResolve<GameModels::UserData>();
}

// True while the first mission is in progress, the first normal-mode level is completed and the
// Normal cat is in the record but does not own interior 0. Missing data or a missing cat gives
// false, so the guide stays away when in doubt.
bool ActionBehaviour_IfShouldGuideInteriorShop::ShouldShowInteriorGuide(const GameModels::UserData& u) {
    if (!u.MissionProgress || !u.NonogramNormalModeResultRepo || !u.CatRepo) return false;
    if (!u.MissionProgress->IsInProgress(GameBase::MissionKey::First)) return false;
    if (!u.NonogramNormalModeResultRepo->IsCompleted(GameBase::Nonogram::NonogramLevelIndex::First)) return false;
    const GameModels::CatModel* normal = nullptr;
    if (!u.CatRepo->TryGet(GameBase::CatType::Normal, normal)) return false;
    return !normal->InteriorInven.Owns(static_cast<GameBase::InteriorIndex>(0));
}

void ActionBehaviour_IfShouldGuideInteriorShop::Execute() {
    if (_userData && _callback && ShouldShowInteriorGuide(*_userData)) _callback();
}

}  // namespace GameUtils
