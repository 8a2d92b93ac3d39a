/*
 * Maps points, rotations and scales between an object's own space and the world, and answers
 * questions about its place in the tree. The links live on the GameObject, so parents and children
 * are reached through it, while reparenting and reordering go to SceneRuntime. World values come
 * by two routes: the point, rotation and scale methods walk the parent chain on each call, while
 * the matrices are kept and rebuilt when a dirty flag is set. Placement setters must therefore end
 * in MarkWorldDirty, or the matrices go stale.
 */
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

// Null for a root and also when this transform has no object, so loops up the chain end in either
// case.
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
        // A null target means "make it a root", so a parent without an object has to be told apart
        // from a null parent here.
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
        // The last valid index: with 4 siblings this passes 3.
        SceneRuntime::Get().SetSiblingIndex(go, static_cast<int>(SceneRuntime::Get().SiblingsOf(go).size()) - 1);
    }
}

// Consumes one name per pass without backtracking: for "a/b", if the first "a" has no "b", a
// second "a" is not tried. A trailing slash is harmless, since "a/" leaves an empty rest after "a"
// and the loop ends there.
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

// A null ancestor gives false, because the loop stops before t becomes null.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

namespace {
// Most objects are neither rotated nor scaled; skipping the identity steps gives the
// same values bit for bit (a rotation by the identity and a division by 1 are exact).
bool IsIdentity(const Quaternion& q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1; }
bool IsUnit(const Vector3& s) { return s.x == 1 && s.y == 1 && s.z == 1; }
}  // namespace

// Applies scale, then rotation, then translation, and hands the result to the parent, which does
// the same up to the root. With scale 2, no rotation and position (10, 0, 0), the point (1, 0, 0)
// becomes (12, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    Vector3 q = IsUnit(_localScale) ? localPoint : Vector3::Scale(_localScale, localPoint);
    if (!IsIdentity(_localRotation)) q = _localRotation * q;
    q = q + localPosition();
    Transform* p = parent();
    return p ? p->TransformPoint(q) : q;
}

// Undoes TransformPoint in reverse order, so the outermost ancestor is undone first: 12 - 10 = 2,
// then 2 / 2 = 1.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    Transform* p = parent();
    Vector3 q = p ? p->InverseTransformPoint(worldPoint) : worldPoint;
    Vector3 d = q - localPosition();
    if (!IsIdentity(_localRotation)) d = _localRotation.Inverse() * d;
    if (IsUnit(_localScale)) return d;
    // An axis with zero scale has no inverse; it yields 0 instead of infinity or NaN.
    auto div = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {div(d.x, _localScale.x), div(d.y, _localScale.y), div(d.z, _localScale.z)};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 worldPosition) {
    Transform* p = parent();
    // Goes through the virtual setter, so a subclass that overrides local positioning still takes
    // part, and the setter marks the matrices dirty.
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    Transform* p = parent();
    // World rotation is parent * local, so local is the parent's inverse times world; the order
    // matters because quaternion products don't commute.
    _localRotation = p ? p->rotation().Inverse() * worldRotation : worldRotation;
    MarkWorldDirty();
}

// Stopping at a dirty node is what keeps repeated moves cheap: the subtree is walked once, then
// not again until a matrix in it has been read.
void Transform::MarkWorldDirty() const {
    if (_worldDirty) return;  // its descendants are dirty already (clean implies clean ancestors)
    _worldDirty = true;
    if (GameObject* go = gameObject()) {
        for (const auto& child : go->_children) child->transform()->MarkWorldDirty();
    }
}

void Transform::RefreshWorldMatrices() const {
    // Local: translate * rotate * scale; its inverse: the reciprocal scale (0 for a zero
    // scale, as InverseTransformPoint does), the inverse rotation, the negative translation.
    const Quaternion q = _localRotation;
    const Vector3 s = _localScale;
    const Vector3 t = localPosition();
    Affine local;
    // Each column is the image of one local axis: rotated, then stretched by that axis's scale.
    local.X = q * Vector3{1, 0, 0} * s.x;
    local.Y = q * Vector3{0, 1, 0} * s.y;
    local.Z = q * Vector3{0, 0, 1} * s.z;
    local.T = t;
    auto inv = [](float v) { return v != 0 ? 1 / v : 0.0f; };
    const Quaternion qi = q.Inverse();
    const Vector3 r0 = qi * Vector3{1, 0, 0}, r1 = qi * Vector3{0, 1, 0}, r2 = qi * Vector3{0, 0, 1};
    Affine localInv;
    // The inverse scales after rotating, so the reciprocals apply per component across each
    // column, not one per column as above.
    localInv.X = Vector3{r0.x * inv(s.x), r0.y * inv(s.y), r0.z * inv(s.z)};
    localInv.Y = Vector3{r1.x * inv(s.x), r1.y * inv(s.y), r1.z * inv(s.z)};
    localInv.Z = Vector3{r2.x * inv(s.x), r2.y * inv(s.y), r2.z * inv(s.z)};
    // localInv.T is still zero here, so MultiplyPoint applies only the linear part; the result is
    // the negated translation in local space.
    localInv.T = localInv.MultiplyPoint(t) * -1.0f;
    if (Transform* p = parent()) {
        // This accessor rebuilds a dirty parent first, and so on up to the root, so every ancestor
        // is clean before this flag is cleared.
        const Affine& pw = p->localToWorldMatrix();
        const Affine& pinv = p->worldToLocalMatrix();
        _localToWorld = {pw.X * local.X.x + pw.Y * local.X.y + pw.Z * local.X.z,
                         pw.X * local.Y.x + pw.Y * local.Y.y + pw.Z * local.Y.z,
                         pw.X * local.Z.x + pw.Y * local.Z.y + pw.Z * local.Z.z, pw.MultiplyPoint(local.T)};
        // The inverse of parent * local is localInv * parentInv, hence the swapped factors.
        _worldToLocal = {localInv.X * pinv.X.x + localInv.Y * pinv.X.y + localInv.Z * pinv.X.z,
                         localInv.X * pinv.Y.x + localInv.Y * pinv.Y.y + localInv.Z * pinv.Y.z,
                         localInv.X * pinv.Z.x + localInv.Y * pinv.Z.y + localInv.Z * pinv.Z.z,
                         localInv.MultiplyPoint(pinv.T)};
    } else {
        _localToWorld = local;
        _worldToLocal = localInv;
    }
    _worldDirty = false;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplies per axis and ignores rotation: a parent scale of 2 and a local scale of 3 give 6.
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

}  // namespace Engine
