/*
 * Registers a builder that assembles the HUD's object tree in code and wires it to the components
 * that run it. Build is the centre: it adds the controller, visibility and enter-effect components
 * to the root, has helpers make the top, the bottom and the left column's widgets, lays out the
 * right column itself, and last hands the created objects to those three components. Some buttons
 * are first offered to a hook through AttachController; when it declines, a fallback hides the
 * button or just its badge. PlayEnterFx later finds the effect component on a built HUD.
 */
#include "GameFeature.TowerWidgets/TowerWidgetCanvas.h"

#include <memory>
#include <string>

#include "GameFeature.TowerWidgets/LevelWidget.h"
#include "GameFeature.TowerWidgets/NonogramPlayButton.h"
#include "GameFeature.TowerWidgets/OpenPopupButton.h"
#include "GameUtils/FlagBehaviours.h"
#include "GameUtils/TowerSentinels.h"
#include "GameFeature.TowerWidgets/QuestWidget.h"
#include "GameFeature.TowerWidgets/TowerWidgetController.h"
#include "GameFeature.TowerWidgets/TowerWidgetEnterFx.h"
#include "GameFeature.TowerWidgets/TowerWidgetsHooks.h"
#include "GameFeature.TowerWidgets/WidgetVisibilityDaemon.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameUIBase/MoneyWidgetTemplates.h"
#include "GameUIBase/QuestCell.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Text.h"

namespace GameFeature::TowerWidgets {

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;

// Makes the gold and pencil widgets once the record's shown values are injected.
class HudMoneyWidgets final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::InjectContext& context) override {
        _displayValues = context.TryResolve<GameModels::DisplayValues>();
        _pencilState = context.TryResolve<GameModels::PencilState>();
    }

protected:
    void Awake() override {
        // Both widgets are made or neither: the gold widget uses only the shown values, yet it is
        // left out too when the pencil state is missing.
        if (!_displayValues || !_pencilState) return;
        GameUIBase::MoneyWidgetTemplates::CreateGoldWidget(transform(), {0, 0.5f}, {190, 0}, _displayValues);
        GameUIBase::MoneyWidgetTemplates::CreatePencilWidget(transform(), {0, 0.5f}, {520, 0}, _displayValues, _pencilState);
    }

private:
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<GameModels::PencilState> _pencilState;
};

// Until the achievements' own HUD controller takes the button over: the button is
// there once the player has an achievement entry (a brand-new player has none).
class AchievementButtonStandIn final : public Engine::Component, public Engine::IInjectable {
public:
    GameObject* _container = nullptr;

    void Inject(Engine::InjectContext& context) override { _userData = context.TryResolve<GameModels::UserData>(); }

protected:
    void OnEnable() override {
        // Checked only on enable, so an entry gained while the HUD stays enabled shows the button
        // at the next enable. The component sits on the HUD's root, not on the container it
        // switches, so hiding the container does not stop later checks.
        if (_container && _userData) _container->SetActive(!_userData->AchievementRepo->ExposeData().empty());
    }

private:
    std::shared_ptr<GameModels::UserData> _userData;
};

// Passing the same anchor and pivot puts a group flush against an edge: with {0.5, 1} for both,
// the group's own top centre lies on the parent's top centre. The zero offset counts from there.
Engine::RectTransform* Group(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 size) {
    GameObject* go = UiKit::Box(name, parent, anchor, {0, 0}, size);
    go->rectTransform()->SetPivot(pivot);
    return go->rectTransform();
}

// A slot of a side column: the slot stays, its first child slides.
GameObject* Slot(const char* name, Transform* column, float y) {
    // The height y counts from the column's middle, upwards positive. Slots are 170 tall and Build
    // spaces them 190 apart on the left and 170 on the right, so on the right they just touch; a
    // smaller step would make them overlap.
    GameObject* slot = UiKit::Box(std::string(name) + "Slot", column, {0.5f, 0.5f}, {0, y}, {170, 170});
    return slot;
}

// A round icon button of the side columns.
Engine::Button* IconButton(const char* name, Transform* parent, const char* icon, Engine::Color color) {
    GameObject* go = UiKit::Box(name, parent, {0.5f, 0.5f}, {0, 0}, {150, 150});
    Engine::Image* face = UiKit::SlicedImage(go, "button_medium", color, color, 40);
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(face);
    GameObject* iconBox = UiKit::Box("Icon", go->transform(), {0.5f, 0.5f}, {0, 6}, {104, 104});
    // The icon takes no raycasts, so a click on it lands on the face, which is the button's target
    // graphic.
    UiKit::Icon(iconBox, icon)->SetRaycastTarget(false);
    return button;
}

// Makes a marker 18 in from the parent's top right corner. Nothing here hides it, so the caller
// has to hand it to a component that switches it, or hide it or an object above it.
GameObject* Badge(Transform* parent) {
    GameObject* badge = UiKit::Box("Badge", parent, {1, 1}, {-18, -18}, {44, 44});
    UiKit::Panel(badge, Palette::Rose(), 22)->SetRaycastTarget(false);
    return badge;
}

// The feature's own controller when the tower provides one.
bool AttachController(HudButton which, GameObject* target, Engine::Button* button, GameObject* badge) {
    // An unset hook and a hook that declines both give false, so callers need one fallback path.
    // The target is the object whose visibility the feature governs, and it may be larger than the
    // button: the settings pass the button itself, the achievements their slot, the pencil store
    // and the skins their container.
    const auto& attach = TowerWidgetsHooks::Current().AttachButtonController;
    return attach && attach(which, target, button->gameObject(), badge);
}

void BuildTop(Transform* root, GameObject* hudRoot) {
    Engine::RectTransform* top = Group("TopGroup", root, {0.5f, 1}, {0.5f, 1}, {1080, 200});
    GameObject* money = UiKit::Box("MoneyWidgets", top, {0, 0.5f}, {0, -10}, {0, 0});
    // With the anchors at 0 and 1 across, a width delta of 0 makes the strip as wide as the 1080
    // group. Both vertical anchors are 0.5, so 120 is its plain height.
    money->rectTransform()->SetAnchorMin({0, 0.5f});
    money->rectTransform()->SetAnchorMax({1, 0.5f});
    money->rectTransform()->SetSizeDelta({0, 120});
    money->AddComponent<HudMoneyWidgets>();
    Engine::Button* settings = IconButton("SettingsButton", top, "icon_gear", Palette::Cream());
    // IconButton centres its button, so this one is moved to the right edge and shrunk from 150 to
    // 130. Both anchors have to move: with only the maximum changed, the button would stretch over
    // half the group, 540 + 130 = 670 wide.
    settings->gameObject()->rectTransform()->SetAnchorMin({1, 0.5f});
    settings->gameObject()->rectTransform()->SetAnchorMax({1, 0.5f});
    settings->gameObject()->rectTransform()->SetAnchoredPosition({-100, -10});
    settings->gameObject()->rectTransform()->SetSizeDelta({130, 130});
    settings->gameObject()->AddComponent<OpenPopupButton>()->_address = TowerWidgetCanvas::SettingsPopupAddress;
    GameObject* settingsBadge = Badge(settings->transform());
    // Without a controller the button stays and still has its popup address; only the badge goes,
    // as nothing here would ever update it.
    if (!AttachController(HudButton::Settings, settings->gameObject(), settings, settingsBadge)) settingsBadge->SetActive(false);
    (void)hudRoot;
}

// Builds the play button's parts and passes them to one NonogramPlayButton on the holder. The cost
// badge, the difficulty button and the bubble are children of the holder rather than of the
// clickable PlayButton, so hiding or scaling that object alone leaves them as they are.
NonogramPlayButton* BuildBottom(Transform* root) {
    Engine::RectTransform* bottom = Group("BottomGroup", root, {0.5f, 0}, {0.5f, 0}, {1080, 420});
    GameObject* holder = UiKit::Box("NonogramPlayButton", bottom, {0.5f, 0}, {0, 190}, {440, 210});
    auto* play = holder->AddComponent<NonogramPlayButton>();

    GameObject* buttonGo = UiKit::Box("PlayButton", holder->transform(), {0.5f, 0.5f}, {0, 0}, {440, 210});
    Engine::Image* face = UiKit::SlicedImage(buttonGo, "button_play", Engine::Color::white(), Palette::Gold(), 40);
    auto* button = buttonGo->AddComponent<Engine::Button>();
    button->SetTargetGraphic(face);
    GameObject* levelBox = UiKit::Box("Level", buttonGo->transform(), {0.5f, 0.5f}, {0, 12}, {400, 170});
    Engine::Text* level = UiKit::Label(levelBox->transform(), "1", 112, Palette::Cream(), {0, 0});
    level->SetFontStyle(Engine::FontStyle::Bold);
    // The level's outline is a shadow dropped 6 straight down. Its colour is not set here: the
    // play button receives one colour for Normal and one for Hard.
    auto* outline = level->gameObject()->AddComponent<Engine::Shadow>();
    outline->SetEffectDistance({0, -6});
    play->_button = button;
    play->_levelText = level;
    play->_levelTextOutline = outline;
    play->_normalOutlineColor = Palette::Hex(0xB07A1E);
    play->_hardOutlineColor = Palette::Hex(0x2A2850);
    play->_hardModeSprite = UiKit::Sprite("button_play_hard");

    // The cost: a pencil and how many the level takes, at the button's corner.
    GameObject* cost = UiKit::Box("CostBadge", holder->transform(), {1, 1}, {-20, -6}, {150, 76});
    UiKit::Panel(cost, Palette::Cream(), 38)->SetRaycastTarget(false);
    GameObject* costIcon = UiKit::Box("Icon", cost->transform(), {0, 0.5f}, {36, 0}, {64, 64});
    UiKit::Icon(costIcon, "icon_pencil")->SetRaycastTarget(false);
    GameObject* costNumber = UiKit::Box("Number", cost->transform(), {0.5f, 0.5f}, {26, 0}, {80, 64});
    play->_costText = UiKit::Label(costNumber->transform(), "", 48, Palette::Dark(), {0, 0});
    play->_costText->SetFontStyle(Engine::FontStyle::Bold);
    play->_costBadge = cost;
    play->_costColor = Palette::Dark();
    play->_notEnoughCostColor = Palette::Hex(0xC8484F);

    // The difficulty button: an empty star in Normal, a full one in Hard.
    GameObject* difficulty = UiKit::Box("DifficultyButton", holder->transform(), {1, 0.5f}, {80, -20}, {110, 110});
    Engine::Image* star = UiKit::Icon(difficulty, "icon_star_empty");
    auto* difficultyButton = difficulty->AddComponent<Engine::Button>();
    difficultyButton->SetTargetGraphic(star);
    play->_difficultyButton = difficultyButton;
    // Only the Hard star is handed over; the Normal one is the sprite the image already carries.
    // The button's face above is treated the same way.
    play->_hardModeDifficultySprite = UiKit::Sprite("icon_star_full");

    GameObject* bubble = UiKit::Box("MessageBubble", holder->transform(), {0.5f, 1}, {0, 70}, {360, 100});
    UiKit::Panel(bubble, Palette::Cream(), 40)->SetRaycastTarget(false);
    UiKit::Label(bubble->transform(), "", 44, Palette::Dark(), {16, 8});
    // Only the bubble object is passed on; its label is reachable as a child of it.
    play->_messageBubble = bubble;
    return play;
}

GameObject* BuildLevelWidget(Transform* slot) {
    GameObject* widget = UiKit::Box("LevelWidget", slot, {0.5f, 0.5f}, {0, 0}, {150, 150});
    // Unlike the icon above it, the panel does not have its raycasts switched off, so the widget's
    // whole square can be hit.
    UiKit::Panel(widget, Palette::Cream(), 40);
    GameObject* icon = UiKit::Box("Icon", widget->transform(), {0.5f, 0.5f}, {0, 16}, {96, 96});
    UiKit::Icon(icon, "icon_tower")->SetRaycastTarget(false);
    GameObject* number = UiKit::Box("Number", widget->transform(), {0.5f, 0}, {0, 30}, {140, 60});
    Engine::Text* text = UiKit::Label(number->transform(), "1", 48, Palette::Dark(), {0, 0});
    text->SetFontStyle(Engine::FontStyle::Bold);
    widget->AddComponent<LevelWidget>()->_levelText = text;
    return widget;
}

// Builds two layers: the outer object carries the QuestWidget and its canvas group, the inner one
// the QuestCell with the drawn parts. The widget knows only the cell and the group, so a new
// visual part belongs in the cell's fields.
QuestWidget* BuildQuestWidget(Transform* slot) {
    GameObject* widget = UiKit::Box("QuestWidget", slot, {0.5f, 0.5f}, {0, 0}, {170, 170});
    auto* group = widget->AddComponent<Engine::CanvasGroup>();
    auto* quest = widget->AddComponent<QuestWidget>();
    quest->_canvasGroup = group;

    GameObject* cellGo = UiKit::Box("QuestCell", widget->transform(), {0.5f, 0.5f}, {0, 0}, {170, 170});
    // At 186 against the inner face's 160, the highlight reaches 13 beyond it on each side.
    GameObject* highlight = UiKit::Box("Highlight", cellGo->transform(), {0.5f, 0.5f}, {0, 0}, {186, 186});
    UiKit::Panel(highlight, Palette::Hex(0xFFE9A8), 56)->SetRaycastTarget(false);
    GameObject* innerGo = UiKit::Box("Inner", cellGo->transform(), {0.5f, 0.5f}, {0, 0}, {160, 160});
    Engine::Image* inner = UiKit::SlicedImage(innerGo, "button_medium", Engine::Color::white(), Palette::Gold(), 48);
    auto* button = innerGo->AddComponent<Engine::Button>();
    button->SetTargetGraphic(inner);
    // The three icons share one spot and size inside the button, so they would cover one another
    // if more than one stayed active. Each is given to the cell as an object of its own for that
    // reason.
    auto icon = [&](const char* name, const char* sprite) {
        GameObject* box = UiKit::Box(name, innerGo->transform(), {0.5f, 0.5f}, {0, 8}, {110, 110});
        UiKit::Icon(box, sprite)->SetRaycastTarget(false);
        return box;
    };
    auto* cell = cellGo->AddComponent<GameUIBase::QuestCell>();
    cell->_highlightEffect = highlight;
    cell->_inner = inner;
    cell->_iconMissionAccept = icon("IconMissionAccept", "icon_quest_accept");
    cell->_iconMission = icon("IconMission", "icon_quest_mission");
    cell->_iconNewCat = icon("IconNewCat", "icon_new_cat");
    GameObject* progress = UiKit::Box("Progress", cellGo->transform(), {0.5f, 0}, {0, 0}, {120, 52});
    UiKit::Panel(progress, Palette::Cream(), 26)->SetRaycastTarget(false);
    cell->_progressContainer = progress;
    cell->_progressText = UiKit::Label(progress->transform(), "", 38, Palette::Dark(), {4, 2});
    cell->_progressText->SetFontStyle(Engine::FontStyle::Bold);
    GameObject* fulfilled = UiKit::Box("FulfilledBadge", cellGo->transform(), {1, 1}, {-16, -16}, {60, 60});
    UiKit::Icon(fulfilled, "icon_check")->SetRaycastTarget(false);
    cell->_fulfilledBadge = fulfilled;
    // Anchored to the cell's right side and shifted 250 further right, so the message opens from
    // the left column towards the middle of the screen.
    GameObject* bubble = UiKit::Box("MessageBubble", cellGo->transform(), {1, 0.5f}, {250, 0}, {400, 110});
    UiKit::Panel(bubble, Palette::Cream(), 40)->SetRaycastTarget(false);
    cell->_messageText = UiKit::Label(bubble->transform(), "", 40, Palette::Dark(), {20, 8});
    cell->_messageBubble = bubble;
    // The listener holds the cell by raw pointer, so the button must not outlive it. Both are in
    // the same tree: the button's object is a child of the cell's.
    button->onClick.AddListener([cell] { cell->HandleOnClickCell(); });
    quest->_cell = cell;
    return quest;
}

void Build(GameObject& root) {
    UiKit::Stretch(&root);
    Transform* r = root.transform();
    // These three are added first, but their references are assigned only at the end of Build,
    // when the objects exist. Until then they have nothing to work on.
    auto* controller = root.AddComponent<TowerWidgetController>();
    auto* visibility = root.AddComponent<WidgetVisibilityDaemon>();
    auto* enterFx = root.AddComponent<TowerWidgetEnterFx>();

    BuildTop(r, &root);
    // The play button and the side columns leave the screen to the interior shop, which
    // keeps only the top (the gold) in view. They sit under a full-screen node of their
    // own, so the shop's hiding never fights the groups' slides, which activate and
    // deactivate the groups themselves.
    GameObject* hideInShop = UiKit::Box("HideOnInteriorShop", r, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The box starts with no size, so it has to be stretched over the root before the groups are
    // anchored to it. Otherwise its left, right and bottom edges would all coincide at the centre,
    // and the groups with them.
    UiKit::Stretch(hideInShop);
    hideInShop->AddComponent<GameUtils::HideOnInteriorShopBehaviour>();
    Transform* shopHidden = hideInShop->transform();
    NonogramPlayButton* play = BuildBottom(shopHidden);

    Engine::RectTransform* left = Group("LeftGroup", shopHidden, {0, 0.5f}, {0, 0.5f}, {200, 900});
    left->gameObject()->AddComponent<Engine::CanvasGroup>();
    GameObject* levelWidget = BuildLevelWidget(Slot("LevelWidget", left, 330)->transform());
    QuestWidget* quest = BuildQuestWidget(Slot("QuestWidget", left, 140)->transform());
    GameObject* letterSlot = Slot("DevelopersLetter", left, -50);
    Engine::Button* letter = IconButton("DevelopersLetterButton", letterSlot->transform(), "icon_letter", Palette::Cream());
    letter->gameObject()->AddComponent<OpenPopupButton>()->_address = TowerWidgetCanvas::DevelopersLetterAddress;
    GameObject* letterBadge = Badge(letter->transform());
    // Without a controller the whole slot is hidden, button and badge included. A controller is
    // given the button as its target, so hiding that leaves the slot itself in place.
    if (!AttachController(HudButton::DevelopersLetter, letter->gameObject(), letter, letterBadge)) letterSlot->SetActive(false);

    Engine::RectTransform* right = Group("RightGroup", shopHidden, {1, 0.5f}, {1, 0.5f}, {200, 900});
    right->gameObject()->AddComponent<Engine::CanvasGroup>();
    // Gets no popup address, unlike the album below; the button and its mission flag go to the
    // TowerWidgetController at the end. The gallery button is handed over likewise.
    Engine::Button* shop = IconButton("InteriorShopButton", Slot("InteriorShop", right, 330)->transform(), "icon_shop", Palette::Cream());
    GameObject* shopFlag = UiKit::Box("MissionFlag", shop->transform(), {1, 1}, {-20, -20}, {64, 64});
    UiKit::Icon(shopFlag, "icon_quest_mission")->SetRaycastTarget(false);
    Engine::Button* gallery = IconButton("GalleryButton", Slot("Gallery", right, 160)->transform(), "icon_gallery", Palette::Cream());
    // The gallery's badge: on while a finished theme's badge is marked.
    gallery->gameObject()->AddComponent<GameUtils::NotiBadgeSwitcher_NonogramThemeDone>()->_badge = Badge(gallery->transform());
    Engine::Button* album = IconButton("AlbumButton", Slot("Album", right, -10)->transform(), "icon_album", Palette::Cream());
    album->gameObject()->AddComponent<OpenPopupButton>()->_address = TowerWidgetCanvas::AlbumPopupAddress;
    GameObject* albumBadge = Badge(album->transform());
    Engine::Button* achievement =
        IconButton("AchievementButton", Slot("Achievement", right, -180)->transform(), "icon_trophy", Palette::Cream());
    achievement->gameObject()->AddComponent<OpenPopupButton>()->_address = TowerWidgetCanvas::AchievementPopupAddress;
    // The slot was made inline, so it is fetched back as the button's parent. Wrapping the button
    // in a further object would make this return the wrapper instead.
    GameObject* achievementSlot = achievement->transform()->parent()->gameObject();
    GameObject* achievementBadge = Badge(achievement->transform());
    if (!AttachController(HudButton::Achievement, achievementSlot, achievement, achievementBadge)) {
        achievementBadge->SetActive(false);
        // Takes over the slot's visibility when no controller does. Adding it beside a controller
        // would leave two components switching the same slot.
        root.AddComponent<AchievementButtonStandIn>()->_container = achievementSlot;
    }
    // The pencil store, at the top of the right column (the store's introduction hides
    // the left and bottom edges while the button flies in): a container (shown once the
    // store was opened) holding the button and the spot the introduction points at.
    GameObject* storeSlot = Slot("PencilStore", right, 500);
    GameObject* storeContainer = UiKit::Box("PencilStoreWidgetContainer", storeSlot->transform(), {0.5f, 0.5f}, {0, 0}, {170, 170});
    Engine::Button* store = IconButton("PencilStoreWidget", storeContainer->transform(), "icon_pencil", Palette::Cream());
    GameObject* storeBadge = Badge(store->transform());
    // A point without size, whose pointer is not kept: the name is the only handle to it, so it
    // has to come from the shared constant. As a child of the container it moves and hides with
    // the button.
    UiKit::Box(TowerWidgetCanvas::PencilStoreWidgetGuide, storeContainer->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    if (!AttachController(HudButton::PencilStore, storeContainer, store, storeBadge)) storeContainer->SetActive(false);

    // The tower skins: the container shows once the player may choose among skins.
    GameObject* skinSlot = Slot("TowerSkin", right, -350);
    GameObject* skinContainer = UiKit::Box("TowerSkinWidgetContainer", skinSlot->transform(), {0.5f, 0.5f}, {0, 0}, {170, 170});
    Engine::Button* skin = IconButton("TowerSkinWidget", skinContainer->transform(), "icon_skin", Palette::Cream());
    GameObject* skinBadge = Badge(skin->transform());
    // The container, not the slot, is the target, so the slot keeps its place in the column either
    // way. When no controller accepts it, nothing in this code shows the container again.
    if (!AttachController(HudButton::TowerSkin, skinContainer, skin, skinBadge)) skinContainer->SetActive(false);

    controller->_levelWidget = levelWidget;
    controller->_interiorShopButton = shop;
    controller->_interiorShopMissionFlag = shopFlag;
    controller->_albumButton = album;
    controller->_albumBadge = albumBadge;
    controller->_galleryButton = gallery;
    // This is the holder with the cost badge, the star and the bubble, not just the clickable
    // PlayButton inside it.
    controller->_nonogramPlayButton = play->gameObject();

    // The builders of these two groups do not return them, so they are looked up by name, each
    // under its own parent. A name changed in BuildTop or BuildBottom has to change here as well.
    // The casts are unchecked and rely on Group making objects with a RectTransform.
    visibility->_topGroup = static_cast<Engine::RectTransform*>(r->Find("TopGroup"));
    visibility->_bottomGroup = static_cast<Engine::RectTransform*>(shopHidden->Find("BottomGroup"));
    visibility->_leftGroup = left;
    visibility->_rightGroup = right;
    visibility->_questWidget = quest;

    enterFx->_canvas = &root;
    enterFx->_questWidget = quest;
}

}  // namespace

// Nothing is built at this point: the tree is made when the prefab runs the callback on a root
// object. The lambdas capture nothing, so they stay valid for as long as the registration does.
void TowerWidgetCanvas::Register() {
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] {
        return std::make_shared<Engine::Prefab>(Engine::Prefab::UI(Address, [](GameObject& root) { Build(root); }));
    });
}

// A null HUD, or an object without the effect component, is passed over silently, so callers need
// no check of their own.
void TowerWidgetCanvas::PlayEnterFx(GameObject* hud) {
    if (!hud) return;
    if (auto* fx = hud->GetComponent<TowerWidgetEnterFx>()) fx->Play();
}

}  // namespace GameFeature::TowerWidgets
