/*
 * Builds the three bubble templates in code and looks up their sprites in the atlas. Each prefab
 * wraps a build function that fills the root object it is given, using Art for sprite nodes and
 * MakeTappable for the tap area. PrefabFor maps a bubble type to one of the prefabs, which the
 * catalog makes on first use and keeps. The layouts put the tail's tip at the root's origin, so
 * placing the root places the tip.
 */
#include "GameFeature.CatBubble/CatBubbleResourceCatalog.h"

#include "Core/Exceptions.h"
#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/TapHandler.h"
#include "GameFeature.CatBubble/CatBubbleViews.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace GameFeature::CatBubble {

namespace {

using Engine::GameObject;
using Engine::Transform;

// The bubble art is drawn at 60 pixels per world unit like the tower's; the sprites
// load at 100, so each sprite node is scaled by 100 / 60 and then by the bubbles' size.
constexpr float BubbleSize = 0.8f;
// About 1.333: a sprite 150 pixels wide loads as 1.5 units and shows as 2, the same as 150 / 60 *
// 0.8.
constexpr float ArtScale = 100.0f / 60.0f * BubbleSize;
// Used for positions and collider sizes, which the sprite node's own scale does not affect: 102
// art pixels become 1.36 units.
constexpr float Px = BubbleSize / 60.0f;  // one art pixel in the view's local units
// Bubbles draw above the rooms and the cats.
constexpr int SortingOrder = 400;

// The order counts within one bubble: an icon with 1 gets 401 and draws over a body with 0, at
// 400.
Engine::SpriteRenderer* Art(const std::string& name, Transform* parent, Engine::Vector2 at, const std::string& sprite,
                            int order) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    go->transform()->SetLocalScale({ArtScale, ArtScale, 1});
    auto* sr = go->AddComponent<Engine::SpriteRenderer>();
    sr->SetSprite(CatBubbleResourceCatalog::Sprite(sprite));
    sr->SetSortingOrder(SortingOrder + order);
    return sr;
}

// A tap on the collider over size (local units) centred at the point.
template <class TView>
void MakeTappable(TView* view, GameObject& root, Engine::Vector2 centre, Engine::Vector2 size) {
    Core::LayerIndexUtils::SetLayer(root, Core::LayerIndex::WorldTouchable);
    auto* collider = root.AddComponent<Engine::BoxCollider2D>();
    collider->SetOffset(centre);
    collider->SetSize(size);
    // Kept on the view so that Hide can switch the tap area off.
    view->_collider = collider;
    auto* tap = root.AddComponent<Framework::TapHandler>();
    // The listener holds a bare view pointer; the tap component and the view sit on the same root
    // object and share its lifetime.
    tap->OnTap.AddListener([view](GameObject*) { view->HandleTap(); });
}

void BuildIconBubble(GameObject& root, std::weak_ptr<CatBubbleResourceCatalog> catalog) {
    auto* view = root.AddComponent<CatBubble>();
    // Null once the catalog is gone; Init then sets no icon.
    view->_catalog = catalog.lock();
    Art("Body", root.transform(), {0, 0}, "bubble_round", 0);
    // The round part's centre: 102 art pixels above the tail's tip.
    view->_iconImage = Art("Icon", root.transform(), {0, 102 * Px}, "icon_mission_accept", 1);
    // Covers 75 art pixels to each side and from 11 to 181 above the tip, since 96 - 85 = 11 and
    // 96 + 85 = 181.
    MakeTappable(view, root, {0, 96 * Px}, {150 * Px, 170 * Px});
}

void BuildRequirementBubble(GameObject& root) {
    auto* view = root.AddComponent<CatMissionRequirementBubble>();
    view->_body = Art("Body", root.transform(), {0, 0}, "bubble_requirement", 0);
    // The thumbnail sits in the frame's inner square (114 art pixels high).
    auto* icon = Art("Icon", root.transform(), {0, 109 * Px}, "icon_chore", 1);
    // Replaces the ArtScale set by Art with 0.88, because Init swaps this sprite for an interior
    // thumbnail, which is not bubble art.
    icon->transform()->SetLocalScale({BubbleSize * 1.1f, BubbleSize * 1.1f, 1});
    view->_iconImage = icon;
    MakeTappable(view, root, {0, 98 * Px}, {160 * Px, 180 * Px});
}

// Unlike the other two builders, this one adds neither a collider nor a tap component.
void BuildSpeechBalloon(GameObject& root) {
    auto* view = root.AddComponent<CatBubbleDummy>();
    // The balloon's body (world units) stands on its tail's tip at the root.
    const Engine::Vector2 body{3.9f, 1.45f};
    const float tail = 36 * Px;
    auto* tailArt = Art("Tail", root.transform(), {0, tail}, "speech_tail", 1);
    (void)tailArt;
    // The body's centre is at 0.48 + 0.725 - 0.053 = 1.152 units. The 4 pixels taken off let the
    // body overlap the tail, so no gap shows between them, and the tail's higher order draws it
    // over the body's edge.
    auto* bodyArt = Art("Body", root.transform(), {0, tail + body.y / 2 - 4 * Px}, "speech_body", 0);
    bodyArt->SetDrawMode(Engine::SpriteDrawMode::Sliced);
    // A sliced size is in the node's own units and is scaled by ArtScale afterwards, so it is
    // divided first: 3.9 / 1.333 = 2.925, which shows as 3.9.
    bodyArt->SetSize({body.x / ArtScale, body.y / ArtScale});

    // The line on a world-space canvas, 100 canvas units per world unit.
    auto* canvasGo = GameObject::CreateUI("Canvas", root.transform());
    auto* canvas = canvasGo->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::WorldSpace);
    canvas->SetSortingOrder(SortingOrder + 2);
    // Gives BubbleFader something to fade the text with, as its sprite fades do not reach the
    // canvas.
    canvasGo->AddComponent<Engine::CanvasGroup>();
    auto* rt = canvasGo->rectTransform();
    // 390 by 145 canvas units; the 0.01 scale below brings them back to 3.9 by 1.45, the size of
    // the body.
    rt->SetSizeDelta({body.x * 100, body.y * 100});
    rt->SetLocalPosition({0, tail + body.y / 2 - 4 * Px, 0});
    rt->SetLocalScale({0.01f, 0.01f, 1});
    auto* textGo = GameObject::CreateUI("Text", canvasGo->transform());
    auto* trt = textGo->rectTransform();
    trt->SetAnchorMin({0, 0});
    trt->SetAnchorMax({1, 1});
    // With the anchors at the parent's corners this is added to the parent's size: 390 - 40 = 350
    // by 145 - 20 = 125, a margin of 20 at the sides and 10 above and below.
    trt->SetSizeDelta({-40, -20});
    auto* text = textGo->AddComponent<Engine::Text>();
    text->SetFontSize(34);
    text->SetWrap(true);
    // Long lines shrink from size 34 down to 20 to stay inside that area.
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(20);
    text->SetResizeTextMaxSize(34);
    text->SetColor({0.23f, 0.18f, 0.23f, 1});
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    view->_text = text;
}

}  // namespace

std::shared_ptr<Engine::Sprite> CatBubbleResourceCatalog::Sprite(const std::string& name) {
    // A missing atlas gives a null sprite, not an error.
    auto atlas = Engine::SpriteAtlas::Get(AtlasName);
    return atlas ? atlas->FindSprite(name) : nullptr;
}

const std::shared_ptr<Engine::Prefab>& CatBubbleResourceCatalog::BubblePrefab() {
    if (!_bubble) {
        // The catalog owns the prefab, so a strong pointer in the build function would form a
        // cycle and neither would be freed. The catalog must itself be held by a shared_ptr, or
        // this pointer is empty and the bubbles get no icons.
        std::weak_ptr<CatBubbleResourceCatalog> self = weak_from_this();
        _bubble = std::make_shared<Engine::Prefab>("BubblePrefab", [self](GameObject& root) { BuildIconBubble(root, self); });
    }
    return _bubble;
}

const std::shared_ptr<Engine::Prefab>& CatBubbleResourceCatalog::SpeechBalloonPrefab() {
    if (!_speech) _speech = std::make_shared<Engine::Prefab>("SpeechBalloonPrefab", &BuildSpeechBalloon);
    return _speech;
}

const std::shared_ptr<Engine::Prefab>& CatBubbleResourceCatalog::MissionRequirementBubblePrefab() {
    if (!_requirement) _requirement = std::make_shared<Engine::Prefab>("MissionRequirementBubblePrefab", &BuildRequirementBubble);
    return _requirement;
}

// Expects a single type: None, All and combinations such as 3 have no template and throw. The
// reference is to a catalog member and must not outlive the catalog.
const std::shared_ptr<Engine::Prefab>& CatBubbleResourceCatalog::PrefabFor(CatBubbleType type) {
    switch (type) {
        case CatBubbleType::SpeechBubble: return SpeechBalloonPrefab();
        case CatBubbleType::MissionAccept:
        case CatBubbleType::CatRelationshipMaxEvent:
        case CatBubbleType::Chore: return BubblePrefab();
        case CatBubbleType::MissionRequirement: return MissionRequirementBubblePrefab();
        default: throw Core::ArgumentOutOfRangeException("type", static_cast<int>(type));
    }
}

}  // namespace GameFeature::CatBubble
