#pragma once
// Helpers over scene objects, components, transforms, UI rectangles, cameras,
// graphics, buttons, textures, sprites and scenes. They extend ExtensionMethods (the
// number, collection, vector and colour helpers), so every helper is reachable through
// this one class.
//
// Main thread only (they touch scene objects).
#include <memory>
#include <string>
#include <string_view>

#include "Core/ExtensionMethods.h"
#include "Core/Exceptions.h"
#include "engine/Core/Math.h"
#include "engine/Animation/Animator.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/TypeId.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/Task.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"

namespace Core {

class SceneExtensionMethods : public ExtensionMethods {
public:
    // ---- scene objects and components ----

    // The object's component of type T, adding one when it has none.
    template <class T>
    static T* GetOrAddComponent(Engine::GameObject& object) {
        if (T* found = object.GetComponent<T>()) return found;
        return object.AddComponent<T>();
    }
    // Destroys the object's component of type T at the end of the frame.
    template <class T>
    static void DestroyComponent(Engine::GameObject& object) {
        if (T* found = object.GetComponent<T>()) Engine::Destroy(found);
    }
    // DestroyComponent, then a new component of type T.
    template <class T>
    static T* DestroyAndAddComponent(Engine::GameObject& object) {
        DestroyComponent<T>(object);
        return object.AddComponent<T>();
    }
    static bool IsGOActiveSelf(const Engine::Component& component) { return component.gameObject()->activeSelf(); }
    static void SetGOActive(const Engine::Component& component, bool active) {
        component.gameObject()->SetActive(active);
    }
    // Null when the object has a plain transform.
    static Engine::RectTransform* GetRectTransform(const Engine::GameObject& object) { return object.rectTransform(); }
    static Engine::RectTransform* GetRectTransform(const Engine::Component& component) {
        return component.gameObject()->rectTransform();
    }

    // ---- transforms ----

    static void SetLocalPosX(Engine::Transform& t, float x);
    static void SetLocalPosY(Engine::Transform& t, float y);
    static void SetLocalPosZ(Engine::Transform& t, float z);
    static void SetLocalPosXY(Engine::Transform& t, float x, float y);
    static void SetLocalPosXY(Engine::Transform& t, Engine::Vector2 xy) { SetLocalPosXY(t, xy.x, xy.y); }
    static void SetLocalPos0(Engine::Transform& t) { t.SetLocalPosition({0, 0, 0}); }
    static void MoveLocalPos(Engine::Transform& t, Engine::Vector2 delta);
    static void MoveLocalPosY(Engine::Transform& t, float delta);
    static void SetPosX(Engine::Transform& t, float x);
    static void SetPosY(Engine::Transform& t, float y);
    static void SetPosZ(Engine::Transform& t, float z);
    static void SetPosXY(Engine::Transform& t, Engine::Vector2 xy);
    static void MovePos(Engine::Transform& t, Engine::Vector2 delta);
    static void MovePos(Engine::Transform& t, Engine::Vector3 delta);
    static void MovePosY(Engine::Transform& t, float delta);
    static void SetLocalScaleX(Engine::Transform& t, float x);
    static void SetLocalScaleY(Engine::Transform& t, float y);
    static void SetLocalScaleXY(Engine::Transform& t, float value) { SetLocalScaleXY(t, value, value); }
    static void SetLocalScaleXY(Engine::Transform& t, float x, float y);
    static void SetLocalScale0(Engine::Transform& t) { t.SetLocalScale({0, 0, 0}); }
    static void SetLocalScale1(Engine::Transform& t) { t.SetLocalScale({1, 1, 1}); }
    static void SetLocalScale(Engine::Transform& t, float value) { t.SetLocalScale({value, value, value}); }
    static void SetLocalAngleZ(Engine::Transform& t, float degrees);
    static void SetAngleZ(Engine::Transform& t, float degrees);

    // A new empty child with that name (local placement at its defaults).
    static Engine::Transform* NewChild(Engine::Transform& parent, std::string name);
    // The same with a component of type T, which it returns.
    template <class T>
    static T* NewChild(Engine::Transform& parent, std::string name) {
        return NewChild(parent, std::move(name))->gameObject()->AddComponent<T>();
    }
    // The same with several components; returns the child's transform.
    template <class T1, class T2, class... Ts>
    static Engine::Transform* NewChild(Engine::Transform& parent, std::string name) {
        Engine::Transform* child = NewChild(parent, std::move(name));
        AddAll<T1, T2, Ts...>(*child->gameObject());
        return child;
    }
    // A child with a rectangle transform (and the given components).
    static Engine::RectTransform* NewChild(Engine::RectTransform& parent, std::string name);
    // (Preferred over the plain forms for a rectangle parent, as the parent's type says.)
    template <class T1, class... Ts>
    static Engine::RectTransform* NewChild(Engine::RectTransform& parent, std::string name) {
        Engine::RectTransform* child = NewChild(parent, std::move(name));
        AddAll<T1, Ts...>(*child->gameObject());
        return child;
    }
    // A child with a rectangle transform, a canvas renderer and a UI image; returns the
    // image.
    static Engine::Image* NewImageChild(Engine::Transform& parent, std::string name);
    // Destroys every child's object at the end of the frame.
    static void DestroyAllChildren(Engine::Transform& t);
    // Destroys every child's object at once.
    static void DestroyImmediateAllChildren(Engine::Transform& t);
    // Depth first in child order: each child itself when its name matches, else the
    // match inside it. Null when nothing matches.
    static Engine::Transform* FindRecursive(const Engine::Transform& parent, std::string_view name);

    // ---- UI rectangles ----

    static void SetAnchoredPosX(Engine::RectTransform& t, float x);
    static void SetAnchoredPosY(Engine::RectTransform& t, float y);
    static void MoveAnchoredY(Engine::RectTransform& t, float delta);
    static void SetAnchorMinX(Engine::RectTransform& t, float x);
    static void SetAnchorMaxX(Engine::RectTransform& t, float x);
    static void SetOffsetMinX(Engine::RectTransform& t, float x);
    static void SetOffsetMaxX(Engine::RectTransform& t, float x);
    static void SetSizeDeltaX(Engine::RectTransform& t, float x);
    static void SetSizeDeltaY(Engine::RectTransform& t, float y);
    // Anchors (0, 0) and (1, 1) with the size delta: the rectangle fills its parent.
    static void Expand(Engine::RectTransform& t, Engine::Vector2 sizeDelta = {0, 0});

    // ---- cameras ----

    // x of the world point of screen point (value, 0, 0) minus that of (0, 0, 0).
    static float ScreenToWorldScalar(const Engine::Camera& camera, float value);
    // World point of (x, y, 0) minus world point of (0, 0, 0).
    static Engine::Vector3 ScreenToWorldVector(const Engine::Camera& camera, Engine::Vector2 screenVector);

    // ---- animators ----

    // Checks at once, then once a frame, until the short-name hash of the layer's
    // current state equals the hash (the engine's hash of a name for the name forms,
    // layer 0 when none is given).
    static Engine::Task<void> WaitUntilStateAsync(Engine::Animator& animator, int layer, int stateHash);
    static Engine::Task<void> WaitUntilStateAsync(Engine::Animator& animator, int layer, std::string_view stateName);
    static Engine::Task<void> WaitUntilStateAsync(Engine::Animator& animator, std::string_view stateName);
    // Checks at once, then once a frame, until the short-name hash of the layer's
    // current state differs from the hash.
    static Engine::Task<void> WaitWhileStateAsync(Engine::Animator& animator, int layer, int stateHash);

    // ---- graphics, buttons, textures ----

    static float GetAlpha(const Engine::SpriteRenderer& renderer) { return renderer.color().a; }
    static float GetAlpha(const Engine::Graphic& graphic) { return graphic.color().a; }
    static void SetAlpha(Engine::SpriteRenderer& renderer, float alpha);
    static void SetAlpha(Engine::Graphic& graphic, float alpha);
    // r, g and b of the colour, alpha kept.
    static void SetRGB(Engine::Graphic& graphic, Engine::Color color);
    // Shows the sprite as the image's override sprite at its native size with the
    // image's pivot on the sprite's pivot.
    static void SetOverrideSpriteWithNativeSizeAndPivot(Engine::Image& image, std::shared_ptr<Engine::Sprite> sprite);
    // Adds a click listener; the id removes it again.
    static Engine::UIEvent<>::ListenerId AddOnClick(Engine::Button& button, std::function<void()> action);
    static void RemoveOnClick(Engine::Button& button, Engine::UIEvent<>::ListenerId id);
    static void ClearOnClick(Engine::Button& button);
    // A new texture of the same size holding the render target's pixels.
    static std::shared_ptr<Engine::Texture> CreateTexture(const Engine::Texture& renderTexture);
    // A sprite over the whole texture with its pivot in the centre.
    static std::shared_ptr<Engine::Sprite> CreateSprite(std::shared_ptr<Engine::Texture> texture, float pixelsPerUnit);

    // ---- scenes ----

    // The component of type T on the first root object of the scene (in root order)
    // that has one; throws KeyNotFoundException with the type's name when none has.
    template <class T>
    static T* FirstRootObjectComponent(const Engine::Scene& scene) {
        for (Engine::GameObject* root : scene.GetRootGameObjects()) {
            if (T* found = root->GetComponent<T>()) return found;
        }
        throw KeyNotFoundException(Engine::TypeId::Of<T>().Name());
    }
    // The container of the scene's scene context.
    static Engine::DiContainer& GetSceneDiContainer(const Engine::Scene& scene);

private:
    template <class... Ts>
    static void AddAll(Engine::GameObject& object) {
        (object.AddComponent<Ts>(), ...);
    }
};

}  // namespace Core
