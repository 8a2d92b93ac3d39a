/*
 * Shows the new tower level with the interiors it unlocks, and closes on confirmation.
 * LoadContents restarts the timeline, fills the cells hidden and starts a coroutine that reveals
 * them one by one before unlocking the confirm button. The timeline plays the entrance and pauses
 * at its "Hold" signal; Submit resumes it at "Exit" and asks for the popup to close, and
 * DoExitAsync waits out the fade before destroying the object. CreatePrefab wires the references
 * these steps rely on, and Register makes the prefab available under its address.
 */
#include "GameFeature.TowerLevelUpPopup/TowerLevelUpPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "GameData/InteriorTable.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameUIBase/InfoFills.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "TimelineUtils/ExtensionMethods.h"
#include "TimelineUtils/TimelineMarkers.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::TowerLevelUpPopup {

using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = ::Localization::TowerLevelUpPopup;

namespace {

// Timeline moments in seconds, which must stay in this order: the hold comes after the entrance is
// complete and before the fade begins. The fade divides by EndAt - ExitAt, so those two must
// differ.
constexpr double EnterSeconds = 0.4;
constexpr double HoldAt = 0.45;
constexpr double ExitAt = 0.5;
constexpr double EndAt = 0.65;
constexpr float CellSize = 200;
constexpr float CellGap = 20;

// Drives the panel's look from the director's time: it pops in over the entrance and
// fades out after the "Exit" label.
class LevelUpPanelMotion final : public Engine::Component {
public:
    Engine::PlayableDirector* _director = nullptr;
    Engine::CanvasGroup* _group = nullptr;
    Engine::Transform* _panel = nullptr;

protected:
    void LateUpdate() override {
        if (!_director || !_group || !_panel) return;
        const double t = _director->time();
        float shown = 1;
        if (t < EnterSeconds) shown = static_cast<float>(t / EnterSeconds);
        else if (t >= ExitAt) shown = static_cast<float>(std::max(0.0, 1 - (t - ExitAt) / (EndAt - ExitAt)));
        // Eases out, fast at first and slow near full. At t = 0.2 `shown` is 0.5, so `eased` is
        // 0.75 and the scale below is 0.9625. The fade runs back through the same values.
        const float eased = 1 - (1 - shown) * (1 - shown);
        _group->SetAlpha(eased);
        const float scale = 0.85f + 0.15f * eased;
        _panel->SetLocalScale({scale, scale, 1});
        // Asks for another frame only while the director plays. During the hold the pose does not
        // change, so no frames are requested for it.
        if (_director->IsActive() && _director->state() == Engine::PlayState::Playing) Engine::FrameLoop::Main().RequestFrame();
    }
};

std::shared_ptr<Engine::TimelineAsset> LevelUpTimeline() {
    auto timeline = std::make_shared<Engine::TimelineAsset>("TowerLevelUp");
    // The signal text must equal the reaction name in CreatePrefab, or the timeline would run past
    // the hold. The "Exit" label below is likewise the string Submit jumps to.
    timeline->CreateMarker<Engine::SignalEmitter>(HoldAt, "Hold")->signal = "Hold";
    timeline->CreateMarker<TimelineUtils::LabelMarker>(ExitAt, "Exit");
    // The last marker sits at 0.5, so the length is set explicitly to leave room for the fade up
    // to 0.65.
    timeline->SetFixedDuration(EndAt);
    return timeline;
}

// One interior: its thumbnail on the owner cat's wall colour, with a tooltip (name,
// flavour text and price) under "@Tooltip".
Engine::Prefab CellPrefab() {
    return Engine::Prefab::UI("InteriorCell", [](Engine::GameObject& root) {
        root.rectTransform()->SetSizeDelta({CellSize, CellSize});
        auto* wall = UiKit::Panel(&root, Palette::Cream(), 40);
        auto* scheme = root.AddComponent<GameUIBase::CatColorSchemeFill>();
        // Cream is only the starting colour: the linked wall takes the owner's colour when
        // LoadContents hands the scheme to this fill.
        scheme->ColorLinks.push_back({GameData::CatColorKey::InteriorWall, wall});
        auto* thumbGo = UiKit::Box("Thumbnail", root.transform(), {0.5f, 0.5f}, {0, 0}, {CellSize - 36, CellSize - 36});
        auto* thumbImage = UiKit::Panel(thumbGo, Palette::Hex(0xFFFFFF), 0);
        // Lets a tap pass through to the cell's root, which gets its button in LoadContents.
        thumbImage->SetRaycastTarget(false);
        root.AddComponent<GameUIBase::InteriorThumbnailFill2>()->_image = thumbImage;

        // LoadContents finds the tooltip by this name among the cell's direct children, so it must
        // not be nested deeper or renamed on one side only.
        auto* tooltip = UiKit::Box(TowerLevelUpPopup::TooltipName, root.transform(), {0.5f, 1}, {0, 80}, {420, 170});
        UiKit::Panel(tooltip, Palette::Dark(), 30)->SetRaycastTarget(false);
        auto* info = tooltip->AddComponent<GameUIBase::InteriorInfoFill>();
        info->_name = UiKit::Label(tooltip->transform(), "", 36, Palette::Cream(), {16, 8});
        info->_name->rectTransform()->SetAnchoredPosition({0, 44});
        info->_name->SetFontStyle(Engine::FontStyle::Bold);
        info->_flavorText = UiKit::Label(tooltip->transform(), "", 28, Palette::Cream(), {16, 8});
        info->_flavorText->SetWrap(true);
        info->_flavorText->rectTransform()->SetAnchoredPosition({0, -10});
        info->_priceText = UiKit::Label(tooltip->transform(), "", 28, Palette::Gold(), {16, 8});
        info->_priceText->rectTransform()->SetAnchoredPosition({0, -56});
        tooltip->SetActive(false);
    });
}

// Places the slots of a container in rows of `columns`, centred.
void LayOut(Engine::Transform* container, int count, int columns) {
    // Rounds up: 5 cells in 3 columns make (5 + 2) / 3 = 2 rows. A count of 0 gives no rows and
    // the loop does not run; `columns` must be above 0.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto* slot = container->GetChild(i)->gameObject()->rectTransform();
        const int row = i / columns;
        // The last row may be shorter and is centred by its own length. With 5 cells in 3 columns,
        // row 1 holds 2, so cells 3 and 4 get x = -110 and 110, while row 0 has -220, 0 and 220.
        const int inRow = std::min(columns, count - row * columns);
        const float x = (static_cast<float>(i % columns) - (inRow - 1) / 2.0f) * (CellSize + CellGap);
        // Rows go downwards from the top: two rows sit at y = 110 and -110.
        const float y = ((rows - 1) / 2.0f - static_cast<float>(row)) * (CellSize + CellGap);
        slot->SetAnchoredPosition({x, y});
    }
}

}  // namespace

void TowerLevelUpPopup::LoadContents(GameBase::TowerLevel towerLevel, GameBase::MissionKey,
                                     const std::vector<const GameData::InteriorInfo*>& unlockedInteriors) {
    // Cleared so that a popup loaded again can be confirmed again.
    _confirmed = false;
    if (_director) {
        _director->SetTime(0);
        _director->Play();
    }
    if (_levelText) _levelText->SetText(GameBase::TowerLevelUtils::ToStringFast(towerLevel));

    // Both containers are emptied, not just the one about to be used: the reveal picks the
    // four-cell container whenever it has children, so leftovers there would win over new cells in
    // the other.
    for (Engine::Transform* container : {_cellContainer4, _cellContainer6}) {
        if (!container) continue;
        // Runs backwards because each removal shortens the child list. Removal has to be
        // immediate, as the layout further down counts the children in this same call.
        for (int i = container->childCount() - 1; i >= 0; --i) Engine::DestroyImmediate(container->GetChild(i)->gameObject());
    }
    // Exactly four interiors form a 2 by 2 block; any other number goes to the container laid out
    // in threes.
    Engine::Transform* parent = unlockedInteriors.size() == 4 ? _cellContainer4 : _cellContainer6;
    const auto& colours = GameData::Tables::CatColorScheme();
    for (const GameData::InteriorInfo* info : unlockedInteriors) {
        // The slot holds the position and stays active, while the cell inside it is switched on
        // later. A slot whose cell could not be created remains as a gap.
        auto* slot = Engine::GameObject::CreateUI("Slot", parent);
        slot->rectTransform()->SetSizeDelta({CellSize, CellSize});
        Engine::GameObject* cell = _cellPrefab ? Engine::Instantiate(*_cellPrefab, slot->transform()) : nullptr;
        if (!cell) continue;
        if (auto* thumb = cell->GetComponent<GameUIBase::InteriorThumbnailFill2>()) thumb->LoadContents(info->Key());
        if (auto* scheme = cell->GetComponent<GameUIBase::CatColorSchemeFill>()) scheme->LoadContents(colours[info->Owner()]);
        Engine::GameObject* tooltip = nullptr;
        for (int i = 0; i < cell->transform()->childCount(); ++i)
            if (cell->transform()->GetChild(i)->gameObject()->GetName() == TooltipName) tooltip = cell->transform()->GetChild(i)->gameObject();
        if (tooltip)
            if (auto* fill = tooltip->GetComponent<GameUIBase::InteriorInfoFill>()) fill->LoadContents(*info);
        auto* button = cell->AddComponent<Engine::Button>();
        // The listener checks this reference on each tap. If the cell has no tooltip, a tap gives
        // only the haptic pulse.
        Engine::Ref<Engine::GameObject> tooltipRef(tooltip);
        button->onClick.AddListener([tooltipRef] {
            Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
            if (tooltipRef) tooltipRef->SetActive(true);
        });
        // Hidden until ActivateCellOneByOneAsync reaches its slot.
        cell->SetActive(false);
    }
    // Done after the loop because centring needs the final number of slots.
    if (parent) LayOut(parent, parent->childCount(), parent == _cellContainer4 ? 2 : 3);
    ActivateCellOneByOneAsync().Forget();
}

Engine::Task<void> TowerLevelUpPopup::ActivateCellOneByOneAsync() {
    Engine::Ref<TowerLevelUpPopup> self(this);
    // Submit refuses while the button is locked, so the popup cannot be confirmed before the
    // reveal has finished.
    if (_confirmButton) _confirmButton->SetInteractable(false);
    co_await Engine::Delay(_interiorUnlockDelay);
    // The popup may be destroyed during a wait, so `self` is tested after each one before members
    // are touched.
    if (!self) co_return;
    // Finds the container LoadContents filled by looking for children, since the choice is not
    // stored.
    Engine::Transform* parent = _cellContainer4 && _cellContainer4->childCount() > 0 ? _cellContainer4 : _cellContainer6;
    const int count = parent ? parent->childCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (!self) co_return;
        Engine::Transform* slot = parent->GetChild(i);
        if (slot->childCount() > 0) slot->GetChild(0)->gameObject()->SetActive(true);
        // Also waits after the last cell, so the button unlocks one interval after it: with 4
        // slots, the initial delay plus four intervals. An empty slot takes its turn too.
        co_await Engine::Delay(_interiorUnlockInterval);
    }
    if (!self) co_return;
    if (_confirmButton) _confirmButton->SetInteractable(true);
}

void TowerLevelUpPopup::Submit(Engine::GameObject*) {
    // The flag stops a second confirmation during the exit, when the button may still be
    // interactable.
    if (_confirmed || !_confirmButton || !_confirmButton->interactable()) return;
    _confirmed = true;
    // Leaves the hold by jumping straight to the start of the fade.
    if (_director) TimelineUtils::ExtensionMethods::JumpToLabelAndResume(*_director, "Exit");
    Framework::PopupExitUtils::ExitNearestPopup(gameObject());
}

Engine::Task<void> TowerLevelUpPopup::DoExitAsync() {
    Engine::Ref<TowerLevelUpPopup> self(this);
    // Switched off before the wait, so the shared background is let go as the panel fades, not
    // after it.
    if (_sharedPopupBgActiveScopeBehaviour) _sharedPopupBgActiveScopeBehaviour->SetEnabled(false);
    // Matches the fade's length, EndAt - ExitAt = 0.15. Change them together, or the panel is cut
    // off early or lingers unseen.
    co_await Engine::Delay(0.15);
    if (self) Engine::Destroy(gameObject());
}

Engine::Prefab TowerLevelUpPopup::CreatePrefab(std::weak_ptr<Framework::SystemContainer> weakSystem) {
    return Engine::Prefab::UI(Address, [weakSystem](Engine::GameObject& root) {
        UiKit::Stretch(&root);
        auto* popup = root.AddComponent<TowerLevelUpPopup>();
        // One cell template per popup, instantiated once for each interior.
        popup->_cellPrefab = std::make_shared<Engine::Prefab>(CellPrefab());

        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {940, 1240});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), GameData::Texts::Get(Keys::Title), 46, Palette::Cream(), {60, 26});
        title->rectTransform()->SetAnchoredPosition({0, 12});
        title->SetFontStyle(Engine::FontStyle::Bold);

        auto* badge = UiKit::Box("LevelBadge", panel->transform(), {0.5f, 1}, {0, -330}, {300, 300});
        UiKit::Panel(badge, Palette::Gold(), 150)->SetRaycastTarget(false);
        auto* icon = UiKit::Box("Icon", badge->transform(), {0.5f, 0.5f}, {0, 40}, {130, 130});
        UiKit::Icon(icon, "icon_tower")->SetRaycastTarget(false);
        popup->_levelText = UiKit::Label(badge->transform(), "", 96, Palette::Dark(), {10, 10});
        popup->_levelText->rectTransform()->SetAnchoredPosition({0, -70});
        popup->_levelText->SetFontStyle(Engine::FontStyle::Bold);

        auto* reward = UiKit::Box("RewardLabel", panel->transform(), {0.5f, 1}, {0, -515}, {800, 80});
        UiKit::Label(reward->transform(), GameData::Texts::Get(Keys::Reward_NewInterior), 40, Palette::Outline(), {0, 0});

        auto* cells = UiKit::Box("Cells", panel->transform(), {0.5f, 0.5f}, {0, -175}, {800, 460});
        // Both containers occupy the same area, which works because only one is filled per load.
        popup->_cellContainer4 = UiKit::Box("CellContainer4", cells->transform(), {0.5f, 0.5f}, {0, 0}, {800, 500})->transform();
        popup->_cellContainer6 = UiKit::Box("CellContainer6", cells->transform(), {0.5f, 0.5f}, {0, 0}, {800, 500})->transform();

        auto* confirm = UiKit::MakeButton("ConfirmButton", panel->transform(), {0.5f, 0}, {0, 130}, {560, 150}, Palette::Sage(), "OK");
        confirm->gameObject()->AddComponent<Framework::SubmitButton>();
        auto* back = confirm->gameObject()->AddComponent<Framework::SubmitOnBackKey>();
        back->_interactableProvider = confirm;
        popup->_confirmButton = confirm;

        auto* director = root.AddComponent<Engine::PlayableDirector>();
        director->SetPlayableAsset(LevelUpTimeline());
        director->SetExtrapolationMode(Engine::DirectorWrapMode::None);
        auto* receiver = root.AddComponent<Engine::SignalReceiver>();
        Engine::Ref<Engine::PlayableDirector> directorRef(director);
        // Pausing keeps the director's time at the hold, with the panel fully shown, until Submit
        // resumes it.
        receiver->AddReaction("Hold", [directorRef] {
            if (directorRef) directorRef->Pause();
        });
        popup->_director = director;
        auto* motion = root.AddComponent<LevelUpPanelMotion>();
        motion->_director = director;
        // The group sits on the root and fades everything in the popup, while the scale applies to
        // the panel alone.
        motion->_group = root.AddComponent<Engine::CanvasGroup>();
        motion->_panel = panel->transform();

        auto* bg = root.AddComponent<Framework::SharedPopupBgActiveScopeBehaviour>();
        // Locked only when the prefab is built; if the system is gone by then, the pointer is
        // null.
        bg->_system = weakSystem.lock();
        popup->_sharedPopupBgActiveScopeBehaviour = bg;
        auto* sfx = root.AddComponent<Framework::PopupSfxPlayBehaviour>();
        sfx->_open = "Sfx_PopupOpen";
        sfx->_close = "Sfx_PopupClose";
        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = false;  // the shared background dims
        config->CloseOnBackKey = false;       // the back key submits through the confirm button
    });
}

void TowerLevelUpPopup::Register(std::shared_ptr<Framework::SystemContainer> system) {
    std::weak_ptr<Framework::SystemContainer> weak = system;
    // Drops an earlier entry first, so registering again replaces the builder and the system it
    // refers to.
    Engine::Addressables::Unregister(Address);
    // The builder holds the system weakly, so the registration does not keep it alive. The prefab,
    // including its localized texts, is made when the builder runs, not here.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [weak] { return std::make_shared<Engine::Prefab>(CreatePrefab(weak)); });
}

}  // namespace GameFeature::TowerLevelUpPopup
