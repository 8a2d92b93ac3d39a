/*
 * Builds the whole gallery popup in code and registers it as a loadable prefab. Small helpers make
 * text boxes, icons and scroll lists, and further functions return the prefabs for the theme cell,
 * the completion badge, the level cell and the speech bubble. Prefab puts the tree together: a
 * context on the root that the presenters and the exit share, a lobby with a vertical list, an
 * inner page with a horizontal carousel, and the presenter that switches between the two. The
 * components are joined by plain pointers within the one tree, while the click and drag callbacks
 * go through Refs.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryTemplate.h"

#include <algorithm>

#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGallery/NonogramGalleryCatTalkingFxPlayer.h"
#include "GameFeature.NonogramGallery/NonogramGalleryContext.h"
#include "GameFeature.NonogramGallery/NonogramGalleryExit.h"
#include "GameFeature.NonogramGallery/NonogramGalleryInnerPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryLobbyPresenter.h"
#include "GameFeature.NonogramGallery/NonogramGalleryPresenter.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGallery {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::NonogramGalleryPopup;

std::string T(Keys key) { return GameData::Texts::Get(key); }

// Returns the label, which is a child of the named box. A caller that wants to show, hide or turn
// the whole box has to take the label's parent. Raycasts are off, so the text does not take taps
// from a button behind it.
Engine::Text* TextBox(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize, Color color, bool bold = false) {
    auto* box = UiKit::Box(name, parent, anchor, position, size);
    auto* label = UiKit::Label(box->transform(), text, fontSize, color, {0, 0});
    if (bold) label->SetFontStyle(Engine::FontStyle::Bold);
    label->SetRaycastTarget(false);
    return label;
}

Engine::Image* IconBox(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const char* sprite) {
    auto* box = UiKit::Box(name, parent, anchor, position, size);
    auto* image = UiKit::Icon(box, sprite);
    image->SetRaycastTarget(false);
    return image;
}

// A scroll view whose content the list view fills.
Core::ListView* MakeList(GameObject* go, bool horizontal, Vector2 contentSize) {
    UiKit::Panel(go, Palette::Hex(0xFFFFFF, 0.0f))->SetRaycastTarget(true);  // catches drags
    go->AddComponent<Engine::RectMask2D>();
    auto* scroll = go->AddComponent<Engine::ScrollRect>();
    auto* content = GameObject::CreateUI("Content", go->transform());
    auto* rt = content->rectTransform();
    // The content hangs from the edge where the list begins, left for a row and top for a column,
    // with its pivot on the same point, so it grows away from that edge. Scrolling on therefore
    // makes x negative in a row, which SnapIndex negates, and y positive in a column, which
    // GotoMode compares with its threshold.
    rt->SetAnchorMin(horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1});
    rt->SetAnchorMax(horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1});
    rt->SetPivot(horizontal ? Vector2{0, 0.5f} : Vector2{0.5f, 1});
    // Callers give 0 for the length along the scroll direction and a real size only across it; the
    // length is left to the list view.
    rt->SetSizeDelta(contentSize);
    scroll->SetContent(rt);
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
    auto* list = go->AddComponent<Core::ListView>();
    list->ScrollRect = scroll;
    list->Content = rt;
    return list;
}

Engine::Prefab ThemeCellPrefab(std::shared_ptr<const NonogramGalleryAssetCatalog> catalog) {
    // The builder holds the catalog as a shared pointer, so the catalog lives as long as the
    // prefab does, past the end of this function.
    return Engine::Prefab::UI("NonogramThemeCell", [catalog](GameObject& root) {
        root.rectTransform()->SetSizeDelta({400, 440});
        auto* cell = root.AddComponent<NonogramThemeCell>();
        cell->_catalog = catalog;
        cell->Inner = UiKit::Panel(&root, catalog->InnerColor_Normal, 36);
        cell->Button = root.AddComponent<Engine::Button>();
        // The other graphics of the cell have raycasts off, so a tap on the picture, the plate or
        // the star still lands on this panel and its button.
        cell->Button->SetTargetGraphic(cell->Inner);
        auto* pictureBox = UiKit::Box("LevelImage", root.transform(), {0.5f, 1}, {0, -170}, {280, 280});
        cell->LevelImage = pictureBox->AddComponent<Engine::RawImage>();
        cell->LevelImage->SetRaycastTarget(false);
        // TextBox returns the inner label, hence the step up to the parent: the field holds the
        // box itself.
        cell->Level_Mystery = TextBox("Level_Mystery", root.transform(), {0.5f, 1}, {0, -170}, {280, 280}, "?", 160,
                                      Palette::Hex(0xB8A89A), true)->gameObject()->transform()->parent()->gameObject();
        auto* plate = UiKit::Box("Plate", root.transform(), {0.5f, 0}, {0, 60}, {360, 90});
        cell->Plate = UiKit::Panel(plate, catalog->PlateColor_Normal, 30);
        cell->Plate->SetRaycastTarget(false);
        cell->NameText = UiKit::Label(plate->transform(), "", 38, catalog->NameColor_Normal, {12, 6});
        cell->NameText->SetFontStyle(Engine::FontStyle::Bold);
        cell->NameText->SetRaycastTarget(false);
        cell->NameText_Mystery =
            TextBox("NameText_Mystery", plate->transform(), {0.5f, 0.5f}, {0, 0}, {340, 80}, "???", 40, Palette::Cream(), true)
                ->gameObject()->transform()->parent()->gameObject();
        cell->Star = IconBox("Star", root.transform(), {1, 1}, {-50, -50}, {84, 84}, "icon_star_full");
        cell->CompleteFxContainer = UiKit::Box("CompleteFxContainer", root.transform(), {0.5f, 0.5f}, {0, 0}, {400, 440})->transform();
        // A new cell starts out as a mystery. The call comes last, when the parts it may touch
        // have been assigned, and the flag is false before it.
        cell->_isMystery = false;
        cell->SetToMystery();
    });
}

Engine::Prefab CompleteBadgePrefab() {
    return Engine::Prefab::UI("NonogramThemeCompleteFx", [](GameObject& root) {
        // The same 400 by 440 as the theme cell and its CompleteFxContainer, so a badge placed
        // there covers the cell. Its dim panel keeps raycasts on, as the target of the badge's own
        // button.
        root.rectTransform()->SetSizeDelta({400, 440});
        auto* badge = root.AddComponent<NonogramThemeCompleteBadge>();
        auto* dim = UiKit::Panel(&root, Palette::Hex(0x3A2F3A, 0.35f), 36);
        badge->Button = root.AddComponent<Engine::Button>();
        badge->Button->SetTargetGraphic(dim);
        auto* disc = UiKit::Box("Disc", root.transform(), {0.5f, 0.5f}, {0, 20}, {240, 240});
        // A corner radius of 120, half of the 240 side, turns the square into a disc.
        UiKit::Panel(disc, Palette::Gold(), 120)->SetRaycastTarget(false);
        badge->StarImage = IconBox("@Star", disc->transform(), {0.5f, 0.5f}, {0, 20}, {150, 150}, "icon_star_full");
        auto* coin = IconBox("Gold", disc->transform(), {0.5f, 0}, {-30, 40}, {56, 56}, "icon_gold");
        (void)coin;
        // The amount is fixed text, while the gold paid comes from
        // Config::NonogramThemeComplete_Reward, so the two have to be changed together.
        TextBox("Amount", disc->transform(), {0.5f, 0}, {30, 40}, {80, 56}, "+3", 40, Palette::Dark(), true);
    });
}

Engine::Prefab LevelCellPrefab(std::shared_ptr<const NonogramGalleryAssetCatalog> catalog) {
    return Engine::Prefab::UI("NonogramLevelCell", [catalog](GameObject& root) {
        root.rectTransform()->SetSizeDelta({600, 820});
        auto* cell = root.AddComponent<NonogramLevelCell>();
        cell->_assetCatalog = catalog;
        // Nothing in a level cell takes raycasts, so a drag begun on a card goes through to the
        // carousel's clear panel behind it.
        UiKit::Panel(&root, Palette::Hex(0xFFFDF7), 48)->SetRaycastTarget(false);
        auto* pictureBox = UiKit::Box("LevelImage", root.transform(), {0.5f, 1}, {0, -300}, {480, 480});
        cell->LevelImage = pictureBox->AddComponent<Engine::RawImage>();
        cell->LevelImage->SetRaycastTarget(false);
        cell->Hidden = TextBox("Hidden", root.transform(), {0.5f, 1}, {0, -300}, {480, 480}, "?", 260, Palette::Hex(0xB8A89A), true)
                           ->gameObject()->transform()->parent()->gameObject();
        auto* plate = UiKit::Box("Plate", root.transform(), {0.5f, 0}, {0, 200}, {520, 100});
        cell->Plate = UiKit::Panel(plate, catalog->PlateColor_Normal, 30);
        cell->Plate->SetRaycastTarget(false);
        cell->NameText = UiKit::Label(plate->transform(), "???", 44, catalog->NameColor_Normal, {12, 6});
        cell->NameText->SetFontStyle(Engine::FontStyle::Bold);
        cell->NameText->SetRaycastTarget(false);
        // The cell keeps both sprites to set its stars by; the three images below begin as empty
        // ones.
        cell->StarSprite = UiKit::Sprite("icon_star_full");
        cell->EmptyStarSprite = UiKit::Sprite("icon_star_empty");
        // Centres at -120, 0 and 120, so the row of three is centred on the card.
        for (int i = 0; i < 3; ++i)
            cell->Stars.push_back(IconBox("Star", root.transform(), {0.5f, 0}, {(i - 1) * 120.0f, 80}, {100, 100}, "icon_star_empty"));
        // Added last so that it draws over the picture, the plate and the stars. Its colour starts
        // with alpha 0, which leaves the card clear until the alpha is raised.
        auto* cover = UiKit::Box("BrownCover", root.transform(), {0.5f, 0.5f}, {0, 0}, {600, 820});
        cell->BrownCover = UiKit::Panel(cover, Palette::Hex(0x5A4030, 0), 48);
        cell->BrownCover->SetRaycastTarget(false);
    });
}

Engine::Prefab SpeechBubblePrefab() {
    return Engine::Prefab::UI("SpeechBubble", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({520, 120});
        UiKit::Panel(&root, Palette::Cream(), 40)->SetRaycastTarget(false);
        UiKit::Label(root.transform(), T(Keys::Bubble_NotPlayedNonogram), 36, Palette::Dark(), {20, 10})->SetRaycastTarget(false);
    });
}

}  // namespace

Engine::Prefab NonogramGalleryTemplate::Prefab() {
    return Engine::Prefab::UI(Address, [](GameObject& root) {
        UiKit::Stretch(&root);
        auto catalog = NonogramGalleryAssetCatalog::Default();
        // It has to sit on the root, because the opener looks for it there with GetComponent to
        // set the first level and the logger.
        auto* context = root.AddComponent<NonogramGalleryContext>();
        auto* exit = root.AddComponent<NonogramGalleryExit>();
        // The context and the exit point at each other, so code that has only the context can
        // reach the exit.
        exit->_context = context;
        context->Exit = exit;

        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, -20}, {1020, 1800});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -20}, {700, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), T(Keys::Title), 52, Palette::Cream(), {60, 26});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        title->SetFontStyle(Engine::FontStyle::Bold);
        auto* progress = UiKit::Box("Progress", panel->transform(), {0.5f, 1}, {0, -200}, {420, 80});
        UiKit::Panel(progress, Palette::Hex(0xFFFFFF, 0.7f), 40)->SetRaycastTarget(false);
        IconBox("Star", progress->transform(), {0, 0.5f}, {50, 0}, {64, 64}, "icon_star_full");
        auto* progressText = TextBox("ProgressText", progress->transform(), {0.5f, 0.5f}, {30, 0}, {320, 70}, "", 40, Palette::Dark(), true);

        auto* presenter = root.AddComponent<NonogramGalleryPresenter>();
        presenter->_context = context;
        presenter->_progressText = progressText;
        // The curtain is the whole panel, so the punch on a page switch moves the frame and
        // whichever page is inside it.
        presenter->_curtain = panel->transform();

        // Lobby.
        auto* lobbyGo = UiKit::Box("Lobby", panel->transform(), {0.5f, 0}, {0, 790}, {960, 1500});
        auto* lobbyListGo = UiKit::Box("List", lobbyGo->transform(), {0.5f, 0.5f}, {0, 0}, {960, 1500});
        Core::ListView* lobbyList = MakeList(lobbyListGo, false, {900, 0});
        lobbyList->PaddingStart = 20;
        lobbyList->PaddingEnd = 40;
        lobbyList->Space = 20;
        auto* lobby = lobbyGo->AddComponent<NonogramGalleryLobbyPresenter>();
        lobby->_context = context;
        lobby->_listView = lobbyList;
        lobby->_cellPrefab = ThemeCellPrefab(catalog);
        lobby->_rowSize = 460;
        lobby->_completeFx = CompleteBadgePrefab();
        lobby->_starBronzeSprite = UiKit::Sprite("icon_star_bronze");
        {
            // The tables' assets are registered first because the load goes by address.
            // WaitForCompletion then blocks until the list is there, so the lobby has its themes
            // before the presenter's Start asks it to load.
            GameData::Tables::RegisterAssets();
            auto h = Engine::Addressables::LoadAssetAsync<GameData::NonogramGalleryThemeList>(
                GameData::Tables::NonogramGalleryThemeListAddress);
            lobby->_themeList = h.WaitForCompletion();
        }
        auto* gotoButton = UiKit::MakeButton("GotoButton", lobbyGo->transform(), {1, 0}, {-90, 90}, {130, 130},
                                             Palette::Sky(), "", nullptr, GameUIBase::ButtonSize::Small);
        auto* arrow = TextBox("Arrow", gotoButton->transform(), {0.5f, 0.5f}, {0, 4}, {100, 100}, "^", 72, Palette::Dark(), true);
        lobby->_gotoButton = gotoButton->gameObject();
        // The box around the arrow's label, not the label itself.
        lobby->_gotoButtonArrow = arrow->transform()->parent();
        // Here and below, callbacks hold a Ref and test it before use, so one that fires after its
        // presenter is gone does nothing.
        const Engine::Ref<NonogramGalleryLobbyPresenter> lobbyRef(lobby);
        gotoButton->onClick.AddListener([lobbyRef] {
            if (lobbyRef) lobbyRef->HandleOnClickGotoButton();
        });
        // Hidden to begin with, which agrees with GotoMode for a list at its start: y 0 and item 0
        // give Inactive.
        gotoButton->gameObject()->SetActive(false);

        // Inner page.
        auto* innerGo = UiKit::Box("Inner", panel->transform(), {0.5f, 0}, {0, 790}, {1020, 1500});
        auto* titlePlate = UiKit::Box("TitlePlate", innerGo->transform(), {0.5f, 1}, {0, -40}, {640, 110});
        auto* inner = innerGo->AddComponent<NonogramGalleryInnerPresenter>();
        inner->_context = context;
        inner->_assetCatalog = catalog;
        inner->_titlePlate = UiKit::Panel(titlePlate, catalog->PlateColor_Normal, 40);
        inner->_titlePlate->SetRaycastTarget(false);
        inner->_titleText = UiKit::Label(titlePlate->transform(), "", 48, catalog->NameColor_Normal, {20, 8});
        inner->_titleText->SetFontStyle(Engine::FontStyle::Bold);
        inner->_titleText->SetRaycastTarget(false);
        auto* carouselGo = UiKit::Box("Carousel", innerGo->transform(), {0.5f, 1}, {0, -580}, {1080, 860});
        inner->_listView = MakeList(carouselGo, true, {0, 820});
        inner->_listView->ScrollRect->decelerationRate = 0.05f;
        // With cells 600 wide this puts the centres 676 apart.
        inner->_listView->Space = NonogramGalleryRules::LevelSpacing;  // centres _cellSize + 76 apart
        inner->_cellPrefab = LevelCellPrefab(catalog);
        // Has to equal the width LevelCellPrefab gives its root, or the spacing and the snapping
        // no longer fit the cards.
        inner->_cellSize = 600;
        // The carousel box's own width. A centred card of 600 leaves 240 on either side, and after
        // the gap of 76 the carousel still shows 164 of each neighbour.
        inner->_width = 1080;
        // The result is 0 for d up to 60, 0.25 at 210, and 0.55 from 390 on. A card one step of
        // 676 away is thus at the cap, and the cover never becomes fully opaque.
        inner->_coverAlphaCurve = [](float d) { return std::clamp((d - 60.0f) / 600.0f, 0.0f, 0.55f); };
        inner->_speechBubblePrefab = SpeechBubblePrefab();
        // Placed on the same object as the ScrollRect, so the presenter is told when a drag that
        // moves the carousel begins and ends.
        auto* relay = carouselGo->AddComponent<NonogramGalleryDragRelay>();
        const Engine::Ref<NonogramGalleryInnerPresenter> innerRef(inner);
        relay->Began = [innerRef] {
            if (innerRef) innerRef->OnBeginDrag();
        };
        relay->Ended = [innerRef] {
            if (innerRef) innerRef->OnEndDrag();
        };
        // Both arrows share the carousel's y of -580, which keeps them level with its middle. They
        // are made after it, so they lie on top and get the tap before the list's panel does.
        auto* left = UiKit::MakeButton("LeftButton", innerGo->transform(), {0, 1}, {80, -580}, {110, 150}, Palette::Peach(), "<",
                                       nullptr, GameUIBase::ButtonSize::Small);
        auto* right = UiKit::MakeButton("RightButton", innerGo->transform(), {1, 1}, {-80, -580}, {110, 150}, Palette::Peach(),
                                        ">", nullptr, GameUIBase::ButtonSize::Small);
        left->onClick.AddListener([innerRef] {
            if (innerRef) innerRef->HandleOnClickLeftButton();
        });
        right->onClick.AddListener([innerRef] {
            if (innerRef) innerRef->HandleOnClickRightButton();
        });
        inner->_leftButton = left->gameObject();
        inner->_rightButton = right->gameObject();
        Engine::Text* actionText = nullptr;
        auto* action = UiKit::MakeButton("ActionButton", innerGo->transform(), {0.5f, 0}, {0, 250}, {560, 150}, Palette::Sage(),
                                         T(Keys::Button_Play), &actionText);
        // Despite the handler's name this is the button's one click action, whichever
        // LevelActionType the centred level has.
        action->onClick.AddListener([innerRef] {
            if (innerRef) innerRef->HandleOnClickReplayButton();
        });
        inner->_actionButton = action->gameObject()->GetComponent<Engine::Image>();
        inner->_actionButtonText = actionText;
        inner->_actionButtonInactiveSprite = UiKit::Sprite("button_large_disabled");
        // Moved 50 to the left to make room for the pencil and the cost at the button's right end.
        if (actionText) actionText->gameObject()->rectTransform()->SetAnchoredPosition({-50, 0});
        auto* cost = UiKit::Box("PlayCost", action->transform(), {1, 0.5f}, {-110, 4}, {140, 80});
        IconBox("Pencil", cost->transform(), {0, 0.5f}, {30, 0}, {64, 64}, "icon_pencil");
        inner->_actionButton_PlayCost = cost;
        inner->_actionButton_PlayCostText = TextBox("Text", cost->transform(), {1, 0.5f}, {-35, 0}, {70, 70}, "1", 44, Palette::Dark(), true);
        auto* back = UiKit::MakeButton("BackButton", innerGo->transform(), {0, 1}, {100, -95}, {120, 110}, Palette::Sky(), "<",
                                       nullptr, GameUIBase::ButtonSize::Small);
        const Engine::Ref<NonogramGalleryPresenter> presenterRef(presenter);
        // No test for the shown page is needed, unlike in Invoke: the button is a child of the
        // inner page and can be tapped only while that page is active.
        back->onClick.AddListener([presenterRef] {
            if (presenterRef) presenterRef->SwitchToLobby();
        });
        auto* cats = UiKit::Box("Cats", innerGo->transform(), {0.5f, 0}, {0, 110}, {600, 80});
        // Three stars that chat while the finished theme's page shows.
        auto* talking = cats->AddComponent<NonogramGalleryCatTalkingFxPlayer>();
        for (int i = 0; i < 3; ++i) {
            // Slots stand at -110, 0 and 110. Each star sits at the centre of its own slot, so its
            // local position is an offset from its place in the row and moving one star leaves the
            // others alone.
            auto* slot = UiKit::Box("Slot", cats->transform(), {0.5f, 0.5f}, {(i - 1) * 110.0f, 0}, {72, 72});
            auto* star = IconBox("Cat", slot->transform(), {0.5f, 0.5f}, {0, 0}, {72, 72}, "icon_star_full");
            talking->_cats.push_back(star->transform());
        }
        talking->_positionSpread = 8;
        inner->_cats = cats;
        // The tree starts with the lobby on and the inner page off. The presenter's Start then
        // settles which of them shows.
        innerGo->SetActive(false);

        // The presenter was made before the two pages, so it gets them here. Its methods skip a
        // page that is null, so without these lines the popup would open with nothing loaded.
        presenter->_lobby = lobby;
        presenter->_inner = inner;

        auto* close = UiKit::MakeCloseButton("CloseButton", panel->transform(), {1, 1}, {-70, -70}, {100, 100});
        close->gameObject()->AddComponent<Framework::PopupCloseButton>();

        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->CloseOnBackKey = true;
        // On the inner page the presenter's Invoke uses the back key to return to the lobby. On
        // the lobby it returns false, and CloseOnBackKey lets the key close the popup.
        config->BackKeyDelegate = presenter;
        auto* targets = root.AddComponent<Framework::InjectTargetList>();
        // This list is kept by hand: another component of the tree that needs injection has to be
        // added to it. The presenter gets its user data through its entry here.
        targets->Targets = {presenter, lobby, inner, exit};
    });
}

void NonogramGalleryTemplate::Register() {
    // The opener calls this before each load, so later calls stop here and the address is
    // registered once. What is registered is a function, so the prefab is made when the address is
    // loaded and not by this call.
    if (Engine::Addressables::IsRegistered(Address)) return;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] { return std::make_shared<Engine::Prefab>(Prefab()); });
}

}  // namespace GameFeature::NonogramGallery
