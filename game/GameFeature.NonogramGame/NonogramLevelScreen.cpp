/*
 * Builds the play screen in code and wires its components to each other. Create instantiates the
 * root asleep, fills the context on it, has the view build the tree and only then moves the root
 * under its real parent. The context is the state shared by nearly all parts, which keep plain
 * pointers to it or its members. Within BuildScreen the order matters twice: later siblings are
 * drawn over earlier ones, and the board can be wired only after both control schemes exist.
 */
#include "GameFeature.NonogramGame/NonogramLevelScreen.h"

#include "GameFeature.NonogramGame/NonogramBoardContainerMaterialSetter.h"

#include "CoreScene/GlobalStage.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "CoreScene/GlobalStage.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "GameBase/Nonogram/NonogramLevelConverter.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/Hinter.h"
#include "GameFeature.NonogramGame/NonogramMenu.h"
#include "GameFeature.NonogramGame/NonogramSkinControllers.h"
#include "GameFeature.NonogramGame/WrongGuessDisplay.h"
#include "GameModels/DisplayValues.h"
#include "engine/Assets/Addressables.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/Hinter.h"
#include "GameFeature.NonogramGame/NonogramMenu.h"
#include "GameFeature.NonogramGame/NonogramSkinControllers.h"
#include "GameFeature.NonogramGame/WrongGuessDisplay.h"
#include "GameModels/DisplayValues.h"
#include "engine/Assets/Addressables.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "GameFeature.NonogramGame/AnalyticsSink.h"
#include "GameFeature.NonogramGame/BoardArt.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/ClueLayer.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/NonogramGame.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramSnapshotAutoSaver.h"
#include "GameUIBase/UiKit.h"
#include "engine/Input/Input.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGame {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::UiKit;
namespace NG = GameBase::Nonogram;

GameObject* Child(const std::string& name, Engine::Transform* parent) { return GameObject::CreateUI(name, parent); }

// A child rectangle anchored and pivoted at its lower-left corner.
GameObject* Corner(const std::string& name, Engine::Transform* parent, Vector2 position, Vector2 size) {
    // With anchors and pivot all at the corner, the position is the offset from the parent's
    // lower-left corner and the size delta is the plain size. Board cells can therefore be placed
    // by simple multiplication.
    auto* go = Child(name, parent);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

Engine::Image* Picture(GameObject* go, std::shared_ptr<Engine::Sprite> sprite, Color color, bool sliced = false) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(std::move(sprite));
    if (sliced) image->SetType(Engine::Image::Type::Sliced);
    image->SetColor(color);
    // Pictures are decoration: with the raycast target off, touches pass through to the surface or
    // button meant to take them.
    image->SetRaycastTarget(false);
    return image;
}

std::shared_ptr<Engine::Sprite> Gradient(Color top, Color bottom) {
    auto t = std::make_shared<Engine::Texture>(2, 128);
    for (int y = 0; y < 128; ++y) {
        // Row 0 gets exactly the bottom colour and row 127 exactly the top one, which is why the
        // divisor is 127 and not 128. Two columns are enough, since the colour does not change
        // across.
        const float f = y / 127.0f;
        const Color c(bottom.r + (top.r - bottom.r) * f, bottom.g + (top.g - bottom.g) * f, bottom.b + (top.b - bottom.b) * f, 1);
        for (int x = 0; x < 2; ++x) t->SetPixel(x, y, BoardView::ToColor32(c));
    }
    t->Apply();
    return Engine::Sprite::Create(t);
}

// Needs provider, touch control and cross control already set on the game, since the last lines
// write into them. It also sets the game's board origin and clue layer, which BuildScreen uses
// right afterwards.
void BuildBoard(NonogramGameContext& ctx, NonogramGame& game, Engine::Transform* container) {
    const ColorChipset& chips = ctx.ColorChipset();
    const BoardSizeConfig& cfg = ctx.BoardLayout.GetBoardSizeConfig();
    const int size = ctx.BoardLayout.Size();
    // A cell is 100 units before scaling, so a 10 x 10 board at scale 0.8 takes 800 units on
    // screen. The panel is measured with this scaled extent, while the view below keeps its
    // unscaled 1000.
    const float board = size * 100 * cfg.Scale;
    const float clueW = cfg.HorizontalClueSizeConfig.Size.x, clueH = cfg.VerticalClueSizeConfig.Size.y;
    // The panel behind the board and its clues.
    auto* panel = Corner("BoardContainerPanel", container, {cfg.Position.x - clueW - 18, cfg.Position.y - 18},
                         {clueW + board + 36, clueH + board + 30});
    Engine::Image* panelImage = UiKit::Panel(panel, chips[ColorChip::Board_Container], 44);
    panelImage->SetRaycastTarget(false);
    // The setter gets its context and image before Apply is called, and Apply runs here once so
    // the panel has its look from the beginning.
    auto* material = panel->AddComponent<NonogramBoardContainerMaterialSetter>();
    material->_context = &ctx;
    material->_image = panelImage;
    material->Apply(chips);

    // A zero-size point at the board's corner. The clue layer, the board view, the effects, the
    // hint markers and the bubbles all hang from it, so they share one origin and move together.
    auto* origin = Corner("BoardOrigin", container, cfg.Position, {0, 0});
    game._boardOrigin = origin->rectTransform();
    auto* clues = Corner("ClueLayer", origin->transform(), {0, 0}, {0, 0});
    game._clueLayer = clues->AddComponent<ClueLayer>();

    auto* viewGo = Corner("BoardView", origin->transform(), {0, 0}, {size * 100.0f, size * 100.0f});
    auto* view = viewGo->AddComponent<BoardView>();
    game._boardView = view;
    // The children are made from back to front: background, fills, thin grid, bold grid, frame,
    // cross guide, touch surface. Reordering them would, for example, let the fills cover the grid
    // lines.
    auto* bg = Child("Bg", viewGo->transform());
    UiKit::Stretch(bg);
    view->_bg = bg->AddComponent<Engine::Image>();
    view->_bg->SetSprite(BoardArt::WhiteSprite());
    view->_bg->SetColor(chips[ColorChip::Board_Board]);
    view->_bg->SetRaycastTarget(false);
    auto* fillGo = Child("Fill", viewGo->transform());
    UiKit::Stretch(fillGo);
    // The pivot at the lower-left puts the local origin on the board's corner, as in the view
    // itself. The grids and the touch surface get the same pivot, so one coordinate means the same
    // cell in each of them.
    fillGo->rectTransform()->SetPivot({0, 0});
    view->BoardFill = fillGo->AddComponent<BoardFill>();
    view->BoardFill->SetRaycastTarget(false);
    auto* thin = Child("GridNormal", viewGo->transform());
    UiKit::Stretch(thin);
    thin->rectTransform()->SetPivot({0, 0});
    view->_boardGridNormal = thin->AddComponent<BoardGridNormal>();
    view->_boardGridNormal->SetRaycastTarget(false);
    auto* bold = Child("GridBold", viewGo->transform());
    UiKit::Stretch(bold);
    bold->rectTransform()->SetPivot({0, 0});
    view->_boardGridBold = bold->AddComponent<BoardGridBold>();
    view->_boardGridBold->SetRaycastTarget(false);
    auto* frame = Child("Frame", viewGo->transform());
    UiKit::Stretch(frame, {-14, -14});
    Picture(frame, BoardArt::RingSprite(), chips[ColorChip::Board_GridBold], true);
    // Built inactive; the view keeps the object in order to show it later.
    frame->SetActive(false);
    view->_boardFrame = frame;

    // The cross key's guide: the row and column indicators and the cursor.
    auto* guide = Child("CrossGuide", viewGo->transform());
    UiKit::Stretch(guide);
    // One cell high and as wide as the board; the vertical line is its mirror image. Both start at
    // cell (0, 0), and the cross control receives their rectangles so that it can move them.
    auto* hLine = Corner("HorizontalLine", guide->transform(), {0, 0}, {size * 100.0f, 100});
    Picture(hLine, UiKit::RoundedSprite(8), chips[ColorChip::Board_LineIndicator], true);
    auto* vLine = Corner("VerticalLine", guide->transform(), {0, 0}, {100, size * 100.0f});
    Picture(vLine, UiKit::RoundedSprite(8), chips[ColorChip::Board_LineIndicator], true);
    auto* focus = Corner("Focus", guide->transform(), {0, 0}, {100, 100});
    auto* focusImage = Picture(focus, BoardArt::RingSprite(), chips[ColorChip::Board_CellFocusIdle], true);
    focusImage->SetPixelsPerUnitMultiplier(1.6f);
    // Hidden from the start, because the guide belongs to the cross keys and means nothing under
    // the touch scheme.
    guide->SetActive(false);

    // Made last, so it lies over the rest of the view. It is the view's only part here given a
    // raycast area, and the touch control reads its events through the invoker.
    auto* surface = Child("TouchSurface", viewGo->transform());
    UiKit::Stretch(surface);
    surface->rectTransform()->SetPivot({0, 0});
    surface->AddComponent<RaycastArea>();
    auto* invoker = surface->AddComponent<TouchControlEventInvoker>();

    // Links the two halves built by different functions: the controls lie under the controls root,
    // while the surface and the guide lie under the board.
    game._controlProvider->_touchControl->_eventInvoker = invoker;
    auto* cross = game._controlProvider->_crossControl;
    cross->_crossGuide = guide;
    cross->_focus = focus->rectTransform();
    cross->_focusImage = focusImage;
    cross->_horizontalLineIndicator = hLine->rectTransform();
    cross->_verticalLineIndicator = vLine->rectTransform();
    cross->_clueLayer = game._clueLayer;
}

// The touch scheme's toggle: fill on the left, cross on the right; the white knob sits
// on the mode in use and shows its mark, the other slot shows its mark dimmed.
void BuildTouchControl(NonogramGameContext& ctx, ControlProvider& provider, Engine::Transform* root) {
    const ColorChipset& chips = ctx.ColorChipset();
    // Centred on the 1080-wide layout: 310 + 460 / 2 = 540.
    auto* go = Corner("TouchControl", root, {310, 230}, {460, 190});
    auto* touch = go->AddComponent<TouchControl>();
    auto* layout = go->AddComponent<ControlLayout>();
    // Each scheme carries its own layout values, so the placing of board, title and mistake
    // counter is stored with the scheme it belongs to. The cross scheme differs in lifting the
    // board by 40.
    layout->BoardPositionY = 0;
    layout->TitlePositionY = -80;
    layout->TitleScale = 1;
    layout->MistakePositionY = -175;
    // A zero-size anchor for the single hint button that both schemes share. Counted from the
    // controls root it lies at (930, 360), and the cross scheme's anchor at (930, 470).
    layout->HintButtonParent = Corner("HintAnchor", go->transform(), {620, 130}, {0, 0})->transform();
    touch->_eventBus = &ctx.EventBus;
    auto* shadow = Child("Shadow", go->transform());
    UiKit::Stretch(shadow, {-4, -4});
    shadow->rectTransform()->SetAnchoredPosition({0, -8});
    UiKit::Panel(shadow, chips[ColorChip::Control_ToggleShadow], 70)->SetRaycastTarget(false);
    auto* button = go->AddComponent<Engine::Button>();
    // This panel keeps its raycast setting, unlike the decorative ones around it, so that the
    // toggle has an area to be clicked.
    auto* container = UiKit::Panel(go, chips[ColorChip::Control_ToggleContainer], 70);
    (void)container;
    // The plain pointer is good for as long as the listener is, because button and touch control
    // sit on the same object.
    button->onClick.AddListener([touch] { touch->HandleClickToggleButton(); });
    auto slot = [&](const char* name, float x, std::shared_ptr<Engine::Sprite> icon, ColorChip chip, float iconSize) {
        auto* s = UiKit::Box(name, go->transform(), {0, 0.5f}, {x, 0}, {iconSize, iconSize});
        Picture(s, std::move(icon), chips[chip]);
        return s;
    };
    auto knob = [&](const char* name, float x, std::shared_ptr<Engine::Sprite> icon, ColorChip chip) {
        auto* k = UiKit::Box(name, go->transform(), {0, 0.5f}, {x, 0}, {200, 150});
        UiKit::Panel(k, chips[ColorChip::Control_ToggleControl], 56)->SetRaycastTarget(false);
        auto* mark = UiKit::Box("Mark", k->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110});
        Picture(mark, std::move(icon), chips[chip]);
        return k;
    };
    touch->_slotPositive = slot("SlotPositive", 120, BoardArt::SquareSprite(), ColorChip::Control_ToggleSlotIcon, 96);
    touch->_slotNegative = slot("SlotNegative", 340, BoardArt::CrossSprite(), ColorChip::Control_ToggleSlotIcon, 96);
    // Each knob gets the same position as the slot of its mode and is made after both slots, so a
    // visible knob covers its dimmed mark.
    touch->_controlPositive = knob("ControlPositive", 120, BoardArt::SquareSprite(), ColorChip::Control_ControlO);
    touch->_controlNegative = knob("ControlNegative", 340, BoardArt::CrossSprite(), ColorChip::Control_ControlX);
    provider._touchControl = touch;
}

ColorChipBinder* Arrow(const ColorChipset& chips, Engine::Transform* parent, const char* name, Vector2 position, float angle) {
    auto* go = UiKit::Box(name, parent, {0.5f, 0.5f}, position, {150, 150});
    auto* bg = UiKit::Panel(go, chips[ColorChip::Control_CrossNormal], 40);
    go->AddComponent<CrossKeyArrow>();
    auto* mark = UiKit::Box("Mark", go->transform(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    // The sprite points right at angle 0, so Up turns it by 90 and Left by 180. Only the mark is
    // turned; the key's square background stays upright.
    mark->transform()->SetLocalEulerAngles({0, 0, angle});
    auto* icon = Picture(mark, BoardArt::ArrowSprite(), chips[ColorChip::Control_CrossPressed]);
    auto* binder = go->AddComponent<ColorChipBinder>();
    // Pairs each graphic with the chip it takes its colour from. The cross key receives this
    // binder, one per direction, and through it reaches both the background and the arrow.
    binder->Bindings = {{ColorChip::Control_CrossNormal, bg}, {ColorChip::Control_CrossPressed, icon}};
    return binder;
}

PushButton* ModeButton(const ColorChipset& chips, Engine::Transform* parent, const char* name, Vector2 position,
                       std::shared_ptr<Engine::Sprite> icon, ColorChip iconChip, Engine::KeyCode key) {
    auto* go = Corner(name, parent, position, {190, 190});
    // Takes the touches for the whole button, because every panel and picture inside the two looks
    // has its raycast target off.
    go->AddComponent<RaycastArea>();
    auto* button = go->AddComponent<PushButton>();
    button->_inputKeyCode = key;
    // Builds one complete look. The icon is copied on each call and not moved, since the lambda
    // runs twice and the second look needs it as well.
    auto look = [&](const char* lookName, ColorChip bgChip, float lift) {
        auto* l = Child(lookName, go->transform());
        UiKit::Stretch(l);
        auto* shade = Child("Shade", l->transform());
        UiKit::Stretch(shade);
        shade->rectTransform()->SetAnchoredPosition({0, -10});
        UiKit::Panel(shade, chips[ColorChip::Control_PushControlShade], 56)->SetRaycastTarget(false);
        auto* face = Child("Face", l->transform());
        UiKit::Stretch(face);
        face->rectTransform()->SetAnchoredPosition({0, lift});
        UiKit::Panel(face, chips[bgChip], 56)->SetRaycastTarget(false);
        auto* mark = UiKit::Box("Mark", face->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110});
        Picture(mark, icon, chips[iconChip]);
        return l;
    };
    // The two looks lie on top of each other and the button holds both. The face sits at +4 when
    // normal and at -6 when pressed, so it sinks by 10 towards the shade, which stays at -10.
    button->_normal = look("Normal", ColorChip::Control_PushControl, 4);
    button->_pressed = look("Pressed", ColorChip::Control_ToggleShade, -6);
    return button;
}

void BuildCrossControl(NonogramGameContext& ctx, ControlProvider& provider, Engine::Transform* root) {
    const ColorChipset& chips = ctx.ColorChipset();
    auto* go = Corner("CrossControl", root, {0, 0}, {1080, 560});
    auto* cross = go->AddComponent<CrossControl>();
    auto* layout = go->AddComponent<ControlLayout>();
    layout->BoardPositionY = 40;
    layout->TitlePositionY = -80;
    layout->TitleScale = 1;
    layout->MistakePositionY = -175;
    layout->HintButtonParent = Corner("HintAnchor", go->transform(), {930, 470}, {0, 0})->transform();
    cross->_eventBus = &ctx.EventBus;
    cross->_chipset = &ctx.ColorChipset();
    cross->_size = ctx.BoardLayout.Size();
    auto* model = ctx.GameModel.get();
    // The control asks about cells through this function and so needs no knowledge of the model.
    // The captured pointer relies on the context holding the model, which must be set before the
    // screen is built.
    cross->_isBlank = [model](NG::Coord c) { return model->BoardModel[c] == NG::FillState::Blank; };
    auto* keyGo = Corner("CrossKey", go->transform(), {70, 40}, {480, 480});
    auto* key = keyGo->AddComponent<CrossKey>();
    key->_chipset = &ctx.ColorChipset();
    key->_upPressed = Arrow(chips, keyGo->transform(), "Up", {0, 165}, 90);
    key->_downPressed = Arrow(chips, keyGo->transform(), "Down", {0, -165}, -90);
    key->_leftPressed = Arrow(chips, keyGo->transform(), "Left", {-165, 0}, 180);
    key->_rightPressed = Arrow(chips, keyGo->transform(), "Right", {165, 0}, 0);
    cross->_crossKey = key;
    // The J and K keys work as keyboard counterparts of the fill and cross buttons.
    cross->_positiveButton = ModeButton(chips, go->transform(), "@Positive", {640, 200}, BoardArt::SquareSprite(),
                                        ColorChip::Control_PushControlO, Engine::KeyCode::J);
    cross->_negativeButton = ModeButton(chips, go->transform(), "@Negative", {850, 120}, BoardArt::CrossSprite(),
                                        ColorChip::Control_PushControlX, Engine::KeyCode::K);
    provider._crossControl = cross;
}

// A small currency pill (icon and number) at a corner of the screen.
Engine::RectTransform* MoneyWidget(Engine::Transform* parent, const char* name, Vector2 anchor, Vector2 position,
                                   const char* icon, const std::string& value, Engine::Text** textOut) {
    auto* go = UiKit::Box(name, parent, anchor, position, {250, 96});
    // Switches raycasts off for the entire pill at once, so it cannot take touches from what lies
    // beneath it.
    go->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    UiKit::Panel(go, GameUIBase::Palette::Hex(0xFFF6E5, 0.92f), 48)->SetRaycastTarget(false);
    UiKit::Icon(UiKit::Box("Icon", go->transform(), {0, 0.5f}, {48, 0}, {84, 84}), icon);
    auto* box = UiKit::Box("Value", go->transform(), {0, 0.5f}, {155, 0}, {150, 80});
    auto* text = UiKit::Label(box->transform(), value, 44, GameUIBase::Palette::Dark(), {0, 0});
    text->SetFontStyle(Engine::FontStyle::Bold);
    // Only callers that want to change the number later pass a pointer; null is allowed.
    if (textOut) *textOut = text;
    return go->rectTransform();
}

Engine::CanvasGroup* Group(GameObject* go) {
    // Reuses a group that is already there, so callers may ask for the same object's group
    // repeatedly without adding a second one.
    auto* group = go->GetComponent<Engine::CanvasGroup>();
    return group ? group : go->AddComponent<Engine::CanvasGroup>();
}

// Declared ahead because the view's Build calls it before its definition. Reopening the unnamed
// namespace further down continues the same one, so both refer to one function.
void BuildScreen(NonogramGameContext& context);

}  // namespace

void NonogramGameActivityView::Build() {
    if (_built) return;
    // Set before building, so the tree is made at most once. A view built while its object has no
    // context stays empty, as later calls return early.
    _built = true;
    if (auto* ctx = gameObject()->GetComponent<NonogramGameContext>()) BuildScreen(*ctx);
}

// Does nothing for levels made by Create, which has already built the screen by the time the
// object wakes.
void NonogramGameActivityView::Awake() { Build(); }

Engine::Prefab NonogramLevelScreen::ActivityPrefab() {
    return Engine::Prefab::UI("NonogramGameActivity", [](GameObject& root) {
        UiKit::Stretch(&root);
        // The context records its own root here, and BuildScreen takes the root from that field.
        // View and context must share one object, because Build looks the context up there.
        root.AddComponent<NonogramGameContext>()->Activity = &root;
        root.AddComponent<NonogramGameActivityView>();
    });
}

void NonogramLevelScreen::Register() {
    // Each request to the builder makes a new prefab object, so callers do not share one.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("NonogramGameActivity",
                                                          [] { return std::make_shared<Engine::Prefab>(ActivityPrefab()); });
}

NonogramGameContext* NonogramLevelScreen::Create(Engine::Transform* parent, NonogramLevelSetup setup) {
    // Made asleep on the stage; nothing starts before the context is filled.
    GameObject* root = Engine::Instantiate(ActivityPrefab(), Core::GlobalStage::Get());
    auto* ctx = root->GetComponent<NonogramGameContext>();
    // A snapshot resumes the stored board; without one the model starts from the level data alone.
    // The data is copied and not moved, because its size is still needed for the layout below.
    ctx->GameModel = setup.Snapshot ? std::make_shared<GameModel>(setup.LevelKey, setup.Level, *setup.Snapshot)
                                    : std::make_shared<GameModel>(setup.LevelKey, setup.Level);
    ctx->ThemeLevelKey = NG::NonogramLevelConverter::ToThemeLevelKey(setup.LevelKey);
    ctx->Skin = NonogramSkinCatalog::Get(setup.SkinKey);
    ctx->BoardLayout = BoardLayout(setup.Level.Size, GameConfig::Default().GetBoardSizeConfig(setup.Level.Size));
    ctx->ControlProvider = NonogramControlProvider(setup.Pref);
    // An explicit scheme from the setup is applied after the stored preference has been read, so
    // it wins.
    if (setup.ControlType) ctx->ControlProvider.Set(*setup.ControlType);
    if (setup.Pref) ctx->Stopwatch = std::make_unique<NonogramGameStopwatch>(*setup.Pref, setup.LevelKey);
    // The logger is constructed with the stopwatch, so the stopwatch has to exist first. Without a
    // record, an analytics sink or preferences there is no logger, and users of the field must
    // expect null.
    if (setup.UserData && setup.Analytics && ctx->Stopwatch)
        ctx->EventLogger = std::make_shared<NonogramGameEventLogger>(setup.UserData, *ctx->Stopwatch, *setup.Analytics);
    ctx->Analytics = setup.Analytics;
    ctx->IsReplay = setup.IsReplay;
    ctx->IsReplayedFromGallery = setup.IsReplayedFromGallery;
    ctx->Exit = std::move(setup.Exit);
    ctx->Servant = std::move(setup.Servant);
    ctx->System = std::move(setup.System);
    // Moved only now, since the logger above still needed the record.
    ctx->Record = std::move(setup.UserData);
    ctx->Transactor = std::move(setup.Transactor);
    ctx->DisplayValues = std::move(setup.DisplayValues);
    // Comes after the context is filled and before the build, so a skin's controller finds the
    // complete context.
    NonogramSkinControllerFactory::AddControllerIfNecessary(*ctx);
    // Built while still asleep, so that every part wakes with its fields set.
    root->GetComponent<NonogramGameActivityView>()->Build();
    // Passing false keeps the local values instead of the world position, and the stretch then
    // fits the root to its new parent. This step comes last because the level leaves the sleeping
    // stage here and its parts can wake.
    root->transform()->SetParent(parent, false);
    UiKit::Stretch(root);
    return ctx;
}

namespace {

void BuildScreen(NonogramGameContext& c) {
    NonogramGameContext* ctx = &c;
    GameObject* root = c.Activity;
    const ColorChipset& chips = ctx->ColorChipset();

    // Without a system container the screen is still built, only without its back key handling.
    if (ctx->System) root->AddComponent<Framework::BackKeyHandlerBehaviour>()->_system = ctx->System;

    // The skin's background: its drawn picture, or its gradient when the art is missing.
    auto* bg = Child("Background", root->transform());
    UiKit::Stretch(bg);
    std::shared_ptr<Engine::Sprite> bgSprite;
    // The sprite name is made from the skin's key, so a new skin needs a matching atlas entry or
    // falls back to its gradient. A missing atlas ends the same way.
    if (auto atlas = Engine::SpriteAtlas::Get("BoardSkins"))
        bgSprite = atlas->FindSprite("board_bg_" + GameBase::NonogramSkinKeyUtils::ToStringFast(ctx->Skin->Key));
    Picture(bg, bgSprite ? bgSprite : Gradient(ctx->Skin->BgTop, ctx->Skin->BgBottom), Color(1, 1, 1, 1));
    // Sits directly above the background picture and below everything else, which gives a skin's
    // own background parts their layer.
    auto* bgAnchor = Child("BgAnchor", root->transform());
    UiKit::Stretch(bgAnchor);
    NonogramSkinControllerFactory::AddBackground(*ctx, bgAnchor->transform());

    auto* title = UiKit::Box("Title", root->transform(), {0.5f, 1}, {0, -80}, {760, 110});
    UiKit::Panel(title, chips[ColorChip::Ribbon_Normal], 60)->SetRaycastTarget(false);
    std::string levelName;
    // The name is looked up only for a replay. If the lookup throws, the name stays empty and the
    // replay shows the same question marks as a first play, so a missing text cannot stop the
    // level from opening.
    if (ctx->IsReplay) {
        try {
            levelName = GameData::Texts::GetNonogramLevelName(ctx->ThemeLevelKey);
        } catch (const std::exception&) {
        }
    }
    // A first play keeps the picture's name a mystery (it shows on the result card).
    if (levelName.empty()) levelName = "???";
    UiKit::Label(title->transform(), "<b>" + levelName + "</b>", 58, chips[ColorChip::Ribbon_RibbonTitle]);
    auto* mistakes = UiKit::Box("Mistakes", root->transform(), {0.5f, 1}, {0, -175}, {420, 72});
    UiKit::Panel(mistakes, chips[ColorChip::Mistake_Bg], 38)->SetRaycastTarget(false);
    auto* value = UiKit::Label(mistakes->transform(), "", 40, chips[ColorChip::Mistake_Value], {28, 6});
    value->SetFontStyle(Engine::FontStyle::Bold);
    // One group with two users: the switcher below controls it during play, and the result fade
    // list includes it at the end.
    auto* mistakeGroup = Group(mistakes);
    auto* presenter = mistakes->AddComponent<WrongGuessCountPresenter>();
    presenter->_context = ctx;
    presenter->_text = value;
    auto* switcher = mistakes->AddComponent<WrongGuessCountSwitcher>();
    switcher->_context = ctx;
    switcher->_target = mistakeGroup;

    // Left at the full 1080 x 1920 layout size, so the board positions in the size configuration
    // count from the screen's lower-left corner.
    auto* container = Corner("BoardContainer", root->transform(), {0, 0}, {1080, 1920});
    auto* game = root->AddComponent<NonogramGame>();
    game->_context = ctx;
    auto* providerGo = Child("Controls", root->transform());
    UiKit::Stretch(providerGo);
    auto* provider = providerGo->AddComponent<ControlProvider>();
    // The provider gets the three containers that the layouts position: board, title and mistake
    // counter.
    provider->_boardContainer = container->rectTransform();
    provider->_titleContainer = title->rectTransform();
    provider->_mistakeContainer = mistakes->rectTransform();
    game->_controlProvider = provider;
    // Both schemes are always built, whichever is in use, so the player can change between them
    // during a level. BuildBoard must follow, as it writes into both.
    BuildTouchControl(*ctx, *provider, providerGo->transform());
    BuildCrossControl(*ctx, *provider, providerGo->transform());
    BuildBoard(*ctx, *game, container->transform());

    // Over the board, in its origin: the lane flashes and hint markers in board units,
    // the wrong-guess bubbles in screen units.
    const float scale = ctx->BoardLayout.GetBoardSizeConfig().Scale;
    // Made after the board view under the same origin, so these layers appear over the cells. At
    // scale 0.5 a marker at 300 units, the fourth cell, lands 150 screen units from the corner,
    // matching the scaled board.
    auto* effects = Corner("BoardEffectRoot", game->_boardOrigin, {0, 0}, {0, 0});
    effects->transform()->SetLocalScale({scale, scale, 1});
    game->_boardEffectRoot = effects->rectTransform();
    auto* hints = Corner("HintLayer", game->_boardOrigin, {0, 0}, {0, 0});
    hints->transform()->SetLocalScale({scale, scale, 1});
    game->_hinter = hints->AddComponent<Hinter>();
    game->_hinter->_context = ctx;
    // Left unscaled, so the bubbles keep their size on large boards whose cells are small.
    auto* bubbles = Corner("WrongGuessBubbles", game->_boardOrigin, {0, 0}, {0, 0});
    auto* popper = bubbles->AddComponent<WrongGuessBubblePopper>();
    popper->_context = ctx;
    popper->_bubblePrefab = WrongGuessBubblePopper::DefaultBubblePrefab();
    popper->_positiveSprite = BoardArt::SquareSprite();
    popper->_negativeSprite = BoardArt::CrossSprite();
    game->_wrongGuessBubblePopper = popper;

    // The hint button, under the board on the right, and the menu button at the top.
    auto* hintGo = UiKit::Box("HintButton", providerGo->transform(), {0, 0}, {0, 0}, {190, 190});
    hintGo->AddComponent<RaycastArea>();
    // The visible face is a child of the button, so it can be animated as the focus target while
    // the touch area stays where it is.
    auto* hintFace = UiKit::Box("Face", hintGo->transform(), {0.5f, 0.5f}, {0, 0}, {190, 190});
    UiKit::Panel(hintFace, chips[ColorChip::Control_PushControl], 95)->SetRaycastTarget(false);
    UiKit::Icon(UiKit::Box("Icon", hintFace->transform(), {0.5f, 0.5f}, {0, 6}, {120, 120}), "icon_hint")
        ->SetRaycastTarget(false);
    auto* amount = UiKit::Box("Amount", hintFace->transform(), {1, 1}, {-22, -22}, {76, 76});
    UiKit::Panel(amount, GameUIBase::Palette::Rose(), 38)->SetRaycastTarget(false);
    auto* amountText = UiKit::Label(amount->transform(), "0", 38, GameUIBase::Palette::Cream(), {0, 0});
    amountText->SetFontStyle(Engine::FontStyle::Bold);
    // Has the same place and size as the amount badge and would cover it if both were active. The
    // control receives both and can show the one that applies.
    auto* adIcon = UiKit::Box("AdIcon", hintFace->transform(), {1, 1}, {-22, -22}, {76, 76});
    UiKit::Panel(adIcon, GameUIBase::Palette::Sky(), 38)->SetRaycastTarget(false);
    UiKit::Label(adIcon->transform(), "<b>AD</b>", 30, GameUIBase::Palette::Dark(), {0, 0});
    auto* hintButton = hintGo->AddComponent<Engine::Button>();
    auto* hintControl = hintGo->AddComponent<HintButtonControl>();
    hintControl->_canvasGroup = Group(hintGo);
    hintControl->_amountContainer = amount;
    hintControl->_amountText = amountText;
    hintControl->_adIcon = adIcon;
    hintControl->_focusTarget = hintFace->transform();
    hintControl->_context = ctx;
    game->_hintButtonControl = hintControl;
    provider->_hintButton = hintGo->transform();
    // Keeps the local position of zero, so the button lands exactly on the touch scheme's anchor.
    // The provider holds its transform, which lets it be moved to the other scheme's anchor.
    hintGo->transform()->SetParent(provider->_touchControl->GetComponent<ControlLayout>()->HintButtonParent, false);
    const Engine::Ref<NonogramGame> gameRef(game);
    // The reference turns false once the game is destroyed, so a late click does nothing. The
    // button's own control reacts first and the game second.
    hintButton->onClick.AddListener([gameRef] {
        if (!gameRef) return;
        if (gameRef->_hintButtonControl) gameRef->_hintButtonControl->HandleOnClick();
        gameRef->HandleOnClickHintButton();
    });

    // Reaches the top edge of the layout: 1780 + 140 = 1920.
    auto* topBar = Corner("TopBar", root->transform(), {0, 1780}, {1080, 140});
    Group(topBar);
    auto* menu = UiKit::MakeButton("MenuButton", topBar->transform(), {0, 0.5f}, {95, 0}, {120, 120},
                                   GameUIBase::Palette::Cream(), "", nullptr, GameUIBase::ButtonSize::Small);
    UiKit::Icon(UiKit::Box("Icon", menu->transform(), {0.5f, 0.5f}, {0, 4}, {76, 76}), "icon_menu")->SetRaycastTarget(false);
    menu->gameObject()->AddComponent<Framework::BackKeyButton>();
    // The skin button: hidden for beginners, with its "new" badge.
    auto* skin = UiKit::MakeButton("SkinButton", topBar->transform(), {1, 0.5f}, {-95, 0}, {120, 120},
                                   GameUIBase::Palette::Cream(), "", nullptr, GameUIBase::ButtonSize::Small);
    UiKit::Icon(UiKit::Box("Icon", skin->transform(), {0.5f, 0.5f}, {0, 4}, {76, 76}), "icon_skin")->SetRaycastTarget(false);
    auto* badge = UiKit::Box("Badge", skin->transform(), {1, 1}, {-14, -14}, {34, 34});
    UiKit::Panel(badge, GameUIBase::Palette::Rose(), 17)->SetRaycastTarget(false);
    skin->onClick.AddListener([gameRef] {
        if (gameRef) gameRef->HandleOnClickSkinButton();
    });
    auto* badgeController = skin->gameObject()->AddComponent<NonogramSkinBadgeController>();
    // Badge controller and hider both decide from the context, so they need it set before the
    // object wakes.
    badgeController->_badge = badge;
    badgeController->_context = ctx;
    skin->gameObject()->AddComponent<NonogramSkinButtonHider>()->_context = ctx;

    auto* menuManager = root->AddComponent<MenuOpenManager>();
    menuManager->_context = ctx;
    // The menu reaches the level only through the delegate interface: it asks the game to reset,
    // to exit or to change the control scheme.
    menuManager->_delegate = game;

    // The cat's seat beside the board (the cat comes from the cat rig, when there is one).
    auto* catAnchor = UiKit::Box("CatAnchor", root->transform(), {0, 0}, {170, 360}, {260, 260});
    // The cat must never take a touch meant for the board or the buttons near it.
    Group(catAnchor)->SetBlocksRaycasts(false);
    catAnchor->AddComponent<NonogramGameCatAnimationSpawner>()->_context = ctx;

    // The result screen's parent, above the level's parts and below the currency widgets.
    auto* resultRoot = Child("ResultRoot", root->transform());
    UiKit::Stretch(resultRoot);
    Group(resultRoot);
    game->_resultRoot = resultRoot->rectTransform();

    // The amounts as they stand when the level is built; without display values the pills read 0.
    // Only the gold text is kept in the context for later updates.
    const std::string gold = ctx->DisplayValues ? std::to_string(ctx->DisplayValues->Gold.Raw()) : "0";
    const std::string pencils = ctx->DisplayValues ? std::to_string(ctx->DisplayValues->Pencil.Raw()) : "0";
    ctx->MoneyWidgets.GoldWidget =
        MoneyWidget(root->transform(), "GoldWidget", {1, 1}, {-160, -70}, "icon_gold", gold, &ctx->MoneyWidgets.GoldText);
    ctx->MoneyWidgets.PencilWidget =
        MoneyWidget(root->transform(), "PencilWidget", {1, 1}, {-430, -70}, "icon_pencil", pencils, nullptr);

    // The widgets show on the result screen only.
    ctx->MoneyWidgets.GoldWidget->gameObject()->SetActive(false);
    ctx->MoneyWidgets.PencilWidget->gameObject()->SetActive(false);

    // The board's panel and clues give way too; the board itself flies into the card.
    Engine::GameObject* panel = container->transform()->Find("BoardContainerPanel")->gameObject();
    Engine::GameObject* clues = game->_clueLayer->gameObject();
    // The board container and its origin are left out on purpose, because fading them would fade
    // the board too. The hint button needs no entry, as it lies under the controls.
    game->_fadeOutOnResult = {Group(title), mistakeGroup, Group(providerGo), Group(topBar), Group(panel), Group(clues)};

    // The last two parts are added to the still sleeping root like the others, so each has its
    // context before it first runs.
    root->AddComponent<StrokeFeedbackDaemon>()->_context = ctx;
    root->AddComponent<NonogramSnapshotAutoSaver>()->_context = ctx;
}

}  // namespace

}  // namespace GameFeature::NonogramGame
