/*
 * Builds the achievement popup in code: a titled panel with the total count, a scrolling list, and
 * a factory that makes the cards. Registration stores builders under asset names, and the objects
 * are put together when those builders run. The finished parts are handed to the popup, card and
 * effect components through their public fields, so a part added to one of them must also be wired
 * here. The framework system is captured weakly, while one theme table is shared by the cards of a
 * popup.
 */
#include "GameFeature.Achievement/AchievementTemplates.h"

#include "CoreScene/ListView.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Texts.h"
#include "GameFeature.Achievement/AchievementCardThemeTable.h"
#include "GameFeature.Achievement/AchievementPopup.h"
#include "GameFeature.Achievement/AchievementStampEffect.h"
#include "GameFeature.Achievement/AchievementToast.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::Achievement {

namespace {

using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::AchievementPopup;

// Puts an empty label in a box of its own, so the anchor and size belong to the box and the label
// sits at its centre offset of zero. The caller fills in the text. Raycasts are off so that the
// text does not take clicks or drags meant for what lies behind it.
Engine::Text* BoxText(Engine::Transform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                      float fontSize, Engine::Color color) {
    auto* box = UiKit::Box(name, parent, anchor, position, size);
    auto* text = UiKit::Label(box->transform(), "", fontSize, color, {0, 0});
    text->SetRaycastTarget(false);
    return text;
}

// Creates the parts for every state of a card at once: cells, stamps, progress line, claim button,
// rewards, ribbon and locked layer. Several of them share the same place, so the card component
// has to choose which ones are visible. The input lock may be null when the system was already
// gone.
AchievementCard* MakeCard(Engine::RectTransform* parent, const std::shared_ptr<const AchievementCardThemeTable>& themes,
                          const std::shared_ptr<Framework::InputLock>& inputLock) {
    auto* go = UiKit::Box("AchievementCard", parent, {0.5f, 1}, {0, 0}, {900, AchievementCard::Height - 20});
    auto* card = go->AddComponent<AchievementCard>();
    card->_cardThemeTable = themes;
    card->_inputLock = inputLock;
    card->_cardImage = UiKit::Panel(go, Palette::Cream(), 40);
    Engine::Transform* t = go->transform();
    card->_titleText = BoxText(t, "Title", {0.5f, 1}, {-80, -45}, {700, 60}, 40, Palette::Dark());
    card->_titleText->SetFontStyle(Engine::FontStyle::Bold);
    card->_titleText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    card->_conditionDescText = BoxText(t, "Condition", {0.5f, 1}, {-80, -100}, {700, 50}, 32, Palette::Outline());
    card->_conditionDescText->SetAlignment(Engine::TextAnchor::MiddleLeft);

    auto* cells = UiKit::Box("Cells", t, {0.5f, 0.5f}, {0, 5}, {880, 200});
    // One cell for each of the five stages. The cells, their icons and the stamps are appended in
    // the same order, so index i means the same stage in all three lists. The panel's 52 is half
    // the cell's 104, which makes it round.
    for (int i = 0; i < 5; ++i) {
        auto* cell = UiKit::Box("Cell", cells->transform(), {0.5f, 0.5f}, AchievementCard::CellPosition(true, i), {104, 104});
        auto* cellImage = UiKit::Panel(cell, Palette::Hex(0xF6C3C8), 52);
        cellImage->SetRaycastTarget(false);
        card->_cells.emplace_back(cellImage);
        auto* icon = UiKit::Box("Icon", cell->transform(), {0.5f, 0.5f}, {0, 0}, {64, 64});
        auto* iconImage = UiKit::Icon(icon, "icon_star_full");
        iconImage->SetColor(Palette::Hex(0xFFFFFF, 0.55f));
        iconImage->SetRaycastTarget(false);
        card->_cellIcons.emplace_back(iconImage);
    }
    // A second loop, so the stamps follow all the cells in sibling order. A stamp is 118 wide and
    // its cell 104, so it reaches 7 units past the cell on each side. It uses the same
    // CellPosition call as the cell and must keep doing so to stay centred on it.
    for (int i = 0; i < 5; ++i) {
        auto* stamp = UiKit::Box("Stamp", cells->transform(), {0.5f, 0.5f}, AchievementCard::CellPosition(true, i), {118, 118});
        auto* image = UiKit::Icon(stamp, "stamp");
        image->SetRaycastTarget(false);
        card->_stamps.emplace_back(image);
        stamp->SetActive(false);
    }
    // The root and the stamp are 118 square like the card's own stamps, so at scale 1 the effect
    // covers the stamp it stands for. The ring is 150 square and goes from scale 0.8 to 1.9, which
    // is 120 to 285 units. Its alpha of 0.6 here does not last, because Play overwrites it. The
    // group lets one fade cover both images and keeps the effect from blocking input.
    card->_stampEffectTemplate = Engine::Prefab::UI("AchievementStampEffect", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({118, 118});
        auto* fx = root.AddComponent<AchievementStampEffect>();
        fx->_group = root.AddComponent<Engine::CanvasGroup>();
        fx->_group->SetBlocksRaycasts(false);
        auto* ring = UiKit::Box("Ring", root.transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
        fx->_ring = UiKit::Panel(ring, Palette::Hex(0xE25B6A, 0.6f), 75);
        fx->_ring->SetRaycastTarget(false);
        auto* stamp = UiKit::Box("Stamp", root.transform(), {0.5f, 0.5f}, {0, 0}, {118, 118});
        fx->_stamp = UiKit::Icon(stamp, "stamp");
        fx->_stamp->SetRaycastTarget(false);
    });
    // The arrow under the current stage's cell points up at it.
    auto* arrow = UiKit::Box("Arrow", cells->transform(), {0.5f, 0.5f}, {0, AchievementCard::CellY - 68}, {40, 26});
    arrow->rectTransform()->SetLocalEulerAngles({0, 0, 180});
    card->_progressCellArrow = UiKit::Icon(arrow, "progress_arrow");

    // The progress line at the bottom: a bar with the value, or the claim button.
    auto* slot = UiKit::Box("ProgressSlot", t, {0.5f, 0}, {-90, 55}, {600, 54});
    // The ongoing and completed containers fill this slot at the same size, so they are
    // alternatives for one place. The bar is 588 by 42 inside 600 by 54, which leaves a rim of 6
    // units on each side.
    card->_progressSlotImage = UiKit::Panel(slot, Palette::Hex(0xFFFFFF, 0.8f), 27);
    auto* ongoing = UiKit::Box("OnGoing", slot->transform(), {0.5f, 0.5f}, {0, 0}, {600, 54});
    card->_progressOnGoingContainer = ongoing;
    auto* bar = UiKit::Box("Bar", ongoing->transform(), {0.5f, 0.5f}, {0, 0}, {588, 42});
    card->_progressBar = UiKit::Panel(bar, Palette::Rose(), 21);
    card->_progressText = BoxText(ongoing->transform(), "Value", {0.5f, 0.5f}, {0, 0}, {560, 50}, 32, Palette::Dark());
    auto* completed = UiKit::Box("Completed", slot->transform(), {0.5f, 0.5f}, {0, 0}, {600, 54});
    card->_progressCompletedContainer = completed;
    auto* done = BoxText(completed->transform(), "Label", {0.5f, 0.5f}, {0, 0}, {560, 50}, 32, Palette::Dark());
    done->SetText(GameData::Texts::Get(Keys::Complete_ProgressBar));

    Engine::Text* claimLabel = nullptr;
    auto* claim = UiKit::MakeButton("ClaimButton", t, {1, 0}, {-120, 65}, {200, 100}, Palette::Gold(), "", &claimLabel,
                                    GameUIBase::ButtonSize::Small);
    // The listeners hold a Ref, so a click that comes after the card is destroyed does nothing.
    const Engine::Ref<AchievementCard> ref(card);
    claim->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickClaimReward();
    });
    card->_claimRewardButton = claim->gameObject();
    // Gold and pencil rewards take the same spot, one for each kind of reward. The amounts are
    // literal text and are not read from a table, so a change to what a claim gives must be
    // repeated here.
    auto* gold = UiKit::Box("RewardGold", t, {1, 0}, {-155, 65}, {60, 60});
    UiKit::Icon(gold, "icon_gold")->SetRaycastTarget(false);
    BoxText(gold->transform(), "Amount", {1, 0.5f}, {60, 0}, {80, 56}, 36, Palette::Dark())->SetText("+3");
    card->_rewardGold = gold;
    auto* pencil = UiKit::Box("RewardPencil", t, {1, 0}, {-155, 65}, {60, 60});
    UiKit::Icon(pencil, "icon_pencil")->SetRaycastTarget(false);
    BoxText(pencil->transform(), "Amount", {1, 0.5f}, {60, 0}, {80, 56}, 36, Palette::Dark())->SetText("+1");
    card->_rewardPencil = pencil;

    auto* ribbon = UiKit::Box("CompletedRibbon", t, {0.5f, 0}, {0, 55}, {520, 80});
    UiKit::Ribbon(ribbon)->SetRaycastTarget(false);
    BoxText(ribbon->transform(), "Label", {0.5f, 0.5f}, {0, 6}, {420, 56}, 36, Palette::Cream())
        ->SetText(GameData::Texts::Get(Keys::Ribbon_AllCompleted));
    card->_completedRibbon = ribbon;

    // Added after the other parts and stretched over the card. Its panel keeps raycasts on, unlike
    // the decorations, so the layer's button gets the clicks instead of the claim button below.
    // The radius of 40 matches the card's corners.
    auto* locked = GameObject::CreateUI("LockedLayer", t);
    UiKit::Stretch(locked);
    UiKit::Panel(locked, Palette::Hex(0x3A2F3A, 0.45f), 40);
    auto* lockButton = locked->AddComponent<Engine::Button>();
    lockButton->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickLockedLayer();
    });
    auto* lockIcon = UiKit::Box("Lock", locked->transform(), {0.5f, 0.5f}, {0, 10}, {110, 110});
    UiKit::Icon(lockIcon, "icon_lock")->SetRaycastTarget(false);
    auto* bubble = UiKit::Box("LockedBubble", locked->transform(), {0.5f, 0}, {0, 60}, {700, 80});
    UiKit::Panel(bubble, Palette::Cream(), 30)->SetRaycastTarget(false);
    BoxText(bubble->transform(), "Text", {0.5f, 0.5f}, {0, 0}, {660, 70}, 32, Palette::Dark())
        ->SetText(GameData::Texts::Get(Keys::Bubble_Locked));
    // Hidden at first, since the bubble belongs to the locked state's response and not to its
    // resting look.
    bubble->SetActive(false);
    card->_lockedBubble = bubble;
    card->_lockedLayer = locked;
    return card;
}

// Takes the system as a weak pointer so that the prefab's builder does not keep it alive. The
// pointer is locked when the builder runs and may give null, which is why the input lock is tested
// below.
Engine::Prefab PopupPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI("AchievementPopup", [weakSystem, seconds](GameObject& root) {
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        auto* popup = root.AddComponent<AchievementPopup>();
        GameObject* panel = GameUIBase::FrameworkTemplates::AddTitledPanel(root, {1000, 1700}, GameData::Texts::Get(Keys::Title)).Panel;
        auto* header = UiKit::Box("Header", panel->transform(), {0.5f, 1}, {0, -200}, {500, 70});
        auto* stampIcon = UiKit::Box("Icon", header->transform(), {0, 0.5f}, {60, 0}, {70, 70});
        UiKit::Icon(stampIcon, "stamp")->SetRaycastTarget(false);
        popup->_totalProgress = BoxText(header->transform(), "Total", {0.5f, 0.5f}, {40, 0}, {380, 66}, 44, Palette::Dark());
        popup->_totalProgress->SetFontStyle(Engine::FontStyle::Bold);

        auto* scrollGo = UiKit::Box("Scroll", panel->transform(), {0.5f, 0}, {0, 760}, {940, 1400});
        auto* scroll = scrollGo->AddComponent<Engine::ScrollRect>();
        auto* viewport = GameObject::CreateUI("Viewport", scrollGo->transform());
        UiKit::Stretch(viewport);
        viewport->AddComponent<Engine::RectMask2D>();
        UiKit::Panel(viewport, Palette::Hex(0xFFFFFF, 0.01f), 0);  // catches drags between cards
        auto* content = GameObject::CreateUI("Content", viewport->transform());
        auto* contentRect = content->rectTransform();
        // Anchored and pivoted at the top centre, so the content grows downwards as its height
        // increases. The height starts at 0 and the width of 900 equals that of a card.
        contentRect->SetAnchorMin({0.5f, 1});
        contentRect->SetAnchorMax({0.5f, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetSizeDelta({900, 0});
        scroll->SetViewport(viewport->rectTransform());
        scroll->SetContent(contentRect);
        scroll->horizontal = false;
        scroll->vertical = true;
        auto* list = scrollGo->AddComponent<Core::ListView>();
        list->ScrollRect = scroll;
        list->Content = contentRect;
        list->PaddingStart = 10;
        popup->_listView = list;

        // Captured by value in the card factory, so the table and the input lock live as long as
        // the factory does, well past the end of this builder.
        auto themes = std::make_shared<const AchievementCardThemeTable>();
        std::shared_ptr<Framework::InputLock> inputLock = system ? system->InputLock : nullptr;
        popup->_cardTemplate = [themes, inputLock](Engine::RectTransform* parent) { return MakeCard(parent, themes, inputLock); };

        GameUIBase::FrameworkTemplates::AddClosableHudPopupBehaviours(root, panel->transform(), system, seconds, {popup});
    });
}

}  // namespace

// Changes the system to a weak pointer before the lambda captures it, because the registered
// builder would otherwise hold the system for as long as it stays registered. The toast is
// registered here too, so one call covers both templates.
void AchievementTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("AchievementPopup", [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(PopupPrefab(weakSystem, popupAnimationSeconds));
    });
    AchievementToast::RegisterTemplate();
}

}  // namespace GameFeature::Achievement
