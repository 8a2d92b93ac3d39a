/*
 * Places chore items in the rooms of the tower and removes them again. A ChoreSlotSelector hands
 * out slots, and InstantiateItemInSlot builds an item there with a texture of its own, for which
 * ComposeItemTexture copies the source picture and repaints the pixels that furniture hides. The
 * item must be posed at its slot before the picture is composed, since the covering test maps its
 * pixels to world points through its transform. Tap handling and the bling effect are added to the
 * finished item.
 */
#include "GameFeature.ChoreGame/ChoreGameUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Core/Exceptions.h"
#include "CoreScene/AddressableUtils.h"
#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/TapHandler.h"
#include "GameBase/ConfigConstants.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Core/Random.h"
#include "engine/Input/Collider2D.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::ChoreGame {

namespace {

constexpr int ItemSortingOrder = 500;

// Erasing the picked entry is what rules out repetition. The list must not be empty, as there
// would be no valid index; Next tests that before it calls.
Engine::Transform* TakeRandom(std::vector<Engine::Transform*>& list) {
    const int i = Engine::Random::Range(0, static_cast<int>(list.size()));
    Engine::Transform* t = list[static_cast<std::size_t>(i)];
    list.erase(list.begin() + i);
    return t;
}

// The floor whose object holds the transform, or null.
const WorldObjects::BoxActor* FloorOf(const Engine::Transform* t) {
    // The search begins at the transform itself and climbs through its parents, so the nearest
    // enclosing floor wins.
    for (; t; t = t->parent())
        if (auto* box = t->gameObject()->GetComponent<WorldObjects::BoxActor>()) return box;
    return nullptr;
}

// The alpha of a sprite renderer's picture at a world point (0 outside it).
int AlphaAt(const Engine::SpriteRenderer& renderer, Engine::Vector3 world) {
    // Goes from the world point to the renderer's local units and then to pixels counted from the
    // origin of the sprite's rect. With 100 pixels per unit, a pivot of 0.5 and a width of 200,
    // local.x = 0.3 gives 0.3 * 100 + 0.5 * 200 = 130. The rect's own offset is added after the
    // bounds test, because a sprite may be one part of a larger texture.
    const auto& sprite = renderer.sprite();
    if (!sprite || !sprite->texture()) return 0;
    const Engine::Vector3 local = renderer.transform()->InverseTransformPoint(world);
    const Engine::Rect& r = sprite->rect();
    const float px = local.x * sprite->pixelsPerUnit() + sprite->pivot().x * r.width;
    const float py = local.y * sprite->pixelsPerUnit() + sprite->pivot().y * r.height;
    if (px < 0 || py < 0 || px >= r.width || py >= r.height) return 0;
    const auto& texture = *sprite->texture();
    const int tx = std::clamp(static_cast<int>(r.x + px), 0, texture.width() - 1);
    const int ty = std::clamp(static_cast<int>(r.y + py), 0, texture.height() - 1);
    return texture.GetPixel(tx, ty).a;
}

}  // namespace

// --- slots ---

ChoreSlotSelector::ChoreSlotSelector(const WorldObjects::TowerActor& tower, GameBase::CatType catExcept) {
    // The excepted cat's floor enters neither list, so its fallback slot is not offered either.
    // Active slots are gathered once, here; one switched on later is not noticed. The lists hold
    // plain pointers, so the tower must outlive the selector.
    for (const WorldObjects::BoxActor* box : tower) {
        if (box->CatType() == catExcept) continue;
        _floors.push_back(box);
        for (Engine::Transform* slot : box->ChoreItemSlots)
            if (slot && slot->gameObject()->activeInHierarchy()) _candidates.push_back(slot);
    }
}

// Fallbacks are collected when the active slots first run out. Without the flag, an emptied list
// would be filled again and the same slots handed out twice. Two floors with three active slots
// between them and one fallback each serve five calls, and the sixth throws.
Engine::Transform* ChoreSlotSelector::Next() {
    if (!_candidates.empty()) return TakeRandom(_candidates);
    if (!_fallbacksBuilt) {
        _fallbacksBuilt = true;
        for (const WorldObjects::BoxActor* box : _floors)
            if (box->ChoreItemSlotFallback) _fallbacks.push_back(box->ChoreItemSlotFallback);
    }
    if (!_fallbacks.empty()) return TakeRandom(_fallbacks);
    throw Core::InvalidOperationException("No available slot.");
}

// --- items ---

void ChoreGameUtils::AddTapHandler(Engine::GameObject* item, std::function<void(Engine::GameObject*)> onTap) {
    // Each call adds another collider and handler, so an item should get one call.
    item->AddComponent<Engine::CircleCollider2D>()->SetRadius(TapRadius);
    auto* handler = item->AddComponent<Framework::TapHandler>();
    handler->OnTap.AddListener([onTap = std::move(onTap)](Engine::GameObject* go) { onTap(go); });
}

// Copies the picture, then repaints the covered pixels in the copy, so the shared source stays as
// it was. The sprite must have a texture, and the item must already stand in its final place in x
// and y, rotation and scale. With no floor, or nothing in front, the plain copy is returned. The
// caller has to call Apply on the result.
std::shared_ptr<Engine::Texture> ChoreGameUtils::ComposeItemTexture(const Engine::Sprite& itemSprite, const Engine::Transform& item,
                                                                    const WorldObjects::BoxActor* floor, float slotZ,
                                                                    ChoreHiddenAreaLook look) {
    const Engine::Rect r = itemSprite.rect();
    const int w = std::max(1, static_cast<int>(r.width));
    const int h = std::max(1, static_cast<int>(r.height));
    // The render target: cleared to clear white, then the item's picture copied in.
    auto target = std::make_shared<Engine::Texture>(w, h, Engine::Color32(255, 255, 255, 0));
    const auto& source = *itemSprite.texture();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The clamp repeats the edge pixel if the rect reaches past the source texture.
            const int sx = std::clamp(static_cast<int>(r.x) + x, 0, source.width() - 1);
            const int sy = std::clamp(static_cast<int>(r.y) + y, 0, source.height() - 1);
            target->SetPixel(x, y, source.GetPixel(sx, sy));
        }

    // The furniture in front of the slot that overlaps the item.
    std::vector<const Engine::SpriteRenderer*> covering;
    if (floor) {
        const float ppu = itemSprite.pixelsPerUnit();
        // Two opposite corners of the picture in world space, with the pivot at the local origin:
        // a width of 200 at 100 pixels per unit and a pivot of 0.5 runs from -1 to 1. The min and
        // abs keep the size positive when a negative scale swaps the corners. This only narrows
        // down the renderers; the pixel test below decides.
        const Engine::Vector3 a = item.TransformPoint({-itemSprite.pivot().x * r.width / ppu, -itemSprite.pivot().y * r.height / ppu, 0});
        const Engine::Vector3 b = item.TransformPoint({(1 - itemSprite.pivot().x) * r.width / ppu, (1 - itemSprite.pivot().y) * r.height / ppu, 0});
        const Engine::Rect itemBounds(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        for (Engine::GameObject* interior : floor->Interiors) {
            if (!interior || !interior->activeSelf()) continue;
            for (const Engine::SpriteRenderer* sr : interior->GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
                if (!sr->sprite()) continue;
                if (sr->transform()->position().z > slotZ) continue;  // behind the slot
                if (sr->Bounds().Overlaps(itemBounds)) covering.push_back(sr);
            }
        }
    }
    if (covering.empty()) return target;

    const float ppu = itemSprite.pixelsPerUnit();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Engine::Color32 c = target->GetPixel(x, y);
            if (c.a == 0) continue;
            // The reverse of the mapping in AlphaAt, taken at the pixel's centre by adding 0.5:
            // with the same 200 pixels, x = 150 gives (150.5 - 100) / 100 = 0.505.
            const Engine::Vector3 local{(static_cast<float>(x) + 0.5f - itemSprite.pivot().x * r.width) / ppu,
                                        (static_cast<float>(y) + 0.5f - itemSprite.pivot().y * r.height) / ppu, 0};
            const Engine::Vector3 world = item.TransformPoint(local);
            bool covered = false;
            // Only furniture pixels that are at least half opaque cover the item, so soft edges
            // and faint shadows do not. One such renderer is enough.
            for (const auto* sr : covering)
                if (AlphaAt(*sr, world) > 127) {
                    covered = true;
                    break;
                }
            if (!covered) continue;
            // Moves a channel towards 255 by the Lighten share. With the defaults of 0.55, a
            // channel of 100 becomes 100 + 155 * 0.55 = 185.25, rounded to 185, and an alpha of
            // 200 becomes 110. Both factors must lie between 0 and 1 for the results to fit a
            // byte.
            const auto mix = [&](std::uint8_t v) {
                return static_cast<std::uint8_t>(std::lround(v + (255 - v) * look.Lighten));
            };
            c = Engine::Color32(mix(c.r), mix(c.g), mix(c.b), static_cast<std::uint8_t>(std::lround(c.a * look.Alpha)));
            target->SetPixel(x, y, c);
        }
    return target;
}

Engine::GameObject* ChoreGameUtils::InstantiateItemInSlot(Engine::Transform* slot, const std::shared_ptr<Engine::Sprite>& itemSprite,
                                                         ChoreHiddenAreaLook look) {
    auto* item = Engine::GameObject::Create("");
    Core::LayerIndexUtils::SetLayer(*item, Core::LayerIndex::ChoreItem);
    item->transform()->SetPosition(slot->position());
    item->transform()->SetRotation(slot->rotation());
    item->transform()->SetLocalScale(slot->localScale());
    auto* renderer = item->AddComponent<Engine::SpriteRenderer>();
    renderer->SetSortingOrder(ItemSortingOrder);
    auto texture = ComposeItemTexture(*itemSprite, *item->transform(), FloorOf(slot), slot->position().z, look);
    texture->Apply();
    // The rect spans the whole new texture, since only the sprite's own part was copied into it.
    // The pivot is a fraction of the size and carries over unchanged.
    renderer->SetSprite(Engine::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                                               itemSprite->pivot(), PixelsPerUnit));
    // Passing true keeps the world pose while the parent changes, so the item still matches the
    // pose its picture was composed for. Only z is changed afterwards; x and y must stay the
    // slot's, or the marked pixels would no longer line up with the furniture.
    item->transform()->SetParent(slot, true);
    const Engine::Vector3 at = slot->position();
    item->transform()->SetPosition({at.x, at.y, GameBase::ConfigConstants::Chore_DustPosZ});
    return item;
}

// Returns before the effect exists. The item may be collected while the template loads, so the
// parent is passed as a Ref, kept in the coroutine's frame, and tested after the wait.
void ChoreGameUtils::InstantiateBling(Engine::GameObject* parent) {
    auto load = [](Engine::Ref<Engine::GameObject> parent) -> Engine::Task<void> {
        auto loading = Core::AddressableUtils::LoadPrefabAsync("Fx_ChoreItem_Bling_Particle");
        std::shared_ptr<Engine::Prefab> prefab = co_await loading;
        if (!prefab || !parent) co_return;
        Engine::GameObject* fx = Engine::Instantiate(*prefab, parent->transform());
        const Engine::Vector3 p = fx->transform()->localPosition();
        fx->transform()->SetLocalPosition({p.x, p.y, 0.001f});
    };
    load(Engine::Ref<Engine::GameObject>(parent)).Forget();
}

// Null is accepted. The flight to the icon is not disturbed, because the collecting game reports
// the source sprite and not the generated one released here.
void ChoreGameUtils::DestroyItemInSlot(Engine::GameObject* item) {
    if (!item) return;
    // The generated picture and its texture go with the renderer that holds the last reference.
    if (auto* renderer = item->GetComponent<Engine::SpriteRenderer>()) renderer->SetSprite(nullptr);
    Engine::Destroy(item);
}

}  // namespace GameFeature::ChoreGame
