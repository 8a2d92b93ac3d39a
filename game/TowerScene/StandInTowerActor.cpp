/*
 * Draws the tower from UI panels on world-space canvases, stacked by the layout calculator.
 * AddBoxes fills the floor list, and that list's length then decides where the move-in box and the
 * roof go, so floors come first, then the box, then the roof. A tap on the box asks the event bus
 * for an action and plays the matching tween. The roof and lobby are built once, after which only
 * the roof is moved.
 */
#include "TowerScene/StandInTowerActor.h"

#include <array>
#include <string>

#include "CoreScene/CameraRegistry.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameData/Texts.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "GameUIBase/UiKit.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace TowerScene {

using Engine::GameObject;
using GameBase::TowerLayoutCalculator;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// Sizes are multiplied by this and the canvas is scaled by its inverse: a floor 11 world units
// wide is 1100 canvas units at scale 0.01. Both sides must use the same value or floors lose their
// world size.
constexpr float UnitsPerWorld = 100.0f;  // canvas units in one world unit

// A world-space canvas of the floor's size whose middle is at the world height.
GameObject* FloorCanvas(const std::string& name, Engine::Transform* parent, float worldY) {
    auto* go = GameObject::CreateUI(name, parent);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::WorldSpace);
    // The camera is read from the registry when the canvas is made; one registered later is not
    // picked up here.
    canvas->SetWorldCamera(Core::CameraRegistry::World());
    canvas->SetSortingOrder(1);
    // Needed for the move-in box's button to receive taps on this canvas.
    go->AddComponent<Engine::GraphicRaycaster>();
    auto* rt = go->rectTransform();
    rt->SetSizeDelta({StandInTowerActor::FloorWidth * UnitsPerWorld, GameBase::ConfigConstants::FloorHeight * UnitsPerWorld});
    rt->SetPosition({0, worldY, 0});
    rt->SetLocalScale({1 / UnitsPerWorld, 1 / UnitsPerWorld, 1});
    return go;
}

Engine::Color FloorColor(int floor) {
    static constexpr std::array<unsigned, 6> colors = {0xF7C59F, 0xA8C69F, 0xB9A7D9, 0xE88D97, 0xF2C14E, 0x9EC5E6};
    // Colours repeat after six floors: floor 7 takes index 1, the same as floor 1.
    return Palette::Hex(colors[static_cast<std::size_t>(floor) % colors.size()]);
}

}  // namespace

void StandInTowerActor::Inject(Engine::InjectContext& context) {
    // May be null; ClickMoveInBox then treats the box as locked.
    _objectEventBus = context.TryResolve<WorldObjects::WorldObjectEventBus>();
}

// Meant to run once per actor, since floors are appended to the list and numbered from 0. An empty
// repo adds none, and the move-in box then takes the lowest place.
void StandInTowerActor::AddBoxes(const GameModels::CatRepo& catRepo) {
    for (int floor = 0; floor < catRepo.Count(); ++floor) {
        const GameModels::CatModel& cat = catRepo[floor];
        auto* go = FloorCanvas("Box" + std::to_string(floor), transform(), TowerLayoutCalculator::CalculateBoxWorldY(floor));
        // The room: a wall of the cat's colour inside the tower's outline, a floorboard.
        auto* wall = GameObject::CreateUI("Wall", go->transform());
        UiKit::Stretch(wall, {10, 10});
        // Decoration is not a raycast target, so it does not take touches meant for what lies
        // behind it.
        UiKit::Panel(wall, Palette::Outline(), 40)->SetRaycastTarget(false);
        auto* room = GameObject::CreateUI("Room", wall->transform());
        UiKit::Stretch(room, {26, 26});
        UiKit::Panel(room, FloorColor(floor), 30)->SetRaycastTarget(false);
        // The width comes to 11 * 100 - 52 = 1048 canvas units.
        auto* board = UiKit::Box("Floorboard", room->transform(), {0.5f, 0}, {0, 60}, {FloorWidth * UnitsPerWorld - 52, 120});
        UiKit::Panel(board, Palette::Hex(0x8C6A55), 24)->SetRaycastTarget(false);
        auto* badge = UiKit::Box("FloorNumber", room->transform(), {0, 1}, {130, -110}, {180, 130});
        UiKit::Panel(badge, Palette::Cream(), 40)->SetRaycastTarget(false);
        // Floors count from 0 in code and from 1 on the badge, so floor 0 reads "1F".
        auto* number = UiKit::Label(badge->transform(), std::to_string(floor + 1) + "F", 72, Palette::Dark(), {0, 0});
        number->SetFontStyle(Engine::FontStyle::Bold);
        auto* plate = UiKit::Box("NamePlate", room->transform(), {0.5f, 0.5f}, {0, 40}, {640, 170});
        UiKit::Panel(plate, Palette::Hex(0xFFF6E5, 0.92f), 50)->SetRaycastTarget(false);
        auto* name = UiKit::Label(plate->transform(), GameData::Texts::GetCatName(cat.Type), 86, Palette::Dark(), {20, 10});
        name->SetFontStyle(Engine::FontStyle::Bold);
        _floors.push_back(go);
    }
}

void StandInTowerActor::AddMoveInBoxOnTop(GameBase::TowerLevel unlockTowerLevel, bool repositionRoof) {
    _moveInBoxUnlockLevel = unlockTowerLevel;
    // The count is also the index of the next free floor: with three floors at 0 to 2, the box
    // goes to 3. The box is not added to the list, so FloorCount stays at three.
    const int floor = FloorCount();
    auto* go = FloorCanvas("MoveInBox", transform(), TowerLayoutCalculator::CalculateBoxWorldY(floor));
    // The empty floor the next cat moves into, drawn faintly behind its box.
    auto* frame = GameObject::CreateUI("Frame", go->transform());
    UiKit::Stretch(frame, {10, 10});
    UiKit::Panel(frame, Palette::Hex(0xFFF6E5, 0.45f), 40)->SetRaycastTarget(false);
    auto* box = UiKit::Box("Box", go->transform(), {0.5f, 0}, {0, 330}, {520, 420});
    // Unlike the panels around it, this one is not taken out of raycasts, as the button needs a
    // graphic to hit.
    UiKit::Panel(box, Palette::Hex(0xC9A27E), 36);
    auto* tape = UiKit::Box("Tape", box->transform(), {0.5f, 1}, {0, -40}, {140, 80});
    UiKit::Panel(tape, Palette::Hex(0xE9D4B4), 12)->SetRaycastTarget(false);
    auto* label = UiKit::Label(box->transform(), "?", 180, Palette::Cream(), {0, 0});
    label->SetFontStyle(Engine::FontStyle::Bold);
    auto* button = box->AddComponent<Engine::Button>();
    // Capturing this is tied to the object tree: the button sits below the actor's own transform
    // and is destroyed with it.
    button->onClick.AddListener([this] { ClickMoveInBox(); });
    // Has to be set before the roof is placed, because RegisterRoofAndLobby adds a floor when it
    // is present.
    _moveInBox = go;
    // Uses the anchor from an earlier registration. If there was none it is null, and the roof is
    // still built and placed.
    if (repositionRoof) RegisterRoofAndLobby(_roofAnchor);
}

WorldObjects::MoveInBoxActionType StandInTowerActor::ClickMoveInBox() {
    // Without a bus the answer is the lock action, so the tap still gets a visible response.
    const auto action = _objectEventBus ? _objectEventBus->RaiseClickMoveInBox(_moveInBoxUnlockLevel)
                                        : WorldObjects::MoveInBoxActionType::LockAnimation;
    if (_moveInBox) {
        Engine::Transform* box = _moveInBox->transform()->Find("Box");
        // Completing the running tween puts the box back at rest before the next one starts.
        // Otherwise quick taps would take a half-shaken position or scale as the new starting
        // point. The tweens below set the box as their target so that this call finds them.
        Engine::Tweens::Kill(box, true);
        if (action == WorldObjects::MoveInBoxActionType::LockAnimation)
            Engine::DOShakePosition(*box, 0.4f, {30, 0, 0}).SetTarget(box);
        else
            Engine::DOPunchScale(*box, {0.15f, 0.15f, 0}, 0.35f).SetTarget(box);
    }
    return action;
}

void StandInTowerActor::RegisterRoofAndLobby(Engine::Transform* roofAnchor) {
    _roofAnchor = roofAnchor;
    // The move-in box takes up a storey: three floors and a box place the roof as for four.
    const int floors = FloorCount() + (_moveInBox ? 1 : 0);
    const float roofY = TowerLayoutCalculator::CalculateRoofWorldY(floors);
    if (roofAnchor) {
        // Only the height changes; the anchor keeps its x and z.
        Engine::Vector3 p = roofAnchor->position();
        p.y = roofY;
        roofAnchor->SetPosition(p);
        // The title's picture of the tower's top gives way to the floors drawn here.
        if (Engine::Transform* picture = roofAnchor->Find("Roof/tower_silhouette")) picture->gameObject()->SetActive(false);
    }
    // Later calls skip the building and only move the roof. The lobby's place depends on constants
    // alone, so it never needs moving.
    if (!_roof) {
        // The roof: a cap over the top floor.
        _roof = FloorCanvas("Roof", transform(), 0);
        // Replaces the floor size set by FloorCanvas: (11 + 1) * 100 = 1200 units wide and 260
        // high, or 12 by 2.6 in world units.
        _roof->rectTransform()->SetSizeDelta({(FloorWidth + 1) * UnitsPerWorld, 260});
        auto* cap = GameObject::CreateUI("Cap", _roof->transform());
        UiKit::Stretch(cap);
        UiKit::Panel(cap, Palette::Outline(), 60)->SetRaycastTarget(false);
        auto* tiles = GameObject::CreateUI("Tiles", cap->transform());
        UiKit::Stretch(tiles, {18, 18});
        UiKit::Panel(tiles, Palette::Rose(), 44)->SetRaycastTarget(false);
        // The lobby: the ground floor under floor 0, with its door.
        auto* lobby = FloorCanvas("Lobby", transform(), GameBase::ConfigConstants::TowerBaseY / 2);
        // Centred at half of TowerBaseY and TowerBaseY high, the canvas reaches from world height
        // 0 to the foot of the first floor.
        lobby->rectTransform()->SetSizeDelta({30 * UnitsPerWorld, GameBase::ConfigConstants::TowerBaseY * UnitsPerWorld});
        auto* ground = UiKit::Box("Ground", lobby->transform(), {0.5f, 0}, {0, -900}, {3000, 2000});
        UiKit::Panel(ground, Palette::Sage(), 24)->SetRaycastTarget(false);
        auto* hall = UiKit::Box("Hall", lobby->transform(), {0.5f, 0}, {0, 496}, {FloorWidth * UnitsPerWorld - 20, 792});
        UiKit::Panel(hall, Palette::Outline(), 24)->SetRaycastTarget(false);
        auto* wall = GameObject::CreateUI("Wall", hall->transform());
        UiKit::Stretch(wall, {26, 26});
        UiKit::Panel(wall, Palette::Cream(), 16)->SetRaycastTarget(false);
        auto* door = UiKit::Box("Door", lobby->transform(), {0.5f, 0}, {0, 260}, {260, 320});
        UiKit::Panel(door, Palette::Hex(0x8C6A55), 60)->SetRaycastTarget(false);
    }
    // The position is the roof's middle. At 2.6 high and raised by 1.0, its lower edge lies 0.3
    // below roofY and overlaps the storey beneath.
    _roof->rectTransform()->SetPosition({0, roofY + 1.0f, 0});
}

}  // namespace TowerScene
