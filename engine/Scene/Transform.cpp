#include "engine/Scene/Transform.h"

#include <stdexcept>
#include <string>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneRuntime.h"

namespace Engine {

using Detail::SceneRuntime;

Transform::Transform() : Transform(false) {}

Transform::Transform(bool isRect) : _isRect(isRect) { _lifecycle = false; }

Transform::~Transform() = default;

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->_parent ? go->_parent->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go) return;
    GameObject* target = nullptr;
    if (parent) {
        target = parent->gameObject();
        if (!target) throw std::invalid_argument("SetParent: the new parent has been destroyed");
    }
    SceneRuntime::Get().SetParent(go, target, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    GameObject* go = gameObject();
    return go ? static_cast<int>(go->_children.size()) : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* go = gameObject();
    if (!go || index < 0 || index >= static_cast<int>(go->_children.size())) {
        throw std::out_of_range("Transform child index out of range: " + std::to_string(index));
    }
    return go->_children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (!go) return 0;
    const auto& siblings = SceneRuntime::Get().SiblingsOf(go);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == go) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (GameObject* go = gameObject()) SceneRuntime::Get().SetSiblingIndex(go, index);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetAsLastSibling() {
    if (GameObject* go = gameObject()) {
        SceneRuntime::Get().SetSiblingIndex(go, static_cast<int>(SceneRuntime::Get().SiblingsOf(go).size()) - 1);
    }
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* go = gameObject();
    if (!go || path.empty()) return nullptr;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        GameObject* next = nullptr;
        for (const auto& child : go->_children) {
            if (child->GetName() == step) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        go = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return go->transform();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    Vector3 q = _localRotation * Vector3::Scale(_localScale, localPoint) + localPosition();
    Transform* p = parent();
    return p ? p->TransformPoint(q) : q;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    Transform* p = parent();
    Vector3 q = p ? p->InverseTransformPoint(worldPoint) : worldPoint;
    Vector3 d = _localRotation.Inverse() * (q - localPosition());
    auto div = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {div(d.x, _localScale.x), div(d.y, _localScale.y), div(d.z, _localScale.z)};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 worldPosition) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    Transform* p = parent();
    _localRotation = p ? p->rotation().Inverse() * worldRotation : worldRotation;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

}  // namespace Engine
