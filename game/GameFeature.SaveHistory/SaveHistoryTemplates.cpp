/*
 * Draws the save history's popups in code and hands them out as prefabs. Register stores one
 * builder for each popup address; a builder, when run, wraps HistoryPrefab or ConfirmPrefab, whose
 * lambda draws a card on the given root, adds the popup component and fills in its fields.
 * Contents go under the panel that TitledCard returns, while the popup component and the shared
 * behaviours sit on the root. OpenAsync opens the history by the address used in Register, so
 * registration has to come first, and then passes the popup its servant and archive folder.
 */
#include "GameFeature.SaveHistory/SaveHistoryTemplates.h"

#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameData/Texts.h"
#include "GameFeature.SaveHistory/SaveHistoryPopup.h"
#include "GameServices/UserDataIO.h"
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

namespace GameFeature::SaveHistory {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::SaveHistoryPopup;

std::string T(Keys key) { return GameData::Texts::Get(key); }

// The anchor, position and size belong to the box, and the label is its child. Callers get the
// label back, so they can change the text or its style, but moving the whole thing means moving
// its parent.
Engine::Text* BoxLabel(Engine::Transform* parent, const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                       float fontSize, Color color, bool bold = false) {
    auto* box = UiKit::Box("Label", parent, anchor, position, size);
    auto* label = UiKit::Label(box->transform(), text, fontSize, color, {0, 0});
    if (bold) label->SetFontStyle(Engine::FontStyle::Bold);
    return label;
}

// Four figures side by side, each a caption over its value, centred on x; returns
// the value texts.
struct Figures {
    Engine::Text *TowerLevel, *CatCount, *InteriorCount, *NonogramCount;
};
// Splits the width into four equal cells and puts each caption in the middle of its cell, with its
// value 72 units lower. With centerX 0 and width 800 a cell is 200 wide and the centres fall at
// -300, -100, 100 and 300. The y is that of the captions, measured from the top edge of the
// parent, so it is negative to go down.
Figures FigureRow(Engine::Transform* parent, float centerX, float y, float width, float valueSize = 50) {
    // The order here has to match the members of Figures: the return fills that struct by
    // position, so a swapped caption would stand over another figure's value.
    const Keys captions[] = {Keys::Entry_Label_TowerLevel, Keys::Entry_Label_CatCount, Keys::Entry_Label_InteriorCount,
                             Keys::Entry_Label_NonogramLevelCount};
    Engine::Text* values[4] = {};
    const float cell = width / 4;
    for (int i = 0; i < 4; ++i) {
        const float x = centerX - width / 2 + cell * (static_cast<float>(i) + 0.5f);
        BoxLabel(parent, T(captions[i]), {0.5f, 1}, {x, y}, {cell - 8, 44}, 26, Palette::Outline());
        values[i] = BoxLabel(parent, "0", {0.5f, 1}, {x, y - 72}, {cell - 4, 64}, valueSize, Palette::Dark(), true);
    }
    return {values[0], values[1], values[2], values[3]};
}

// Gives a popup root its back key handling, its closing animation, the shared background and the
// sounds. The panel must exist already, since the exit keeps a pointer to it, which is why both
// templates call this last.
void AddPopupBehaviours(GameObject& root, Engine::Transform* panel, std::weak_ptr<Framework::SystemContainer> weakSystem,
                        float seconds) {
    auto* config = root.AddComponent<Framework::PopupConfigProvider>();
    config->IsTouchBlockVisible = false;  // the shared background dims
    config->CloseOnBackKey = true;
    auto* canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    auto* exit = root.AddComponent<Framework::PopupTweenExit>();
    exit->_panel = panel;
    exit->_canvasGroup = canvasGroup;
    exit->Duration = seconds;
    exit->DestroyOnExit = true;
    auto* bg = root.AddComponent<Framework::SharedPopupBgActiveScopeBehaviour>();
    // The system is looked up when the popup is built, not when the template is registered. If it
    // is gone by then, the lock gives null and the background gets no system.
    bg->_system = weakSystem.lock();
    auto* sfx = root.AddComponent<Framework::PopupSfxPlayBehaviour>();
    sfx->_open = "Sfx_PopupOpen";
    sfx->_close = "Sfx_PopupClose";
}

// Makes the root fill its parent and centres a card of the given size on it, with the title ribbon
// and the close button. The panel is returned, not the root, so that callers can lay out their
// contents relative to the card.
GameObject* TitledCard(GameObject& root, Vector2 size, const std::string& title) {
    UiKit::Stretch(&root);
    auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, size);
    UiKit::PopupFrame(panel);
    auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {700, 150});
    UiKit::Ribbon(ribbon);
    auto* titleText = UiKit::Label(ribbon->transform(), title, 50, Palette::Cream(), {60, 26});
    titleText->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
    titleText->SetFontStyle(Engine::FontStyle::Bold);
    auto* close = UiKit::MakeCloseButton("CloseButton", panel->transform(), {1, 1}, {-75, -75}, {96, 96});
    close->gameObject()->AddComponent<Framework::PopupCloseButton>();
    return panel;
}

// One save: its age in the header, the figures below, the play button at the right.
void BuildEntry(GameObject& root, bool withPlayButton) {
    // The 300 here is repeated as _entryHeight in HistoryPrefab; change both together, or the
    // popup counts with a different height than the item has.
    root.rectTransform()->SetSizeDelta({860, 300});
    UiKit::Panel(&root, Palette::Hex(0xFFFFFF, 0.8f), 36);
    auto* entry = root.AddComponent<SaveDataEntry>();
    Engine::Transform* t = root.transform();
    auto* header = UiKit::Box("Header", t, {0.5f, 1}, {0, -50}, {830, 76});
    UiKit::Panel(header, Palette::Peach(), 28);
    BoxLabel(header->transform(), T(Keys::Entry_Label_SaveDateTime), {0, 0.5f}, {130, 0}, {230, 60}, 32, Palette::Outline());
    entry->_saveDateTime = BoxLabel(header->transform(), "", {1, 0.5f}, {-280, 0}, {520, 64}, 38, Palette::Dark(), true);
    // With a button the figures move left and get narrower. Centre -125 and width 610 cover -430
    // to 180 of a card that reaches from -430 to 430, which leaves 250 units at the right for the
    // button, itself 220 wide. Smaller value text, 42 instead of 50, goes with the narrower cells.
    const Figures f = withPlayButton ? FigureRow(t, -125, -112, 610, 42) : FigureRow(t, 0, -112, 800);
    entry->_towerLevel = f.TowerLevel;
    entry->_catCount = f.CatCount;
    entry->_totalInteriorCount = f.InteriorCount;
    entry->_completedNonogramCount = f.NonogramCount;
    // Without the button _playButton and _playButtonText are not assigned here, so code that uses
    // them must allow for the entry of the confirm popup.
    if (!withPlayButton) return;
    Engine::Text* label = nullptr;
    auto* play = UiKit::MakeButton("PlayButton", t, {1, 0}, {-130, 100}, {220, 120}, Palette::Sage(),
                                   T(Keys::Entry_Button_Play), &label, GameUIBase::ButtonSize::Small);
    entry->_playButton = play;
    entry->_playButtonText = label;
    // The listener holds a Ref that it tests before use, so a click that comes after the entry is
    // gone does nothing.
    const Engine::Ref<SaveDataEntry> ref(entry);
    play->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickPlay();
    });
}

// The lambda runs when the prefab is built, after this function has returned, so it captures its
// arguments by value. It draws the current record first and the list second, and hands the popup
// the pieces it needs to fill the list itself: the content, the two item templates and their
// heights.
Engine::Prefab HistoryPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI(SaveHistoryTemplates::PopupAddress, [weakSystem, seconds](GameObject& root) {
        GameObject* panel = TitledCard(root, {980, 1640}, T(Keys::Title));
        auto* popup = root.AddComponent<SaveHistoryPopup>();
        Engine::Transform* p = panel->transform();

        // The record in play.
        auto* current = UiKit::Box("CurrentDataEntry", p, {0.5f, 1}, {0, -330}, {860, 260});
        UiKit::Panel(current, Palette::Hex(0xA8C69F, 0.45f), 36);
        // This record has no date header and no play button, so it gets its own component instead
        // of going through BuildEntry, and only the four figures are wired.
        auto* currentEntry = current->AddComponent<CurrentDataEntry>();
        BoxLabel(current->transform(), T(Keys::NowPlaying), {0.5f, 1}, {0, -45}, {800, 60}, 38, Palette::Dark(), true);
        const Figures f = FigureRow(current->transform(), 0, -95, 800);
        currentEntry->_towerLevel = f.TowerLevel;
        currentEntry->_catCount = f.CatCount;
        currentEntry->_totalInteriorCount = f.InteriorCount;
        currentEntry->_completedNonogramCount = f.NonogramCount;
        popup->_currentDataEntry = currentEntry;

        // The list: a masked viewport over a content that grows downwards.
        auto* viewport = UiKit::Box("Viewport", p, {0.5f, 0}, {0, 620}, {900, 1080});
        viewport->AddComponent<Engine::RectMask2D>();
        // The panel is fully transparent and is there to be hit: as a raycast target it lets a
        // drag that starts between the entries still reach the scroll rect.
        auto* hit = UiKit::Panel(viewport, Palette::Hex(0xFFFFFF, 0.0f), 8);
        hit->SetRaycastTarget(true);
        auto* content = GameObject::CreateUI("Content", viewport->transform());
        auto* crt = content->rectTransform();
        // Anchored along the top edge with the pivot at the top, the content takes its width from
        // the viewport, and added height extends it downwards. A size delta of 0 by 0 means full
        // width and, to begin with, no height.
        crt->SetAnchorMin({0, 1});
        crt->SetAnchorMax({1, 1});
        crt->SetPivot({0.5f, 1});
        crt->SetAnchoredPosition({0, 0});
        crt->SetSizeDelta({0, 0});
        auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->vertical = true;
        scroll->SetContent(crt);
        scroll->SetViewport(viewport->rectTransform());
        popup->_content = crt;
        // The popup owns these templates through shared pointers; they are not registered under an
        // address as the popups are. The items of the list are built with the play button.
        popup->_entryTemplate = std::make_shared<Engine::Prefab>(
            Engine::Prefab::UI("SaveDataEntry_LoopItem", [](GameObject& item) { BuildEntry(item, true); }));
        popup->_paddingTemplate = std::make_shared<Engine::Prefab>(Engine::Prefab::UI("Padding", [](GameObject& item) {
            item.rectTransform()->SetSizeDelta({860, 24});
        }));
        // Both heights repeat sizes set elsewhere: 24 is the height in the padding template above
        // and 300 the one in BuildEntry.
        popup->_paddingHeight = 24;
        popup->_entryHeight = 300;
        AddPopupBehaviours(root, p, weakSystem, seconds);
    });
}

// Follows the same steps as HistoryPrefab, with a single entry and a yes button in place of the
// list.
Engine::Prefab ConfirmPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI(SaveHistoryPopup::ConfirmPopupAddress, [weakSystem, seconds](GameObject& root) {
        GameObject* panel = TitledCard(root, {980, 900}, T(Keys::SelectedData));
        auto* popup = root.AddComponent<SaveDataConfirmPopup>();
        Engine::Transform* p = panel->transform();
        auto* entryObject = GameObject::CreateUI("SaveDataEntry", p);
        BuildEntry(*entryObject, false);
        auto* ert = entryObject->rectTransform();
        // BuildEntry sets only the size, so the place is set here. With both anchors on the same
        // point the size delta is the real size, 860 by 300; anchors set apart would stretch it.
        ert->SetAnchorMin({0.5f, 1});
        ert->SetAnchorMax({0.5f, 1});
        ert->SetAnchoredPosition({0, -380});
        // BuildEntry returns nothing, so the component it added is fetched from the object.
        popup->_entry = entryObject->GetComponent<SaveDataEntry>();
        auto* ask = UiKit::Box("Ask", p, {0.5f, 0}, {0, 320}, {860, 140});
        UiKit::Label(ask->transform(), T(Keys::Ask_PlayWithData), 40, Palette::Dark(), {0, 0})->SetLineSpacing(1.15f);
        auto* yes = UiKit::MakeButton("YesButton", p, {0.5f, 0}, {0, 150}, {420, 140}, Palette::Sage(),
                                      GameData::Texts::Get(Localization::Common::Button_Confirm), nullptr,
                                      GameUIBase::ButtonSize::Medium);
        const Engine::Ref<SaveDataConfirmPopup> ref(popup);
        yes->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickYes();
        });
        AddPopupBehaviours(root, p, weakSystem, seconds);
    });
}

}  // namespace

void SaveHistoryTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    // The registered builders keep only a weak pointer; a shared one would keep the system alive
    // for as long as they stay registered.
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(PopupAddress, [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(HistoryPrefab(weakSystem, popupAnimationSeconds));
    });
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(SaveHistoryPopup::ConfirmPopupAddress, [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(ConfirmPrefab(weakSystem, popupAnimationSeconds));
    });
}

Engine::Task<SaveHistoryPopup*> SaveHistoryPopupOpener::OpenAsync(std::shared_ptr<Framework::SystemContainer> system,
                                                                  std::shared_ptr<ISaveHistoryServant> servant) {
    // The system and the servant are taken by value, so the coroutine itself keeps them alive
    // while it waits for the popup.
    Engine::GameObject* go = co_await system->PopupOpener->OpenAsync(SaveHistoryTemplates::PopupAddress);
    // A failed opening and an object without the popup component both end in null, and Setup is
    // then not called.
    SaveHistoryPopup* popup = go ? go->GetComponent<SaveHistoryPopup>() : nullptr;
    if (!popup) co_return nullptr;
    popup->Setup(std::move(servant), system, GameServices::UserDataIO::GetDefaultArchiveDir());
    co_return popup;
}

}  // namespace GameFeature::SaveHistory
