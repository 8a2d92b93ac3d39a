/*
 * Builds the tower's scene objects in code: the cats' rooms, the move-in box, the lobby, the roof,
 * the sky behind them and the leaves of a tapped bush. Register ties addresses to builder
 * functions, and a prefab here is a name with a function that fills an empty root object. Rooms
 * take their measures from TowerRoomLayout, while lobby, roof and background take their pictures
 * from the atlas named after the skin. DecorateRoof, AddLobby and PlaceBackground work directly on
 * a live scene and look for what they made earlier, so they can be called again.
 */
#include "WorldObjects/TowerTemplates.h"

#include <array>
#include <string>

#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/TapHandler.h"
#include "GameAsset/TowerSkinCache.h"
#include "GameBase/CatType.h"
#include "GameBase/ConfigConstants.h"
#include "GameBase/InteriorKey.h"
#include "WorldObjects/CatClips.h"
#include "WorldObjects/OtherlandEntranceTemplate.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerRoomLayout.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "WorldObjects/VornikController.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Assets/Addressables.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace WorldObjects {

namespace {

using Engine::GameObject;
using Engine::Transform;

// Brings sprites cut at 100 pixels per unit to the tower's own density. If ArtPixelsPerUnit were
// 50, the factor would be 2 and a 100 pixel picture would cover two world units.
constexpr float ArtScale = 100.0f / TowerTemplates::ArtPixelsPerUnit;

// Gives null when the atlas is not there. Callers pass the result straight on, so a missing
// picture still leaves its node, with its name and place, in the scene.
std::shared_ptr<Engine::Sprite> AtlasSprite(const std::string& atlas, const std::string& name) {
    auto a = Engine::SpriteAtlas::Get(atlas);
    return a ? a->FindSprite(name) : nullptr;
}

// A sprite of the tower art under parent at a local point.
Engine::SpriteRenderer* ArtSprite(const std::string& name, Transform* parent, Engine::Vector2 at,
                                  std::shared_ptr<Engine::Sprite> sprite, int order, float scale = ArtScale) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* sr = go->AddComponent<Engine::SpriteRenderer>();
    sr->SetSprite(std::move(sprite));
    sr->SetSortingOrder(order);
    return sr;
}

// A sprite sliced over a world-unit size (its borders keep the art's scale).
Engine::SpriteRenderer* SlicedArt(const std::string& name, Transform* parent, Engine::Vector2 at,
                                  std::shared_ptr<Engine::Sprite> sprite, Engine::Vector2 size, int order) {
    // The node gets the default ArtScale, which the size below has to cancel out.
    auto* sr = ArtSprite(name, parent, at, std::move(sprite), order);
    sr->SetDrawMode(Engine::SpriteDrawMode::Sliced);
    // The size is in local units and the node's scale multiplies it again: a width of 16 is stored
    // as 16 / ArtScale and shows as 16 world units.
    sr->SetSize({size.x / ArtScale, size.y / ArtScale});
    return sr;
}

// The wall colours of rooms that have no art yet, by cat.
Engine::Color PlainWall(GameBase::CatType cat) {
    static constexpr std::array<unsigned, 6> colors = {0xFFE9D6, 0xDDF0D6, 0xE6DDF5, 0xFADADF, 0xFBEBC2, 0xDCEAF7};
    // The remainder lets cats beyond the sixth reuse the colours: cat 7 takes entry 1. Each colour
    // is 0xRRGGBB, so 0xFFE9D6 splits into 255, 233 and 214, which become about 1, 0.91 and 0.84.
    const unsigned rgb = colors[static_cast<std::size_t>(cat) % colors.size()];
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

// Fills root with one cat's room. Nodes are created from the layout and their pointers handed to
// the actor components on the root. Interiors come before anchors, since anchors hang under them.
// Sorting orders fixed here stack the treasure stars (150), the frame (200) and the treasure
// button (210).
void BuildBox(GameObject& root, GameBase::CatType cat) {
    const TowerRoomLayout& layout = TowerRoomLayout::Get(cat);
    Transform* r = root.transform();
    const float w = 16, h = GameBase::ConfigConstants::FloorHeight;

    if (layout.HasArt) {
        ArtSprite("Room", r, layout.Room.Position, AtlasSprite(layout.Atlas, layout.Room.Sprite), layout.Room.SortingOrder);
    } else {
        // The first room's walls and window in this cat's colour.
        const TowerRoomLayout& first = TowerRoomLayout::Get(GameBase::CatType::Normal);
        auto* wall = ArtSprite("Room", r, first.Room.Position, AtlasSprite("Room_00_Normal", "Room"), 0);
        wall->SetColor(PlainWall(cat));
    }

    auto* box = root.AddComponent<BoxActor>();
    box->_catType = cat;
    auto* anchors = root.AddComponent<VornikAnchorContainer>();
    auto* controller = root.AddComponent<VornikController>();
    // The controller keeps a pointer to the container, so the links can be made now although the
    // anchor lists are filled further down.
    controller->_catAnchorContainer = anchors;
    box->CatController = controller;

    // The interiors in index order: an interior's sibling index is its interior index.
    auto* interiors = GameObject::Create("Interiors", r);
    for (std::size_t i = 0; i < layout.Interiors.size(); ++i) {
        const RoomInterior& interior = layout.Interiors[i];
        if (interior.Id.empty()) {
            // An inactive placeholder takes up the gap's sibling index, and the null entry does
            // the same in the box's list. Without both, every later interior would move down by
            // one and no longer match its index.
            GameObject::Create("Empty_" + std::to_string(i), interiors->transform())->SetActive(false);
            box->Interiors.push_back(nullptr);
            continue;
        }
        auto* go = GameObject::Create(interior.Id, interiors->transform());
        go->transform()->SetLocalPosition({interior.Art.Position.x, interior.Art.Position.y, 0});
        // The picture sits on a child at the origin. The interior node itself carries only the
        // position, so anchors placed under it are not affected by the art's scale.
        ArtSprite("Art", go->transform(), {0, 0}, AtlasSprite(layout.Atlas, interior.Art.Sprite), interior.Art.SortingOrder);
        box->Interiors.push_back(go);
    }
    for (const RoomAnchor& a : layout.Anchors) {
        const RoomInterior& interior = layout.Interiors.at(static_cast<std::size_t>(a.Interior));
        // The node is not null here, because FromJson refuses an anchor on a gap and a plain room
        // has no anchors.
        Transform* parent = box->Interiors.at(static_cast<std::size_t>(a.Interior))->transform();
        auto* node = GameObject::Create("Anchor_" + std::to_string(a.Index), parent);
        // The layout measures anchors from the room's centre, but the node hangs under its
        // interior, so the interior's position is taken off. An anchor at (2, -1) in an interior
        // at (1.5, -3) gets the local place (0.5, 2).
        node->transform()->SetLocalPosition({a.Position.x - interior.Art.Position.x, a.Position.y - interior.Art.Position.y, 0});
        // FromJson requires anchors in index order, so an anchor's place in this list equals its
        // Index.
        anchors->Anchors.push_back({node->transform(), a.PoseMask, a.CatSortingOrder});
    }
    auto* fallback = GameObject::Create("FallbackAnchor", r);
    // This one hangs under the root, so its position is used as it stands and it exists even in a
    // room without interiors.
    fallback->transform()->SetLocalPosition({layout.Fallback.Position.x, layout.Fallback.Position.y, 0});
    anchors->FallbackAnchor = {fallback->transform(), layout.Fallback.PoseMask, layout.Fallback.CatSortingOrder};
    anchors->ScenarioAnchorMask = Core::BitField32(layout.ScenarioAnchorMask);

    auto* treasures = GameObject::Create("Treasures", r);
    for (std::size_t t = 0; t < layout.Treasures.size(); ++t) {
        // The node's name is the treasure's index. The scale of 0.6 replaces ArtScale because the
        // star comes from the UI atlas, and it starts hidden.
        auto* star = ArtSprite(std::to_string(t), treasures->transform(), layout.Treasures[t], AtlasSprite("UI", "icon_star_full"), 150, 0.6f);
        star->gameObject()->SetActive(false);
    }
    auto* slots = GameObject::Create("ChoreItemSlots", r);
    for (std::size_t s = 0; s < layout.ChoreItemSlots.size(); ++s) {
        auto* slot = GameObject::Create(std::to_string(s), slots->transform());
        slot->transform()->SetLocalPosition({layout.ChoreItemSlots[s].x, layout.ChoreItemSlots[s].y, 0});
        // The position in this list is the slot's index, the same as in the layout.
        box->ChoreItemSlots.push_back(slot->transform());
    }
    auto* choreFallback = GameObject::Create("ChoreItemSlotFallback", r);
    choreFallback->transform()->SetLocalPosition({layout.ChoreItemSlotFallback.x, layout.ChoreItemSlotFallback.y, 0});
    box->ChoreItemSlotFallback = choreFallback->transform();

    // The frame: the room's own, or the first room's for a plain room.
    const std::string frameAtlas = layout.HasArt ? layout.Atlas : "Room_00_Normal";
    // Stretched over the full width and floor height around the root, so the frame's edges mark
    // the room's bounds whatever size its picture has.
    auto* frameArt = SlicedArt("Frame", r, {0, 0}, AtlasSprite(frameAtlas, layout.HasArt ? layout.Frame.Sprite : "Frame"), {w, h}, 200);
    auto* frame = frameArt->gameObject()->AddComponent<BoxFrame>();
    frame->_catType = cat;
    // The treasure button in the frame's upper right corner. Treasure cards are not
    // reachable in this game, so the button stays hidden; its tap is wired all the same.
    auto* treasure = ArtSprite("TreasureButton", r, {w * 0.5f - 1.3f, h * 0.5f - 1.3f}, AtlasSprite("UI", "icon_star_full"), 210, 0.7f);
    Core::LayerIndexUtils::SetLayer(*treasure->gameObject(), Core::LayerIndex::WorldTouchable);
    // The size is local, so with the node's scale of 0.7 the touch area is 1.12 units wide and
    // high.
    treasure->gameObject()->AddComponent<Engine::BoxCollider2D>()->SetSize({1.6f, 1.6f});
    frame->TreasureButton = treasure->gameObject()->AddComponent<Framework::TapHandler>();
    treasure->gameObject()->SetActive(false);

    // The cat: its clip, controller and pose controller; the tower adds the actor parts.
    auto prefab = Engine::Addressables::LoadAssetAsync<Engine::Prefab>(GameBase::CatTypeUtils::GetCatAddress(cat)).WaitForCompletion();
    // If nothing was loaded, the controller's prefab is left unset and the rest of the room
    // stands.
    if (prefab) {
        // Wraps the cat's prefab in a new one that runs the original builder and then sets the
        // layer, so the layer is applied after whatever the builder did. Capturing the pointer by
        // value keeps the original alive as long as the wrapper. The inner cat is the object being
        // built, not the cat type.
        controller->_catActorPrefab = std::make_shared<Engine::Prefab>(prefab->name, [prefab](GameObject& cat) {
            prefab->build(cat);
            Core::LayerIndexUtils::SetLayer(cat, Core::LayerIndex::CatActor);
        });
    }
}

// Fills root with the box on the next free floor. The layers go from back to front by sorting
// order: cell 10, box 20, glow 21, lock 22, bubble 30, text 31. The actor keeps pointers to the
// parts from the box upwards; the cell is plain scenery.
void BuildMoveInBox(GameObject& root) {
    Transform* r = root.transform();
    auto* actor = root.AddComponent<MoveInBoxActor>();
    // The empty floor the next cat moves into, outlined faintly behind its box.
    auto* cell = SlicedArt("Frame", r, {0, 0}, AtlasSprite("Room_00_Normal", "Frame"), {16, GameBase::ConfigConstants::FloorHeight}, 10);
    cell->SetColor({1, 1, 1, 0.35f});
    auto* box = ArtSprite("Box", r, {0, -4.48f}, AtlasSprite("Room_00_Normal", "MoveInBox_Locked"), 20);
    actor->_boxGO = box->gameObject();
    auto* glow = ArtSprite("LockGlow", r, {0, -1.5f}, AtlasSprite("Tower", "movein_lock_glow"), 21);
    actor->_lockGlow = glow->gameObject();
    auto* lock = ArtSprite("Lock", r, {0, -1.5f}, AtlasSprite("Tower", "movein_lock"), 22);
    actor->_lockGO = lock->gameObject();
    Core::LayerIndexUtils::SetLayer(*lock->gameObject(), Core::LayerIndex::WorldTouchable);
    // The touch area is 120 by 144 source pixels at 60 per unit, so 2 by 2.4 world units. Dividing
    // by ArtScale cancels the node's own scale.
    lock->gameObject()->AddComponent<Engine::BoxCollider2D>()->SetSize({120 / 60.0f / ArtScale, 144 / 60.0f / ArtScale});
    auto* tap = lock->gameObject()->AddComponent<Framework::TapHandler>();
    // The listener holds a bare pointer to the actor. The lock is a child of the actor's object,
    // so the two belong to the same tree.
    tap->OnTap.AddListener([actor](GameObject*) { actor->HandleOnClickLock(); });

    auto* bubble = ArtSprite("LockSpeechBubble", r, {0, 1.9f}, AtlasSprite("Tower", "movein_bubble"), 30);
    actor->_lockSpeechBubbleGO = bubble->gameObject();
    // The bubble's line on a small world-space canvas (100 canvas units per world unit).
    auto* canvasGo = GameObject::CreateUI("Canvas", bubble->transform());
    auto* canvas = canvasGo->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::WorldSpace);
    // One above the bubble's order of 30, or the text could be hidden by the bubble's picture.
    canvas->SetSortingOrder(31);
    auto* rt = canvasGo->rectTransform();
    // At the scale of 0.01 set below this is 3.4 by 1.1 local units, which fits inside the
    // bubble's 3.72 by 1.38.
    rt->SetSizeDelta({340, 110});
    // The bubble's art is 372 x 138 pixels, pivot at its bottom: 0.01 local units per
    // canvas unit, centred at half its height.
    rt->SetLocalPosition({0, 0.69f, 0});
    const float k = 0.01f;
    rt->SetLocalScale({k, k, 1});
    auto* textGo = GameObject::CreateUI("Text", canvasGo->transform());
    auto* trt = textGo->rectTransform();
    trt->SetAnchorMin({0, 0});
    trt->SetAnchorMax({1, 1});
    // With the anchors stretched to the canvas corners, a negative size is a margin: 340 - 24
    // leaves 316 units of width and 110 - 16 leaves 94 of height, so 12 on each side and 8 above
    // and below.
    trt->SetSizeDelta({-24, -16});
    auto* text = textGo->AddComponent<Engine::Text>();
    text->SetFontSize(30);
    text->SetColor({0.23f, 0.18f, 0.23f, 1});
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    actor->_lockSpeechBubbleText = text;
}

}  // namespace

// Only the recipe is made here. The layout is read when the prefab's builder runs on a root, and
// cat is captured by value so that it is still there by then.
std::shared_ptr<Engine::Prefab> TowerTemplates::MakeBoxPrefab(GameBase::CatType cat) {
    return std::make_shared<Engine::Prefab>(GameBase::CatTypeUtils::GetBoxAddress(cat),
                                            [cat](GameObject& root) { BuildBox(root, cat); });
}

std::shared_ptr<Engine::Prefab> TowerTemplates::MakeMoveInBoxPrefab() {
    return std::make_shared<Engine::Prefab>(MoveInBoxAddress, [](GameObject& root) { BuildMoveInBox(root); });
}

// Puts the skin's roof picture on an existing roof node. Hiding the old silhouette and moving the
// seats give the same result on each call, so they run before the test for an existing TowerRoof.
void TowerTemplates::DecorateRoof(Engine::Transform* roof, const std::string& skin) {
    if (!roof) return;
    if (Transform* picture = roof->Find("Roof/tower_silhouette")) picture->gameObject()->SetActive(false);
    // The roof cats' seats move from the picture's eaves to this roof's eaves, which lie
    // on the roof node's own height.
    if (Transform* seats = roof->Find("Roof/@CatAnchors")) {
        // Works in world coordinates and replaces only the height, so the seats keep their places
        // along the roof.
        Engine::Vector3 p = seats->position();
        p.y = roof->position().y;
        seats->SetPosition(p);
    }
    // The node's name marks a roof that is already decorated. Without this test a second call
    // would stack another picture on the first.
    if (roof->Find("TowerRoof")) return;
    ArtSprite("TowerRoof", roof, {0, 0}, AtlasSprite("TowerSkin_" + skin, "roof"), 10);
}

void TowerTemplates::AddLobby(Engine::Transform* tower, const std::string& skin) {
    // The child's name serves as the mark that the lobby exists, so it has to stay the same here
    // and in the Create call below.
    if (!tower || tower->Find("Lobby")) return;
    auto* lobby = GameObject::Create("Lobby", tower);
    BuildLobby(*lobby, skin);
}

// Shared by AddLobby and the lobby prefabs from RegisterSkins, so both ways give the same hall.
// Back to front, the soil is 4, the ground 5, the hall 10 and the bushes 12.
void TowerTemplates::BuildLobby(Engine::GameObject& lobby, const std::string& skin) {
    const std::string atlas = "TowerSkin_" + skin;
    ArtSprite("Hall", lobby.transform(), {0, 0}, AtlasSprite(atlas, "lobby"), 10);
    ArtSprite("Ground", lobby.transform(), {0, -5.1f - 5.6f}, AtlasSprite(atlas, "bg_bottom"), 5);
    // The earth below the ground, down past the lowest point the camera's rubber band
    // lets the view reach (without it the sky's colour showed under the grass).
    auto* soil = ArtSprite("Soil", lobby.transform(), {0, -5.1f - 5.6f + 0.05f}, AtlasSprite(atlas, "bg_soil"), 4, 1);
    // The picture's natural size is its pixels divided by its pixels per unit, and the scale
    // stretches that to 24 by 40 units. The test avoids a division by zero; a missing or empty
    // sprite keeps the scale of 1.
    if (const auto& sprite = soil->sprite(); sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
        const float w = sprite->rect().width / sprite->pixelsPerUnit(), h = sprite->rect().height / sprite->pixelsPerUnit();
        soil->transform()->SetLocalScale({24 / w, 40 / h, 1});
    }
    auto* view = lobby.AddComponent<TowerLobby>();
    for (int side = 0; side < 2; ++side) {
        auto* bush = ArtSprite(side == 0 ? "BushLeft" : "BushRight", lobby.transform(), {side == 0 ? -6.9f : 6.9f, -5.1f},
                               AtlasSprite(atlas, "bush"), 12);
        // Both bushes use one picture, mirrored on the right side.
        bush->SetFlipX(side == 1);
        Core::LayerIndexUtils::SetLayer(*bush->gameObject(), Core::LayerIndex::WorldTouchable);
        auto* collider = bush->gameObject()->AddComponent<Engine::BoxCollider2D>();
        // The picture's pixels at 100 per unit give a local area of 2.04 by 1.5. Raising the
        // centre by 0.75, half the height, puts the lower edge on the bush's own point, and the
        // node's scale then enlarges area and picture alike.
        collider->SetOffset({0, 75 / 100.0f});
        collider->SetSize({204 / 100.0f, 150 / 100.0f});
        auto* fx = bush->gameObject()->AddComponent<BushFx>();
        auto* tap = bush->gameObject()->AddComponent<Framework::TapHandler>();
        (side == 0 ? view->BushLeftFx : view->BushRightFx) = fx;
        (side == 0 ? view->BushLeftTapHandler : view->BushRightTapHandler) = tap;
    }
    OtherlandEntranceTemplate::AddTo(lobby.transform());
}

// Shows the skin's background behind the view and returns its component, or null without a camera.
// A background of this skin that already hangs on the anchor is switched on and returned, so
// nothing is built twice.
WorldBG* TowerTemplates::PlaceBackground(Engine::Camera* camera, const std::string& skin) {
    if (!camera) return nullptr;
    Transform* anchor = camera->transform()->Find("BGAnchor");
    if (!anchor) anchor = camera->transform();
    const std::string name = "WorldBG_" + skin;
    for (int i = anchor->childCount() - 1; i >= 0; --i) {
        Transform* child = anchor->GetChild(i);
        if (child->gameObject()->GetName() == name) {
            child->gameObject()->SetActive(true);
            return child->gameObject()->GetComponent<WorldBG>();
        }
    }
    // What the anchor showed (the title's sky, another skin's background) gives way.
    for (int i = anchor->childCount() - 1; i >= 0; --i) {
        // Other skins' backgrounds, known by the start of their name, are destroyed, while
        // anything else is only hidden and can be shown again. Walking backwards keeps the
        // remaining indices valid if a child leaves the list.
        GameObject* child = anchor->GetChild(i)->gameObject();
        if (child->GetName().rfind("WorldBG_", 0) == 0) Engine::Destroy(child);
        else child->SetActive(false);
    }
    const std::string atlas = "TowerSkin_" + skin;
    auto* root = GameObject::Create(name, anchor);
    root->SetActive(false);  // wakes once its nodes are set
    // Without a BGAnchor the camera itself is the parent, so the background is moved 20 units
    // along z to stand away from the camera's own position.
    if (anchor == camera->transform()) root->transform()->SetLocalPosition({0, 0, 20});
    // The sky: 40 x 400 source pixels stretched over 20 x 34 units at the reference zoom.
    auto* full = GameObject::Create("FullScreenScaled", root->transform());
    auto* sky = ArtSprite("Sky", full->transform(), {0, 0}, AtlasSprite(atlas, "bg_sky"), -100, 1);
    if (const auto& sprite = sky->sprite(); sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
        // A sky of 40 x 400 pixels at 100 per unit measures 0.4 by 4 units, which gives scales of
        // 50 and 8.5.
        const float w = sprite->rect().width / sprite->pixelsPerUnit(), h = sprite->rect().height / sprite->pixelsPerUnit();
        sky->transform()->SetLocalScale({20 / w, 34 / h, 1});
    }
    // The band hanging from the top of the view (sun and clouds): its 2000 source pixels
    // are 20 units wide, 100 a unit.
    auto* top = GameObject::Create("Top", root->transform());
    ArtSprite("Band", top->transform(), {0, 0}, AtlasSprite(atlas, "bg_top"), -90);
    // The ground stands at the lobby, so the bottom of the view carries nothing.
    auto* bottom = GameObject::Create("Bottom", root->transform());
    auto* bg = root->AddComponent<WorldBG>();
    bg->_fullScreenScaled = full->transform();
    bg->_top = top->transform();
    // The node is empty, but the component still receives a transform for this field.
    bg->_bottom = bottom->transform();
    root->SetActive(true);
    return bg;
}

// Gives each skin a lobby and a roof set under the addresses of TowerSkinCache. An address that is
// already registered keeps its builder.
void TowerTemplates::RegisterSkins() {
    using GameAsset::TowerSkinCache;
    using GameBase::TowerSkinElementType;
    for (GameBase::TowerSkinKey key : GameBase::TowerSkinKeyUtils::All) {
        const std::string skin = GameBase::TowerSkinKeyUtils::ToStringFast(key);
        const std::string lobby = TowerSkinCache::GetAddress(key, TowerSkinElementType::Lobby);
        if (!Engine::Addressables::IsRegistered(lobby))
            Engine::Addressables::RegisterBuilder<Engine::Prefab>(lobby, [skin] {
                // The skin's name is copied into both lambdas, because they run after this loop's
                // own string is gone.
                return std::make_shared<Engine::Prefab>("Lobby", [skin](GameObject& root) { BuildLobby(root, skin); });
            });
        const std::string roofSet = TowerSkinCache::GetAddress(key, TowerSkinElementType::RoofSet);
        if (!Engine::Addressables::IsRegistered(roofSet))
            Engine::Addressables::RegisterBuilder<GameAsset::TowerSkinRoofSet>(roofSet, [skin] {
                auto set = std::make_shared<GameAsset::TowerSkinRoofSet>();
                set->RoofPrefab = std::make_shared<Engine::Prefab>("TowerRoof", [skin](GameObject& root) {
                    // Same picture, node name and order as in DecorateRoof, so a change to one
                    // belongs in the other as well.
                    ArtSprite("TowerRoof", root.transform(), {0, 0}, AtlasSprite("TowerSkin_" + skin, "roof"), 10);
                });
                return set;
            });
    }
}

// Sets up the addresses before anything asks for them. For boxes only functions are registered, so
// no room layout is read in this loop.
void TowerTemplates::Register() {
    CatClips::RegisterAddresses();
    CatClips::RegisterTemplates();
    for (GameBase::CatType cat : GameBase::CatTypeUtils::All)
        Engine::Addressables::RegisterBuilder<Engine::Prefab>(GameBase::CatTypeUtils::GetBoxAddress(cat),
                                                              [cat] { return MakeBoxPrefab(cat); });
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(MoveInBoxAddress, [] { return MakeMoveInBoxPrefab(); });
    RegisterSkins();
    // The leaves a tapped bush drops: one burst, falling and fading within a second.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(BushFx::ParticleAddress, [] {
        return std::make_shared<Engine::Prefab>(BushFx::ParticleAddress, [](GameObject& root) {
            auto* ps = root.AddComponent<Engine::ParticleSystem>();
            ps->main.duration = 1;
            ps->main.loop = false;
            // The longest life of 0.9 seconds is shorter than the duration of 1, so the leaves are
            // gone before the system's run ends.
            ps->main.startLifetime = {0.6f, 0.9f};
            ps->main.startSpeed = {2.5f, 4.5f};
            ps->main.startSize = {0.18f, 0.3f};
            ps->main.startRotation = {0, 360};
            ps->main.startAngularVelocity = {-180, 180};
            ps->main.gravityModifier = 0.5f;
            ps->emission.rateOverTime = 0;
            // Nine leaves at time 0. With the rate above set to zero, this burst is the only
            // source of leaves.
            ps->emission.bursts = {{0, 9}};
            ps->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
            ps->shape.angle = 50;
            ps->shape.position = {0, 1.2f, 0};
            ps->alphaOverLifetime.enabled = true;
            // One above the bushes' order of 12, so the leaves fall in front of them.
            ps->SetSortingOrder(13);
        });
    });
}

}  // namespace WorldObjects
