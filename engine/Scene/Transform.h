#pragma once
// Placement of a GameObject and its place in the hierarchy.
//
// Every GameObject has exactly one Transform, its first component: a plain Transform,
// or a RectTransform for UI objects (GameObject::CreateUI, Prefab with ui = true).
// Local values are relative to the parent; world values are computed on demand from
// the chain of parents (nothing is cached, so they are always current).
// World scale (lossyScale) is the product of the local scales; it is exact when no
// rotated parent scales non-uniformly.
//
// Getters are named like properties (localPosition()), setters Set...().
#include <array>
#include <string_view>

#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // --- hierarchy -------------------------------------------------------------
    Transform* parent() const;
    // Moves the object under parent (null: makes it a root of its current scene), as
    // the last child. With worldPositionStays the world position, rotation and scale
    // are kept; otherwise the local values are. Active-in-hierarchy is recomputed and
    // OnEnable/OnDisable run when it changes. Throws std::invalid_argument when parent
    // is the object itself or one of its descendants. While the object or the new
    // parent is being destroyed (inside its OnDisable/OnDestroy) nothing changes and an
    // error is logged.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    // Throws std::out_of_range for a bad index.
    Transform* GetChild(int index) const;
    // Index among the siblings (among the scene's roots for a root object).
    int GetSiblingIndex() const;
    // Moves the object to index among its siblings (clamped to the valid range).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // Descendant by path of names ("a/b/c"), each step the first child with that name
    // in sibling order; inactive children included. Null when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    // --- local placement -------------------------------------------------------
    virtual Vector3 localPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        MarkWorldDirty();
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        _localRotation = q;
        MarkWorldDirty();
    }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        MarkWorldDirty();
    }

    // --- world placement -------------------------------------------------------
    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    // Local point of this transform to world space, and back.
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;

    bool IsRect() const { return _isRect; }

    // The same mappings as affine matrices, kept between changes: a change of this
    // transform's placement or parent, or of any ancestor's, marks it for recomputing.
    // For hot paths that map many points (2D overlap tests); the values can differ from
    // TransformPoint and InverseTransformPoint in the last bits.
    struct Affine {
        Vector3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, T{};  // columns and translation
        Vector3 MultiplyPoint(Vector3 p) const { return X * p.x + Y * p.y + Z * p.z + T; }
    };
    const Affine& localToWorldMatrix() const {
        if (_worldDirty) RefreshWorldMatrices();
        return _localToWorld;
    }
    const Affine& worldToLocalMatrix() const {
        if (_worldDirty) RefreshWorldMatrices();
        return _worldToLocal;
    }
    // Marks this transform and its descendants for recomputing their matrices. Every
    // change of placement or parent calls it.
    void MarkWorldDirty() const;

protected:
    explicit Transform(bool isRect);

private:
    void RefreshWorldMatrices() const;
    mutable Affine _localToWorld, _worldToLocal;
    mutable bool _worldDirty = true;  // when clean, every ancestor is clean too

    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    bool _isRect = false;
};

}  // namespace Engine
