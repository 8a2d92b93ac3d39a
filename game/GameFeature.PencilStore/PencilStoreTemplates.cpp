// The pencil store's templates drawn with the UI kit: the popup (ribbon, shopkeeper,
// bubbles, tab bar, page area) and the daily advert page (a television that offers
// the advert, its buttons, the countdown to tomorrow).
#include <cmath>
#include <memory>
#include <string>

#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/Audio/BgmPlayer.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/TapHandler.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Renderer2D.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameBase/Config.h"
#include "GameData/Texts.h"
#include "GameFeature.PencilStore/PencilStore.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"

namespace GameFeature::PencilStore {

using Keys = ::Localization::PencilStoreV2;
using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// The shopkeeper bobs once on "Speak".
constexpr const char* NpcController = R"({"parameters": [{"name": "Speak", "type": "Trigger"}],
 "layers": [{"name": "Base Layer", "defaultState": "Idle",
  "anyStateTransitions": [{"to": "Speak", "conditions": [{"parameter": "Speak", "mode": "If"}]}],
  "states": [{"name": "Idle", "loop": true},
   {"name": "Speak", "length": 0.5,
    "curves": {"scale.x": [[0, 1], [0.15, 1.06], [0.5, 1]], "scale.y": [[0, 1], [0.15, 0.94], [0.3, 1.05], [0.5, 1]]},
    "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}]}]})";

// The television: dim while the advert loads, it pops in when the advert is ready.
constexpr const char* TvController = R"({"parameters": [{"name": "Trigger_Enter", "type": "Trigger"}],
 "layers": [{"name": "Base Layer", "defaultState": "Idle_BeforeLoad",
  "anyStateTransitions": [{"to": "Enter", "conditions": [{"parameter": "Trigger_Enter", "mode": "If"}]}],
  "states": [{"name": "Idle_BeforeLoad", "loop": true,
    "curves": {"Screen/Offer:alpha": [[0, 0.25], [1, 0.25]], "scale.x": [[0, 1], [1, 1]], "scale.y": [[0, 1], [1, 1]]}},
   {"name": "Enter", "length": 0.4,
    "curves": {"Screen/Offer:alpha": [[0, 0.25], [0.2, 1], [0.4, 1]], "scale.x": [[0, 0.9], [0.25, 1.05], [0.4, 1]],
               "scale.y": [[0, 0.9], [0.25, 1.05], [0.4, 1]]},
    "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
   {"name": "Idle", "loop": true, "curves": {"Screen/Offer:alpha": [[0, 1], [1, 1]]}}]}]})";

// The unlock-time entrance: hidden while Mousy shows, back on "Trigger_Idle".
constexpr const char* EntranceController = R"({"parameters": [{"name": "Trigger_Hide", "type": "Trigger"}, {"name": "Trigger_Idle", "type": "Trigger"}],
 "layers": [{"name": "Base Layer", "defaultState": "Idle",
  "anyStateTransitions": [{"to": "Hide", "conditions": [{"parameter": "Trigger_Hide", "mode": "If"}]},
                          {"to": "Idle", "conditions": [{"parameter": "Trigger_Idle", "mode": "If"}]}],
  "states": [{"name": "Idle", "loop": true, "curves": {"active": [[0, 1], [1, 1]]}},
   {"name": "Hide", "loop": true, "curves": {"scale.x": [[0, 0.012], [0.3, 0], [1, 0]], "scale.y": [[0, 0.012], [0.3, 0], [1, 0]]}}]}]})";

// Builds the controller from one of the JSON strings above and puts it on go. Curve paths in that
// JSON are relative to go: a bare "scale.x" drives go itself, while "Screen/Offer:alpha" drives a
// descendant found by name.
Engine::Animator* AddAnimator(GameObject* go, const char* json, const char* name) {
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(Engine::AnimatorController::FromJson(json, name));
    return animator;
}

// Makes a bold label that ignores taps, so a press on a tab's caption reaches the button behind
// it. The given size is the upper limit, and the text may shrink to about 60 percent of it.
Engine::Text* BoldLabel(Engine::Transform* parent, const std::string& text, float size, Engine::Color color, Engine::Vector2 inset = {8, 4}) {
    auto* t = UiKit::Label(parent, text, size, color, inset);
    t->SetFontStyle(Engine::FontStyle::Bold);
    t->SetRaycastTarget(false);
    // Long translations shrink to stay on their tab or bubble instead of breaking a word.
    t->SetResizeTextForBestFit(true);
    // Rounding keeps the lower limit a whole number: size 36 gives 21.6 and so 22, size 84 gives
    // 50.4 and so 50.
    t->SetResizeTextMinSize(std::round(size * 0.6f));
    t->SetResizeTextMaxSize(size);
    return t;
}

// Draws a circle as a square panel whose corner radius is half its side, so size 130 gets radius
// 65. The cast drops a fraction, which is why even sizes give the exact radius.
GameObject* Disc(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 at, float size,
                 Engine::Color color) {
    auto* go = UiKit::Box(name, parent, anchor, at, {size, size});
    UiKit::Panel(go, color, static_cast<int>(size / 2))->SetRaycastTarget(false);
    return go;
}

// Mousy, the shopkeeper: a grey mouse with round ears behind a counter.
GameObject* BuildShopkeeper(Engine::Transform* parent) {
    // The parts overlap and rely on being created from back to front. The ears come first so the
    // head covers their inner edges: their centres lie about 134 from the head's centre, less than
    // the two radii 65 and 105 together. Eyes and nose follow the head, and the apron comes last
    // to cover the chin.
    auto* npc = UiKit::Box("Shopkeeper", parent, {0, 1}, {200, -360}, {300, 300});
    const Engine::Color fur = Palette::Hex(0xB8B3C2), inner = Palette::Hex(0xF2B8C6);
    auto* earL = Disc("EarLeft", npc->transform(), {0.5f, 0.5f}, {-95, 85}, 130, fur);
    Disc("Inner", earL->transform(), {0.5f, 0.5f}, {0, 0}, 80, inner);
    auto* earR = Disc("EarRight", npc->transform(), {0.5f, 0.5f}, {95, 85}, 130, fur);
    Disc("Inner", earR->transform(), {0.5f, 0.5f}, {0, 0}, 80, inner);
    Disc("Head", npc->transform(), {0.5f, 0.5f}, {0, -10}, 210, fur);
    Disc("EyeLeft", npc->transform(), {0.5f, 0.5f}, {-40, 5}, 30, Palette::Dark());
    Disc("EyeRight", npc->transform(), {0.5f, 0.5f}, {40, 5}, 30, Palette::Dark());
    Disc("Nose", npc->transform(), {0.5f, 0.5f}, {0, -35}, 34, Palette::Rose());
    auto* apron = UiKit::Box("Apron", npc->transform(), {0.5f, 0.5f}, {0, -125}, {240, 70});
    UiKit::Panel(apron, Palette::Sky(), 24)->SetRaycastTarget(false);
    auto* pencil = UiKit::Box("Pencil", apron->transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    UiKit::Icon(pencil, "icon_pencil")->SetRaycastTarget(false);
    return npc;
}

}  // namespace

// Builds the popup's object tree in code and stores each part that changes at run time in a field
// of the controller, the presenter or the tab group. A part that is renamed or moved therefore
// still works as long as its field is set, but a new field left unset stays null.
Engine::Prefab PencilStoreTemplates::CreatePopupPrefab() {
    return Engine::Prefab::UI(PencilStorePopupProvider::Address, [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* presenter = root.AddComponent<PencilStorePresenter>();
        // The music steps back while the store is open (also lifting the ducking the store's
        // introduction leaves on).
        auto* ducking = root.AddComponent<Framework::BgmDuckingBehaviour>();
        ducking->_targetVolume = 0.6f;
        ducking->_fadeOutDuration = 0.3f;
        ducking->_fadeInDuration = 0.3f;
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, -20}, {980, 1640});
        UiKit::PopupFrame(panel);
        auto* controller = panel->AddComponent<ProductPageController>();

        // The title ribbon with its shadow, gloss and specular.
        auto* ribbon = UiKit::Box("TitleRibbon", panel->transform(), {0.5f, 1}, {0, -20}, {820, 160});
        controller->_titleRibbonImage = UiKit::Ribbon(ribbon);
        // Only the offset is fixed here, dropping the shadow 8 below the ribbon. The colour
        // belongs to the page, as RibbonShadowColor in ProductPageDef.
        controller->_titleRibbonShadow = ribbon->AddComponent<Engine::Shadow>();
        controller->_titleRibbonShadow->SetEffectDistance({0, -8});
        auto* gloss = UiKit::Box("Gloss", ribbon->transform(), {0.5f, 1}, {0, -28}, {600, 14});
        // Radius 7 is half the strip's height of 14, which gives it fully round ends; the specular
        // below uses the same numbers.
        controller->_titleRibbonGloss = UiKit::Panel(gloss, Palette::Cream(), 7);
        controller->_titleRibbonGloss->SetRaycastTarget(false);
        auto* specular = UiKit::Box("Specular", ribbon->transform(), {0, 1}, {150, -30}, {30, 14});
        controller->_titleRibbonSpecular = UiKit::Panel(specular, Palette::Cream(), 7);
        controller->_titleRibbonSpecular->SetRaycastTarget(false);
        controller->_titleText = BoldLabel(ribbon->transform(), GameData::Texts::Get(Keys::Title), 50, Palette::Cream(), {60, 30});
        controller->_titleText->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});

        // The bubble beside the title.
        auto* titleBubble = UiKit::Box("TitleMessageBubble", panel->transform(), {1, 1}, {-210, -225}, {380, 100});
        UiKit::Panel(titleBubble, Palette::Gold(), 40)->SetRaycastTarget(false);
        // Starts empty because the words depend on the page's state, see TitleMessage in
        // ProductPageDef::StateDef.
        controller->_titleMessageText = BoldLabel(titleBubble->transform(), "", 30, Palette::Dark(), {16, 6});
        controller->_titleMessageBubble = titleBubble;

        // The shopkeeper and the bubble she types into.
        auto* npc = BuildShopkeeper(panel->transform());
        // The animator sits on the shopkeeper's outer box, so ears, face and apron squash
        // together. On "Speak" she is 1.06 wide and 0.94 high at 0.15 seconds, stretches to 1.05
        // high at 0.3 and is back at 1 by 0.5, when the state returns to Idle.
        controller->_npcAnimator = AddAnimator(npc, NpcController, "PencilStoreNpc");
        auto* npcBubble = UiKit::Box("NpcMessageBubble", panel->transform(), {1, 1}, {-290, -380}, {540, 220});
        UiKit::Panel(npcBubble, Palette::Hex(0xFFFFFF), 44)->SetRaycastTarget(false);
        // The tail is a square of the bubble's colour turned by 45 degrees, so one corner points
        // left towards the shopkeeper. Half its diagonal is about 31 and its centre lies 14
        // outside the bubble's edge, so the tip reaches a little under 45 beyond it once its
        // corner is rounded.
        auto* tail = UiKit::Box("Tail", npcBubble->transform(), {0, 0.5f}, {-14, -20}, {44, 44});
        UiKit::Panel(tail, Palette::Hex(0xFFFFFF), 10)->SetRaycastTarget(false);
        tail->transform()->SetLocalEulerAngles({0, 0, 45});
        auto* npcTextBox = UiKit::Box("Text", npcBubble->transform(), {0.5f, 0.5f}, {0, 0}, {500, 190});
        // This text is set up by hand instead of through BoldLabel: it keeps the size 38 and wraps
        // long lines, with no shrinking to fit. The typer sits on the same object and writes into
        // it through _textComp.
        auto* npcText = npcTextBox->AddComponent<Engine::Text>();
        npcText->SetFontSize(38);
        npcText->SetColor(Palette::Dark());
        npcText->SetWrap(true);
        npcText->SetAlignment(Engine::TextAnchor::MiddleLeft);
        npcText->SetRaycastTarget(false);
        auto* typer = npcTextBox->AddComponent<ScenarioPlayer::TextTyper>();
        typer->_textComp = npcText;
        controller->_npcMessageText = typer;
        controller->_npcMessageBubble = npcBubble;

        // The celebration: gold sparks around the shopkeeper.
        auto* tada = UiKit::Box("TadaEffect", panel->transform(), {0, 1}, {200, -360}, {420, 420});
        const Engine::Vector2 sparks[] = {{-170, 140}, {170, 150}, {-190, -60}, {185, -40}, {0, 200}};
        // The bound has to match the number of entries in sparks; a larger one would read past the
        // end of the array.
        for (int i = 0; i < 5; ++i) {
            auto* spark = UiKit::Box("Spark" + std::to_string(i), tada->transform(), {0.5f, 0.5f}, sparks[i], {60, 60});
            UiKit::Icon(spark, "icon_star_full")->SetRaycastTarget(false);
        }
        // Starts hidden, as the celebration belongs to certain states only: TadaEffectActive in
        // ProductPageDef::StateDef is false unless a definition sets it.
        tada->SetActive(false);
        controller->_tadaEffect = tada;

        // The tab bar.
        auto* tabBar = UiKit::Box("TabBar", panel->transform(), {0.5f, 1}, {0, -600}, {880, 110});
        auto* tabs = tabBar->AddComponent<TabGroup>();
        auto* tabGo = UiKit::Box("Tab_DailyAds", tabBar->transform(), {0, 0.5f}, {170, 0}, {320, 104});
        auto* tabBg = UiKit::SlicedImage(tabGo, "button_medium", Palette::Peach(), Palette::Peach(), 36);
        auto* tabButton = tabGo->AddComponent<Engine::Button>();
        tabButton->SetTargetGraphic(tabBg);
        BoldLabel(tabGo->transform(), GameData::Texts::Get(Keys::Pg1_DailyAds_Title), 36, Palette::Dark());
        // A tab is selected by its index in this list. The first entry is index 0, the value of
        // ProductPageType::DailyAds, so further tabs should be added in the order of that enum.
        tabs->_tabs.push_back({tabButton, tabBg});
        // The tab starts with the plain "button_medium" look; this is the sprite the group gives
        // to the selected tab's background.
        tabs->_tabSelectedButtonSprite = UiKit::Sprite("button_medium_pressed");
        auto* badge = UiKit::Box("Badge", tabGo->transform(), {1, 1}, {-14, -14}, {44, 44});
        UiKit::Panel(badge, Palette::Rose(), 22)->SetRaycastTarget(false);
        presenter->_dailyAdsBadge = badge;

        // The page area.
        auto* pageArea = UiKit::Box("Pages", panel->transform(), {0.5f, 0}, {0, 480}, {900, 860});
        UiKit::Panel(pageArea, Palette::Hex(0xFFF1DC), 40)->SetRaycastTarget(false);
        // Makes one container for each page type, so the index in _pages equals the enum value and
        // "Page0" belongs to DailyAds. The containers start empty and inactive; page content is a
        // template of its own, named by PagePrefabAddress in the page's definition.
        for (int i = 0; i < ProductPageTypeCount; ++i) {
            auto* container = UiKit::Box("Page" + std::to_string(i), pageArea->transform(), {0.5f, 0.5f}, {0, 0}, {900, 860});
            container->SetActive(false);
            controller->_pages.push_back(container->transform());
        }

        presenter->_pageController = controller;
        presenter->_tabGroup = tabs;

        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform(), true, {-60, -60});
        root.AddComponent<PencilStoreExit>();
        // The controller first: the presenter shows the first page through it.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {controller, presenter};
    });
}

// Builds the page with one television shared by both states and, below it, a box for each state.
// State0 and State1 have the same anchor, position and size, so they would cover each other if
// both were active; State1 therefore starts inactive.
Engine::Prefab PencilStoreTemplates::CreateDailyAdsPagePrefab() {
    return Engine::Prefab::UI(DailyAdsPageAddress, [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* page = root.AddComponent<ProductPage_DailyAds>();

        // The television: a wooden case, a screen with the offer, two antennas.
        auto* tv = UiKit::Box("TV", root.transform(), {0.5f, 1}, {0, -290}, {560, 400});
        UiKit::Panel(tv, Palette::Hex(0xA9744F), 50)->SetRaycastTarget(false);
        // Side 0 is the left antenna at x -70, turned 25 degrees anticlockwise so its top leans
        // left. Side 1 mirrors both values, and the pair forms a V.
        for (int side = 0; side < 2; ++side) {
            auto* antenna = UiKit::Box(side == 0 ? "AntennaLeft" : "AntennaRight", tv->transform(), {0.5f, 1},
                                       {side == 0 ? -70.0f : 70.0f, 50}, {14, 120});
            UiKit::Panel(antenna, Palette::Outline(), 7)->SetRaycastTarget(false);
            antenna->transform()->SetLocalEulerAngles({0, 0, side == 0 ? 25.0f : -25.0f});
        }
        auto* screen = UiKit::Box("Screen", tv->transform(), {0.5f, 0.5f}, {-30, 0}, {420, 320});
        UiKit::Panel(screen, Palette::Hex(0x3C4E63), 36)->SetRaycastTarget(false);
        // TvController reaches this box by the path "Screen/Offer" and fades its CanvasGroup, from
        // 0.25 while the advert loads to 1 once it is ready. Renaming either box or dropping the
        // group would break the dimming. The group lets one alpha value cover the pencil and the
        // amount together.
        auto* offer = UiKit::Box("Offer", screen->transform(), {0.5f, 0.5f}, {0, 0}, {400, 300});
        offer->AddComponent<Engine::CanvasGroup>();
        auto* icon = UiKit::Box("Pencil", offer->transform(), {0.5f, 0.5f}, {-70, 0}, {160, 160});
        UiKit::Icon(icon, "icon_pencil")->SetRaycastTarget(false);
        auto* amount = UiKit::Box("Amount", offer->transform(), {0.5f, 0.5f}, {90, 0}, {180, 140});
        // The reward is read from the config while the template is being built, so a label already
        // made does not follow a later change. A value of 8 reads "x8".
        BoldLabel(amount->transform(), "x" + std::to_string(GameBase::Config::AdReward_Pencil_Daily.GetValue()), 84, Palette::Gold(), {0, 0});
        // The knobs stand in the strip right of the screen. The screen ends 180 right of the
        // case's centre and the case at 280, and a knob centred at 235 with radius 22 covers 213
        // to 257.
        for (int k = 0; k < 2; ++k) Disc("Knob" + std::to_string(k), tv->transform(), {1, 0.5f}, {-45, k == 0 ? 60.0f : -20.0f}, 44, Palette::Cream());
        page->_tvAnimator = AddAnimator(tv, TvController, "PencilStoreTv");

        // State 0: the advert can be watched today.
        auto* state0 = UiKit::Box("State0", root.transform(), {0.5f, 0}, {0, 170}, {900, 300});
        auto* loading = UiKit::Box("Loading", state0->transform(), {0.5f, 1}, {0, -40}, {700, 70});
        BoldLabel(loading->transform(), GameData::Texts::Get(Keys::Pg1_DailyAds_AdLoading), 34, Palette::Outline());
        page->_loading = loading;
        // This button and the play button below share one place and size, so the page has to show
        // one and hide the other. Both are stored in fields for that switch. This one only
        // displays a status, so it cannot be pressed and has no listener.
        auto* loadingButton = UiKit::MakeButton("AdLoadingButton", state0->transform(), {0.5f, 0}, {0, 90}, {560, 150},
                                                Palette::Hex(0xC9BFB4), GameData::Texts::Get(Keys::Pg1_DailyAds_ButtonLabel_Loading));
        loadingButton->SetInteractable(false);
        page->_adLoadingButton = loadingButton->gameObject();
        auto* playButton = UiKit::MakeButton("AdPlayButton", state0->transform(), {0.5f, 0}, {0, 90}, {560, 150}, Palette::Sage(),
                                             GameData::Texts::Get(Keys::Pg1_DailyAds_ButtonLabel_BeforeWatch));
        // The click handler keeps a Ref and checks it, so a click after the page is destroyed is
        // ignored and no dangling pointer is used.
        Engine::Ref<ProductPage_DailyAds> self(page);
        playButton->onClick.AddListener([self] { if (self) self->HandleClickPlay(); });
        page->_adPlayButton = playButton->gameObject();
        page->_state0 = state0;

        // State 1: watched today; the countdown to tomorrow.
        auto* state1 = UiKit::Box("State1", root.transform(), {0.5f, 0}, {0, 170}, {900, 300});
        auto* timerBox = UiKit::Box("Timer", state1->transform(), {0.5f, 1}, {0, -40}, {420, 80});
        UiKit::Panel(timerBox, Palette::Dark(), 40)->SetRaycastTarget(false);
        // The starting text has the shape FormatCountdown produces, with hours unpadded and
        // minutes and seconds in two digits: 5 hours, 3 minutes and 9 seconds would read
        // "5:03:09".
        page->_timerText = BoldLabel(timerBox->transform(), "0:00:00", 46, Palette::Cream());
        auto* doneButton = UiKit::MakeButton("AdDoneButton", state1->transform(), {0.5f, 0}, {0, 90}, {560, 150},
                                             Palette::Hex(0xC9BFB4), GameData::Texts::Get(Keys::Pg1_DailyAds_ButtonLabel_AfterWatch));
        doneButton->SetInteractable(false);
        state1->SetActive(false);
        page->_state1 = state1;
    });
}

// Builds a world-space object out of sprite renderers, unlike the UI templates here. Sign and
// bubble are siblings under the root, so shrinking the sign to nothing leaves the bubble's size
// and place alone.
Engine::Prefab PencilStoreTemplates::CreateEntranceForUnlockPrefab() {
    return Engine::Prefab(EntranceForUnlockAddress, [](GameObject& root) {
        // The entrance: a small shop sign with a pencil, whose animator hides it while
        // Mousy talks and brings it back afterwards.
        auto* entrance = GameObject::Create("@Entrance", root.transform());
        auto* sign = entrance->AddComponent<Engine::SpriteRenderer>();
        sign->SetSprite(UiKit::Sprite("icon_pencil"));
        // One above the lobby sign's order of 13, so this sign covers that one where they overlap;
        // the bubble's 30 puts it in front of both.
        sign->SetSortingOrder(14);
        // The same 0.012 is the first scale key of the "Hide" state in EntranceController, which
        // shrinks the sign to 0 within 0.3 seconds. Change both together, or the sign jumps in
        // size when hiding starts.
        entrance->transform()->SetLocalScale({0.012f, 0.012f, 1});
        AddAnimator(entrance, EntranceController, "PencilStoreEntrance");
        // The bubble to tap, above the sign.
        auto* bubble = GameObject::Create("@PencilStoreEntranceBubble", root.transform());
        bubble->transform()->SetLocalPosition({0, 1.6f, 0});
        auto* face = bubble->AddComponent<Engine::SpriteRenderer>();
        face->SetSprite(UiKit::Sprite("icon_quest_accept"));
        face->SetSortingOrder(30);
        bubble->transform()->SetLocalScale({0.012f, 0.012f, 1});
        // The layer, the collider and the TapHandler together make the bubble tappable; the sign
        // has none of them. The collider's size is scaled with the object, so 130 times 0.012
        // gives a touch area about 1.56 units wide.
        Core::LayerIndexUtils::SetLayer(*bubble, Core::LayerIndex::WorldTouchable);
        auto* collider = bubble->AddComponent<Engine::BoxCollider2D>();
        collider->SetSize({130, 130});
        bubble->AddComponent<Framework::TapHandler>();
    });
}

// Builds a lookalike of the HUD button that only needs to be seen: it has no button component, and
// its images ignore taps. The CanvasGroup on the root allows the whole look to be faded with one
// value.
Engine::Prefab PencilStoreTemplates::CreateWidgetDummyPrefab() {
    return Engine::Prefab::UI(WidgetDummyAddress, [](GameObject& root) {
        // The HUD button's look: it flies in, grows, shines and jumps onto the HUD.
        root.rectTransform()->SetSizeDelta({150, 150});
        root.AddComponent<Engine::CanvasGroup>();
        // Created before the face so it lies behind it. At 210 against 150 it shows as a rim 30
        // wide on each side, and radius 105 makes it a circle.
        auto* shine = UiKit::Box("Shine", root.transform(), {0.5f, 0.5f}, {0, 0}, {210, 210});
        UiKit::Panel(shine, GameUIBase::Palette::Hex(0xFFF4C8), 105)->SetRaycastTarget(false);
        shine->SetActive(false);
        auto* face = UiKit::Box("Face", root.transform(), {0.5f, 0.5f}, {0, 0}, {150, 150});
        UiKit::SlicedImage(face, "button_medium", GameUIBase::Palette::Cream(), GameUIBase::Palette::Cream(), 40)->SetRaycastTarget(false);
        // The icon hangs under the face and not the root, so it follows whatever moves or scales
        // the face.
        auto* icon = UiKit::Box("Icon", face->transform(), {0.5f, 0.5f}, {0, 6}, {104, 104});
        UiKit::Icon(icon, "icon_pencil")->SetRaycastTarget(false);
    });
}

// Removes each address before registering it again, so running this a second time replaces the
// earlier entries. What gets registered is a builder that calls the matching Create method, not a
// finished prefab. The daily page has an address separate from the popup's, which lets a page
// definition name it.
void PencilStoreTemplates::Register() {
    Engine::Addressables::Unregister(EntranceForUnlockAddress);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(EntranceForUnlockAddress,
                                                          [] { return std::make_shared<Engine::Prefab>(CreateEntranceForUnlockPrefab()); });
    ProductPageDefCollection::Register();
    Engine::Addressables::Unregister(WidgetDummyAddress);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(WidgetDummyAddress,
                                                          [] { return std::make_shared<Engine::Prefab>(CreateWidgetDummyPrefab()); });
    Engine::Addressables::Unregister(PencilStorePopupProvider::Address);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(PencilStorePopupProvider::Address,
                                                          [] { return std::make_shared<Engine::Prefab>(CreatePopupPrefab()); });
    Engine::Addressables::Unregister(DailyAdsPageAddress);
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(DailyAdsPageAddress,
                                                          [] { return std::make_shared<Engine::Prefab>(CreateDailyAdsPagePrefab()); });
}

}  // namespace GameFeature::PencilStore
