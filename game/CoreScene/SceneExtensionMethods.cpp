/*
 * Stateless helpers that change one part of an engine value and keep the rest. The setters copy a
 * vector or colour out, alter the copy and write it back, since changing the copy alone has no
 * effect on the object. Names with Local work relative to the parent, while the plain position and
 * angle forms work in world space. The remaining helpers create, find and destroy children,
 * forward animator waits to engine tasks, convert screen distances, manage click listeners and
 * build textures and sprites.
 */
#include "CoreScene/SceneExtensionMethods.h"

#include <vector>

#include "engine/DI/SceneContext.h"
#include "engine/UI/Shadow.h"

namespace Core {

void SceneExtensionMethods::SetLocalPosX(Engine::Transform& t, float x) {
    auto p = t.localPosition();
    p.x = x;
    t.SetLocalPosition(p);
}
void SceneExtensionMethods::SetLocalPosY(Engine::Transform& t, float y) {
    auto p = t.localPosition();
    p.y = y;
    t.SetLocalPosition(p);
}
void SceneExtensionMethods::SetLocalPosZ(Engine::Transform& t, float z) {
    auto p = t.localPosition();
    p.z = z;
    t.SetLocalPosition(p);
}
// z is carried over, so the object keeps its depth.
void SceneExtensionMethods::SetLocalPosXY(Engine::Transform& t, float x, float y) {
    auto p = t.localPosition();
    t.SetLocalPosition({x, y, p.z});
}
// The delta is in the parent's space: under a parent scaled by 2, a delta of 3 moves the object 6
// world units.
void SceneExtensionMethods::MoveLocalPos(Engine::Transform& t, Engine::Vector2 delta) {
    auto p = t.localPosition();
    t.SetLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
}
void SceneExtensionMethods::MoveLocalPosY(Engine::Transform& t, float delta) {
    auto p = t.localPosition();
    p.y += delta;
    t.SetLocalPosition(p);
}
// World space: under a rotated parent, changing this one coordinate can change several local ones.
void SceneExtensionMethods::SetPosX(Engine::Transform& t, float x) {
    auto p = t.position();
    p.x = x;
    t.SetPosition(p);
}
void SceneExtensionMethods::SetPosY(Engine::Transform& t, float y) {
    auto p = t.position();
    p.y = y;
    t.SetPosition(p);
}
void SceneExtensionMethods::SetPosZ(Engine::Transform& t, float z) {
    auto p = t.position();
    p.z = z;
    t.SetPosition(p);
}
void SceneExtensionMethods::SetPosXY(Engine::Transform& t, Engine::Vector2 xy) {
    auto p = t.position();
    t.SetPosition({xy.x, xy.y, p.z});
}
// The two-dimensional form keeps z; the overload below also moves along z.
void SceneExtensionMethods::MovePos(Engine::Transform& t, Engine::Vector2 delta) {
    auto p = t.position();
    t.SetPosition({p.x + delta.x, p.y + delta.y, p.z});
}
void SceneExtensionMethods::MovePos(Engine::Transform& t, Engine::Vector3 delta) { t.SetPosition(t.position() + delta); }
void SceneExtensionMethods::MovePosY(Engine::Transform& t, float delta) {
    auto p = t.position();
    p.y += delta;
    t.SetPosition(p);
}
// Replaces the factor rather than multiplying it, so repeated calls with one value do not add up.
void SceneExtensionMethods::SetLocalScaleX(Engine::Transform& t, float x) {
    auto s = t.localScale();
    s.x = x;
    t.SetLocalScale(s);
}
void SceneExtensionMethods::SetLocalScaleY(Engine::Transform& t, float y) {
    auto s = t.localScale();
    s.y = y;
    t.SetLocalScale(s);
}
void SceneExtensionMethods::SetLocalScaleXY(Engine::Transform& t, float x, float y) {
    auto s = t.localScale();
    t.SetLocalScale({x, y, s.z});
}
void SceneExtensionMethods::SetLocalAngleZ(Engine::Transform& t, float degrees) {
    auto e = t.localEulerAngles();
    e.z = degrees;
    t.SetLocalEulerAngles(e);
}
// The parent's rotation is included: under a parent turned 30 degrees about z, 90 here means a
// local angle of 60, whereas SetLocalAngleZ with 90 would end at 120 in the world.
void SceneExtensionMethods::SetAngleZ(Engine::Transform& t, float degrees) {
    auto e = t.eulerAngles();
    e.z = degrees;
    t.SetEulerAngles(e);
}

Engine::Transform* SceneExtensionMethods::NewChild(Engine::Transform& parent, std::string name) {
    return Engine::GameObject::Create(std::move(name), &parent)->transform();
}

// CreateUI gives the child a rectangle transform; on an object with a plain one, rectTransform()
// would be null.
Engine::RectTransform* SceneExtensionMethods::NewChild(Engine::RectTransform& parent, std::string name) {
    return Engine::GameObject::CreateUI(std::move(name), &parent)->rectTransform();
}

Engine::Task<void> SceneExtensionMethods::WaitUntilStateAsync(Engine::Animator& animator, int layer, int stateHash) {
    // The engine takes the hash before the layer, the reverse of this signature. Both are ints, so
    // the compiler would not notice a swap.
    return Engine::WaitUntilAnimatorState(animator, stateHash, layer);
}

Engine::Task<void> SceneExtensionMethods::WaitUntilStateAsync(Engine::Animator& animator, int layer,
                                                              std::string_view stateName) {
    // The name is hashed during the call, before any waiting, so the text behind the view need not
    // outlive it.
    return Engine::WaitUntilAnimatorState(animator, Engine::Animator::StringToHash(stateName), layer);
}

Engine::Task<void> SceneExtensionMethods::WaitUntilStateAsync(Engine::Animator& animator, std::string_view stateName) {
    return WaitUntilStateAsync(animator, 0, stateName);
}

// Completes at once when the layer has not entered the state yet. To wait for a state to be played
// through, await WaitUntilStateAsync first.
Engine::Task<void> SceneExtensionMethods::WaitWhileStateAsync(Engine::Animator& animator, int layer, int stateHash) {
    return Engine::WaitWhileAnimatorState(animator, stateHash, layer);
}

Engine::Image* SceneExtensionMethods::NewImageChild(Engine::Transform& parent, std::string name) {
    Engine::GameObject* child = Engine::GameObject::CreateUI(std::move(name), &parent);
    // The renderer is added before the image, so it is already present when the image is set up.
    child->AddComponent<Engine::CanvasRenderer>();
    return child->AddComponent<Engine::Image>();
}

namespace {
// A snapshot of the direct children only. Walking A, B, C by index while removing them would skip
// B, because it moves to index 0 once A is gone. The pointers are meant for immediate use.
std::vector<Engine::GameObject*> ChildObjects(const Engine::Transform& t) {
    std::vector<Engine::GameObject*> out;
    const int n = t.childCount();
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(t.GetChild(i)->gameObject());
    return out;
}
}  // namespace

// Destruction waits for the end of the frame, so children added right after this call share the
// parent with the old ones until then.
void SceneExtensionMethods::DestroyAllChildren(Engine::Transform& t) {
    for (auto* child : ChildObjects(t)) Engine::Destroy(child);
}

void SceneExtensionMethods::DestroyImmediateAllChildren(Engine::Transform& t) {
    // Collected first: each immediate destroy takes the child out of the list.
    for (auto* child : ChildObjects(t)) Engine::DestroyImmediate(child);
}

// The parent itself is not tested, and active state is ignored. If child A holds an X and a later
// sibling is also named X, the one inside A is returned, as A's whole subtree is searched first.
Engine::Transform* SceneExtensionMethods::FindRecursive(const Engine::Transform& parent, std::string_view name) {
    const int n = parent.childCount();
    for (int i = 0; i < n; ++i) {
        Engine::Transform* child = parent.GetChild(i);
        if (child->gameObject()->GetName() == name) return child;
        if (Engine::Transform* found = FindRecursive(*child, name)) return found;
    }
    return nullptr;
}

void SceneExtensionMethods::SetAnchoredPosX(Engine::RectTransform& t, float x) {
    auto p = t.anchoredPosition();
    t.SetAnchoredPosition({x, p.y});
}
void SceneExtensionMethods::SetAnchoredPosY(Engine::RectTransform& t, float y) {
    auto p = t.anchoredPosition();
    t.SetAnchoredPosition({p.x, y});
}
void SceneExtensionMethods::MoveAnchoredY(Engine::RectTransform& t, float delta) {
    auto p = t.anchoredPosition();
    t.SetAnchoredPosition({p.x, p.y + delta});
}
void SceneExtensionMethods::SetAnchorMinX(Engine::RectTransform& t, float x) {
    t.SetAnchorMin({x, t.anchorMin().y});
}
void SceneExtensionMethods::SetAnchorMaxX(Engine::RectTransform& t, float x) {
    t.SetAnchorMax({x, t.anchorMax().y});
}
void SceneExtensionMethods::SetOffsetMinX(Engine::RectTransform& t, float x) {
    t.SetOffsetMin({x, t.offsetMin().y});
}
void SceneExtensionMethods::SetOffsetMaxX(Engine::RectTransform& t, float x) {
    t.SetOffsetMax({x, t.offsetMax().y});
}
void SceneExtensionMethods::SetSizeDeltaX(Engine::RectTransform& t, float x) {
    t.SetSizeDelta({x, t.sizeDelta().y});
}
void SceneExtensionMethods::SetSizeDeltaY(Engine::RectTransform& t, float y) {
    t.SetSizeDelta({t.sizeDelta().x, y});
}
// With stretched anchors the size delta is added to the parent's size: (-40, -20) in a 500 x 300
// parent gives 460 x 280. The anchored position is not written, so an earlier shift is left to the
// caller.
void SceneExtensionMethods::Expand(Engine::RectTransform& t, Engine::Vector2 sizeDelta) {
    t.SetAnchorMin({0, 0});
    t.SetAnchorMax({1, 1});
    t.SetSizeDelta(sizeDelta);
}

float SceneExtensionMethods::ScreenToWorldScalar(const Engine::Camera& camera, float value) {
    // Subtracting the world point of the screen origin cancels the camera's position. If an
    // orthographic view shows 10 units over 1000 pixels, 50 pixels give 0.5 wherever the camera
    // stands. Only x is compared, so this suits an unrotated camera.
    return camera.ScreenToWorldPoint({value, 0, 0}).x - camera.ScreenToWorldPoint({0, 0, 0}).x;
}

Engine::Vector3 SceneExtensionMethods::ScreenToWorldVector(const Engine::Camera& camera, Engine::Vector2 screenVector) {
    return camera.ScreenToWorldPoint({screenVector.x, screenVector.y, 0}) - camera.ScreenToWorldPoint({0, 0, 0});
}

void SceneExtensionMethods::SetAlpha(Engine::SpriteRenderer& renderer, float alpha) {
    auto c = renderer.color();
    c.a = alpha;
    renderer.SetColor(c);
}
void SceneExtensionMethods::SetAlpha(Engine::Graphic& graphic, float alpha) {
    auto c = graphic.color();
    c.a = alpha;
    graphic.SetColor(c);
}
// The alpha of the given colour is ignored.
void SceneExtensionMethods::SetRGB(Engine::Graphic& graphic, Engine::Color color) {
    graphic.SetColor({color.r, color.g, color.b, graphic.color().a});
}

void SceneExtensionMethods::SetOverrideSpriteWithNativeSizeAndPivot(Engine::Image& image,
                                                                    std::shared_ptr<Engine::Sprite> sprite) {
    // The pointer is copied, not moved, because the sprite is read again below. The override must
    // be set before the native size, which is taken from the sprite shown.
    image.SetOverrideSprite(sprite);
    image.SetNativeSize();
    Engine::RectTransform* rt = image.rectTransform();
    // With a null sprite the override and size calls have already run; only the pivot stays as it
    // was.
    if (!sprite || !rt) return;
    // The pivot in sprite pixels over the image's size in pixels. The engine's native
    // size already is the sprite's pixel size, so this is the sprite's own pivot.
    const Engine::Vector2 size = rt->sizeDelta();
    const Engine::Rect r = sprite->rect();
    const Engine::Vector2 pivotPixels{sprite->pivot().x * r.width, sprite->pivot().y * r.height};
    // Example: a 200 x 100 sprite with pivot (0.5, 0.25) has it at pixel (100, 25), and dividing
    // by a size of 200 x 100 gives (0.5, 0.25) again. An axis of zero size falls back to the
    // middle instead of dividing by zero.
    rt->SetPivot({size.x != 0 ? pivotPixels.x / size.x : 0.5f, size.y != 0 ? pivotPixels.y / size.y : 0.5f});
}

// Keep the returned id if the listener must go later: std::function objects cannot be compared
// with each other, so the action itself cannot identify it.
Engine::UIEvent<>::ListenerId SceneExtensionMethods::AddOnClick(Engine::Button& button, std::function<void()> action) {
    return button.onClick.AddListener(std::move(action));
}
void SceneExtensionMethods::RemoveOnClick(Engine::Button& button, Engine::UIEvent<>::ListenerId id) {
    button.onClick.RemoveListener(id);
}
// Also removes listeners that other code added to this button.
void SceneExtensionMethods::ClearOnClick(Engine::Button& button) { button.onClick.RemoveAllListeners(); }

std::shared_ptr<Engine::Texture> SceneExtensionMethods::CreateTexture(const Engine::Texture& renderTexture) {
    auto texture = std::make_shared<Engine::Texture>(renderTexture.width(), renderTexture.height());
    // Copies the pixels, so later changes to the source do not reach the new texture. Equal
    // dimensions keep the buffer's length and row layout valid, and Apply comes after the write so
    // that it takes in the copied data.
    texture->MutablePixels() = renderTexture.Pixels();
    texture->Apply();
    return texture;
}

std::shared_ptr<Engine::Sprite> SceneExtensionMethods::CreateSprite(std::shared_ptr<Engine::Texture> texture,
                                                                    float pixelsPerUnit) {
    // The texture must not be null. Its size is read before the pointer is moved into Create, as
    // it is empty afterwards. At 100 pixels per unit, a texture 200 pixels wide gives a sprite 2
    // units wide.
    const Engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

Engine::DiContainer& SceneExtensionMethods::GetSceneDiContainer(const Engine::Scene& scene) {
    // Only root objects are searched, so a context deeper in the hierarchy is not found. The
    // lookup throws instead of returning null, which is why the result is dereferenced directly.
    return FirstRootObjectComponent<Engine::SceneContext>(scene)->Container();
}

}  // namespace Core
