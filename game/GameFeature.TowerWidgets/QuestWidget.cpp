/*
 * Keeps the HUD's quest cell in step with the quest the provider resolves. Awake registers the
 * cell and connects the flag, the commands and the bus; Start draws the first quest, and later
 * commands call Refresh again. The resolved key is the shared state: Refresh writes it, and both
 * the click handler and the message check on enable choose their action by its type. OnDestroy
 * undoes what Awake connected.
 */
#include "GameFeature.TowerWidgets/QuestWidget.h"

#include "Core/Exceptions.h"
#include "Framework/TransactionNotifier.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/GameFlagContainer.h"
#include "GameData/MissionTable.h"
#include "GameFeature.TowerWidgets/HudRules.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/QuestProvider.h"
#include "GameServices/SessionStore.h"
#include "GameUIBase/QuestCell.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"

namespace GameFeature::TowerWidgets {

using GameBase::QuestType;

void QuestWidget::Inject(Engine::InjectContext& context) {
    _userData = context.Resolve<GameModels::UserData>();
    _questProvider = context.Resolve<GameServices::QuestProvider>();
    _transactionNotifier = context.Resolve<Framework::SystemContainer>()->TransactionNotifier;
    _gameEventBus = context.Resolve<GameServices::GameEventBus>();
    _sessionStore = context.TryResolve<GameServices::SessionStore>();
    if (auto flags = context.TryResolve<GameBase::GameFlagContainer>()) _questWidgetDeactivateFlag = flags->QuestWidgetDeactivateFlag;
    _popupOpener = context.TryResolve<Framework::PopupOpener>();
    _missionInfoPopupOpener = context.TryResolve<GameUtils::MissionInfoPopupOpener>();
    _gameObjectRegistry = context.TryResolve<Framework::GameObjectRegistry>();
}

QuestWidget::~QuestWidget() = default;

void QuestWidget::Awake() {
    if (_cell) _cell->OnClickActionButton.AddListener([this] { HandleOnClickCell(); });
    // The cell is found by id by the delivery's mission flag, which flies to it and counts
    // the piece there. Registered for the HUD's whole life (a HUD built again takes the id
    // over), so a cell hidden for a while is still found.
    if (_gameObjectRegistry && _cell) {
        _gameObjectRegistry->Unregister(Framework::GameObjectIds::QuestCell);
        _gameObjectRegistry->Register(Framework::GameObjectIds::QuestCell, _cell->gameObject());
    }
    if (_questWidgetDeactivateFlag) {
        _questWidgetDeactivateFlag->ConnectGameObject(gameObject());
        // Remembers that the flag knows this object, so OnDestroy disconnects only after a
        // connect.
        _connected = true;
    }
    if (_transactionNotifier) {
        _commandSubscriber = std::make_shared<Framework::CommandSubscriber>(*_transactionNotifier, this, Framework::SubscriptionLife::Of(*this));
        // After each of these commands the quest is resolved again. Passing false tells the
        // mission display that this is not the first draw.
        for (Framework::CommandType type :
             {Framework::CommandType::MissionStart, Framework::CommandType::MissionComplete, Framework::CommandType::CatAdd})
            _commandSubscriber->Subscribe(type, Framework::TransactionNotifier::CommandChain::Plain([this] { Refresh(false); }));
    }
    if (_gameEventBus) _onQuestChecked = BusHook::Add<>(_gameEventBus->OnQuestChecked, [this] { HideMessageBubble(); });
}

void QuestWidget::Start() { Refresh(true); }

void QuestWidget::Refresh(bool init) {
    if (!_questProvider || !_cell) return;
    GameBase::QuestKey key;
    const GameData::MissionInfo* info = nullptr;
    // With no quest the key is cleared as well as the cell hidden. If the same quest comes back
    // later, it then differs from the empty key and is drawn and shown again.
    if (!_questProvider->TryResolveQuestKey(key, info)) {
        _questKey.reset();
        _cell->gameObject()->SetActive(false);
        return;
    }
    // An unchanged quest stops here, so a command that leaves it as it was neither redraws the
    // cell nor resets the start count stored below.
    if (_questKey && *_questKey == key) return;
    _questKey = key;
    _cell->gameObject()->SetActive(true);
    switch (key.QuestType) {
        case QuestType::NewCat:
            _cell->ShowNewCat();
            // The count at the moment the quest appears is the baseline for
            // ShouldPopMessageAfterEnable, which compares later counts with it.
            _lastNonogramStartCountForNewCat = _sessionStore ? _sessionStore->NonogramGameStartCount : 0;
            break;
        case QuestType::Mission:
            _cell->ShowMission(key.GetMissionKey().Requester, _questProvider->SummarizeInProgressMissionProgress(), init);
            break;
        case QuestType::MissionAccept:
            _cell->ShowMissionAccept();
            break;
        default:
            throw Core::ArgumentOutOfRangeException("questType");
    }
}

void QuestWidget::OnEnable() {
    // The widget is hidden through its canvas group while the object stays active, so its
    // subscriptions and the registered cell are kept. The rule is read again at each enable;
    // Refresh does not touch the group.
    if (_canvasGroup && _userData) {
        const bool hidden = HudRules::IsQuestWidgetHidden(*_userData);
        _canvasGroup->SetAlpha(hidden ? 0.0f : 1.0f);
        _canvasGroup->SetInteractable(!hidden);
        _canvasGroup->SetBlocksRaycasts(!hidden);
    }
    if (_cell && ShouldPopMessageAfterEnable()) _cell->PopMessage();
}

// Decides whether the bubble pops on enable, and may move the stored start count, so calling it
// twice can give two answers. Before the first Refresh there is no key and the answer is no.
bool QuestWidget::ShouldPopMessageAfterEnable() {
    if (!_questKey) return false;
    switch (_questKey->QuestType) {
        case QuestType::Mission:
            return false;
        case QuestType::MissionAccept:
            return true;
        case QuestType::NewCat: {
            GameBase::CatType cat{};
            GameBase::TowerLevel level{};
            std::optional<GameBase::Gold> price;
            // With no next cat or no price for it, there is nothing to compare with the wallet,
            // and the message pops.
            if (!_questProvider || !_questProvider->TryGetNextCatToUnlock(cat, level, price) || !price) return true;
            if (_userData->Wallet->Affordable(*price)) return true;
            const std::int32_t count = _sessionStore ? _sessionStore->NonogramGameStartCount : 0;
            // For a cat the player cannot afford, the message pops only after the number of
            // started puzzle games has changed. With 3 stored, an enable at 3 stays quiet, one at
            // 4 pops and stores 4, and the next at 4 is quiet again. Without a session store the
            // count is 0 each time, so it stays quiet.
            if (count == _lastNonogramStartCountForNewCat) return false;
            _lastNonogramStartCountForNewCat = count;
            return true;
        }
    }
    return false;
}

// Acts on the key Refresh stored last, not on a newly resolved one. New cats and missions open a
// popup without waiting for it, while accepting a mission is raised on the bus with the mission's
// key. A missing service makes the tap do nothing.
void QuestWidget::HandleOnClickCell() {
    if (!_questKey) return;
    switch (_questKey->QuestType) {
        case QuestType::NewCat:
            if (_popupOpener) _popupOpener->OpenAsync(NewCatPopupAddress).Forget();
            break;
        case QuestType::Mission:
            if (_missionInfoPopupOpener) _missionInfoPopupOpener->OpenAsync(_questKey->GetMissionKey(), false).Forget();
            break;
        case QuestType::MissionAccept:
            if (_gameEventBus) GameServices::GameEventBus::Raise(_gameEventBus->RequestRunMissionAccept, _questKey->GetMissionKey());
            break;
    }
}

void QuestWidget::PopMessage() {
    if (_cell) _cell->PopMessage();
}

void QuestWidget::HideMessageBubble() {
    if (_cell) _cell->HideMessageBubble();
}

void QuestWidget::SetMessagePopBlock(bool blocked) {
    if (!_cell) return;
    // Blocking also takes down a bubble that is already showing. Unblocking only passes the flag
    // on and pops no message here.
    if (blocked) _cell->HideMessageBubble();
    _cell->SetMessagePopBlock(blocked);
}

void QuestWidget::OnDestroy() {
    Engine::GameObject* registered = nullptr;
    // The id is released only while it still points to this cell. If a newer HUD has taken it
    // over, unregistering here would remove that HUD's cell.
    if (_gameObjectRegistry && _cell && _gameObjectRegistry->TryResolve(Framework::GameObjectIds::QuestCell, registered) &&
        registered == _cell->gameObject())
        _gameObjectRegistry->Unregister(Framework::GameObjectIds::QuestCell);
    if (_connected && _questWidgetDeactivateFlag) _questWidgetDeactivateFlag->DisconnectGameObject(gameObject());
    _connected = false;
    if (_commandSubscriber) _commandSubscriber->Unsubscribe();
    _commandSubscriber.reset();
    // The bus delegate still holds the handler, which captures this widget, so the hook must be
    // switched off before the widget goes.
    _onQuestChecked.Dispose();
}

}  // namespace GameFeature::TowerWidgets
