/*
 * Works out which stage the entrance is in and whether its condition is met, and turns that into a
 * mark and a bubble position. The stage manager caches each condition in a flag, rechecks it when
 * a matching command arrives, and stops listening once it holds. The new mark takes the manager's
 * single OnCanAdvance slot and keeps its real value apart from the published one, so hiding it
 * loses nothing. It reads the manager's flags when built, because conditions already met during
 * the manager's construction raise no callback. The bubble manager has no link to either and acts
 * when its caller tells it to.
 */
#include "GameFeature.Otherland/OtherlandEntranceStageManager.h"

#include "Core/Exceptions.h"
#include "Framework/Command.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/TapHandler.h"
#include "GameBase/Config.h"
#include "GameBase/ConfigConstants.h"
#include "GameFeature.Otherland/OtherlandUtils.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "GameServices/Transactor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace GameFeature::Otherland {

using GameBase::OtherlandEntranceStage;
using Framework::CommandType;

namespace {

std::shared_ptr<Framework::TransactionNotifier> NotifierOf(Engine::InjectContext& context) {
    return context.Resolve<Framework::TransactionNotifier>();
}

}  // namespace

// ---- stage manager ----

OtherlandEntranceStageManager::OtherlandEntranceStageManager(std::shared_ptr<GameModels::UserData> userData,
                                                             std::shared_ptr<GameModels::UserPref> userPref,
                                                             std::shared_ptr<GameServices::Transactor> transactor,
                                                             std::shared_ptr<Framework::TransactionNotifier> notifier)
    : _userData(std::move(userData)), _userPref(std::move(userPref)), _transactor(std::move(transactor)), _notifier(std::move(notifier)) {
    Construct();
}

OtherlandEntranceStageManager::OtherlandEntranceStageManager(Engine::InjectContext& context)
    : OtherlandEntranceStageManager(context.Resolve<GameModels::UserData>(), context.Resolve<GameModels::UserPref>(),
                                    context.Resolve<GameServices::Transactor>(), NotifierOf(context)) {}

// The notifier is shared and can outlive this object, so the handlers registered under this are
// removed here.
OtherlandEntranceStageManager::~OtherlandEntranceStageManager() { StopListening(); }

void OtherlandEntranceStageManager::Construct() {
    // The record's flag outranks the preference. Nothing follows Open, so both advance flags stay
    // false and no listener is added.
    if (_userData->FlagList->IsOn(GameBase::FlagKey::OtherlandOpen)) {
        _stage = OtherlandEntranceStage::Open;
        return;
    }
    // The preference is carried over by number, so the stored stage and the GameBase stage need
    // the same numbering, 0 to 2.
    const auto stored = static_cast<int>(_userPref->OtherlandEntranceStage.Value());
    // A stored value outside the three stages (a damaged store) starts from the beginning.
    _stage = stored >= 0 && stored <= 2 ? static_cast<OtherlandEntranceStage>(stored) : OtherlandEntranceStage::Hiding;
    switch (_stage) {
        case OtherlandEntranceStage::Hiding:
            _canAdvanceHiding = ComputeHiding();
            // Listening starts only for a condition still unmet; one already met is picked up
            // through the flag.
            if (!_canAdvanceHiding) ListenForMissionComplete();
            break;
        case OtherlandEntranceStage::Obstructing:
            _canAdvanceObstructing = ComputeObstructing();
            if (!_canAdvanceObstructing) ListenForCatAdd();
            break;
        case OtherlandEntranceStage::Open:
            // Stored as open while the record's flag is clear: an opening that was
            // refused. Let the player open it again.
            _stage = OtherlandEntranceStage::Obstructing;
            _canAdvanceObstructing = ComputeObstructing();
            if (!_canAdvanceObstructing) ListenForCatAdd();
            break;
    }
}

bool OtherlandEntranceStageManager::ComputeHiding() const {
    return _userData->MissionResult->IsCompleted(GameBase::Config::OtherlandEntrance_Huddle_MissionKeyToComplete);
}

// At least the configured count, so a player who already has more cats qualifies too.
bool OtherlandEntranceStageManager::ComputeObstructing() const {
    return _userData->CatRepo->Count() >= GameBase::ConfigConstants::OtherlandEntrance_Huddle_CatCount;
}

void OtherlandEntranceStageManager::ListenForMissionComplete() {
    // The flag keeps this to one subscription. Without a notifier the result computed earlier
    // simply stands.
    if (_listensMission || !_notifier) return;
    _listensMission = true;
    // The handler captures this raw; the weak token expires with the manager, so a late call
    // returns before touching any member.
    std::weak_ptr<int> life = _life;
    _notifier->SubscribeCommand(this, CommandType::MissionComplete, Framework::TransactionNotifier::CommandChain::Plain([this, life] {
        if (life.expired()) return;
        // The handler is given no detail of the command, so each completed mission causes a
        // recheck, and listening goes on until the required one is done.
        _canAdvanceHiding = ComputeHiding();
        if (!_canAdvanceHiding) return;
        _listensMission = false;
        _notifier->UnsubscribeCommand(this, CommandType::MissionComplete);
        if (OnCanAdvance) OnCanAdvance(OtherlandEntranceStage::Hiding);
    }));
}

// Same pattern as for missions. If the count needed were six, adding a fifth cat would just
// recheck and keep listening, and the sixth would set the flag, unsubscribe and raise
// OnCanAdvance.
void OtherlandEntranceStageManager::ListenForCatAdd() {
    if (_listensCat || !_notifier) return;
    _listensCat = true;
    std::weak_ptr<int> life = _life;
    _notifier->SubscribeCommand(this, CommandType::CatAdd, Framework::TransactionNotifier::CommandChain::Plain([this, life] {
        if (life.expired()) return;
        _canAdvanceObstructing = ComputeObstructing();
        if (!_canAdvanceObstructing) return;
        _listensCat = false;
        _notifier->UnsubscribeCommand(this, CommandType::CatAdd);
        if (OnCanAdvance) OnCanAdvance(OtherlandEntranceStage::Obstructing);
    }));
}

void OtherlandEntranceStageManager::StopListening() {
    if (!_notifier) return;
    if (_listensMission) _notifier->UnsubscribeCommand(this, CommandType::MissionComplete);
    if (_listensCat) _notifier->UnsubscribeCommand(this, CommandType::CatAdd);
    // With the flags cleared, a second call unsubscribes nothing, and listening could start
    // afresh.
    _listensMission = _listensCat = false;
}

bool OtherlandEntranceStageManager::CanAdvance(OtherlandEntranceStage stage) const {
    switch (stage) {
        case OtherlandEntranceStage::Hiding: return _canAdvanceHiding;
        case OtherlandEntranceStage::Obstructing: return _canAdvanceObstructing;
        case OtherlandEntranceStage::Open: return false;
    }
    // Reached only by a number cast to the enum that matches no stage.
    throw Core::ArgumentOutOfRangeException("stage", static_cast<int>(stage));
}

// Does not check the condition itself; the caller asks CanAdvance first.
void OtherlandEntranceStageManager::TransactEntranceStageToObstructing() {
    _userPref->OtherlandEntranceStage.SetValue(GameModels::OtherlandEntranceStage::Obstructing);
    _stage = OtherlandEntranceStage::Obstructing;
    _canAdvanceHiding = false;
    // The mission listener normally ended itself when its condition was met; this covers a stage
    // change made before that.
    if (_listensMission) {
        _listensMission = false;
        _notifier->UnsubscribeCommand(this, CommandType::MissionComplete);
    }
    // Cats added during Hiding were not listened for, so the count is taken now. If it already
    // suffices, OnCanAdvance is raised inside this call; the advance flow has suppressed the mark
    // by then, so it is recorded but not shown.
    _canAdvanceObstructing = ComputeObstructing();
    if (!_canAdvanceObstructing) ListenForCatAdd();
    else if (OnCanAdvance) OnCanAdvance(OtherlandEntranceStage::Obstructing);
}

bool OtherlandEntranceStageManager::TransactEntranceStageToOpen() {
    // The flag first: the preference says Open only once the record does.
    if (!GameServices::TransactorUtils::ExecuteOtherlandEntranceOpen(*_transactor)) {
        Logger.Warning("입구를 여는 거래가 거절되었습니다.");
        // Stage, preference and advance flag are all untouched at this point, which is what lets a
        // later tap try again.
        return false;
    }
    // If the run ended between the transaction and this write, Construct would still find Open
    // through the record's flag.
    _userPref->OtherlandEntranceStage.SetValue(GameModels::OtherlandEntranceStage::Open);
    _stage = OtherlandEntranceStage::Open;
    _canAdvanceObstructing = false;
    return true;
}

// ---- new mark ----

OtherlandEntranceNewMark::OtherlandEntranceNewMark(std::shared_ptr<GameModels::UserData> userData,
                                                   std::shared_ptr<OtherlandEntranceStageManager> stageManager,
                                                   std::shared_ptr<Framework::TransactionNotifier> notifier)
    : _userData(std::move(userData)), _stageManager(std::move(stageManager)), _notifier(std::move(notifier)) {
    Construct();
}

OtherlandEntranceNewMark::OtherlandEntranceNewMark(Engine::InjectContext& context)
    : OtherlandEntranceNewMark(context.Resolve<GameModels::UserData>(), context.Resolve<OtherlandEntranceStageManager>(),
                               NotifierOf(context)) {}

// Both callbacks point at this mark, while the notifier and the stage manager are shared and may
// live on.
OtherlandEntranceNewMark::~OtherlandEntranceNewMark() {
    if (_notifier) _notifier->UnsubscribeTransaction(this, Framework::TransactionType::CatRelationshipToMax);
    if (_stageManager) _stageManager->OnCanAdvance = nullptr;
}

void OtherlandEntranceNewMark::Construct() {
    // The mark starts on for either reason: a stage ready to advance, or progress to be made on a
    // totem mission.
    const bool initial = _stageManager->CanAdvanceAny() || OtherlandUtils::CanMakeProgressOnTotemMission(*_userData);
    _realValue = initial;
    _value.SetValue(initial);
    std::weak_ptr<int> life = _life;
    // A manager that starts Open never raises OnCanAdvance, so the slot is left empty.
    if (_stageManager->Stage() != GameBase::OtherlandEntranceStage::Open)
        _stageManager->OnCanAdvance = [this, life](GameBase::OtherlandEntranceStage) {
            if (!life.expired()) Set();
        };
    if (_notifier)
        _notifier->SubscribeTransaction(this, Framework::TransactionType::CatRelationshipToMax,
                                        Framework::TransactionNotifier::TransactionChain::Plain([this, life] {
                                            if (life.expired()) return;
                                            // The stage is read when the transaction arrives, so
                                            // this one subscription serves from the start but has
                                            // no effect until the entrance is open.
                                            if (_stageManager->Stage() == GameBase::OtherlandEntranceStage::Open) Set();
                                        }));
}

// Under suppression the real value turns true while the published one stays false; Unsuppress then
// shows it.
void OtherlandEntranceNewMark::Set() {
    _realValue = true;
    _value.SetValue(!_suppress);
}

// Needs no look at the suppression, since the published value is false either way.
void OtherlandEntranceNewMark::Unset() {
    _realValue = false;
    _value.SetValue(false);
}

// Recomputes from the current stage instead of trusting earlier Set and Unset calls, and still
// respects the suppression.
void OtherlandEntranceNewMark::Reset() {
    _realValue = _stageManager->CanAdvance(_stageManager->Stage()) || OtherlandUtils::CanMakeProgressOnTotemMission(*_userData);
    _value.SetValue(_realValue && !_suppress);
}

// Leaves the real value alone. Suppression is a plain switch, not a count: one Unsuppress ends it
// however often this was called.
void OtherlandEntranceNewMark::Suppress() {
    _suppress = true;
    _value.SetValue(false);
}

void OtherlandEntranceNewMark::Unsuppress() {
    _suppress = false;
    _value.SetValue(_realValue);
}

// ---- bubble ----

OtherlandEntranceBubbleManager::OtherlandEntranceBubbleManager(Engine::Transform* bubbleContainer) {
    // Without a container, showing and hiding do nothing; with an empty one, the container is
    // still switched but there is no bubble to place or tap.
    if (!bubbleContainer) return;
    _bubbleContainer = bubbleContainer->gameObject();
    if (bubbleContainer->childCount() == 0) return;
    _bubble = bubbleContainer->GetChild(0)->gameObject();
    if (auto* tap = _bubble->GetComponentInChildren<Framework::TapHandler>(true))
        tap->OnTap.AddListener([this](Engine::GameObject*) {
            // OnTap is looked up at each tap, so the controller can assign it after construction
            // and clear it again.
            if (OnTap) OnTap(_bubble.get());
        });
}

// The offset is chosen before the container check, so a bad stage throws even when there is
// nothing to show.
void OtherlandEntranceBubbleManager::ShowBubble(OtherlandEntranceStage stage) {
    Engine::Vector3 at;
    switch (stage) {
        case OtherlandEntranceStage::Hiding: at = {0, 60, 0}; break;
        case OtherlandEntranceStage::Obstructing: at = {0, 0, 0}; break;
        // After the division by 100 below this becomes (-0.06, -0.35); the 60 for Hiding becomes
        // 0.6.
        case OtherlandEntranceStage::Open: at = {-6, -35, 0}; break;
        default: throw Core::ArgumentOutOfRangeException("stage", static_cast<int>(stage));
    }
    if (!_bubbleContainer) return;
    _bubbleContainer->SetActive(true);
    // The offsets are in the bubble's reference pixels; the container is in world units.
    if (_bubble) _bubble->transform()->SetLocalPosition({at.x / 100.0f, at.y / 100.0f, 0});
}

// Switches off the container, not the bubble, so the bubble keeps its last position until the next
// ShowBubble.
void OtherlandEntranceBubbleManager::HideBubble() {
    if (_bubbleContainer) _bubbleContainer->SetActive(false);
}

// Reads the same container switch that ShowBubble and HideBubble set; a missing container counts
// as hidden.
bool OtherlandEntranceBubbleManager::IsShown() const { return _bubbleContainer && _bubbleContainer->activeSelf(); }

}  // namespace GameFeature::Otherland
