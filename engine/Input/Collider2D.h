#pragma once
// 2D colliders (box, circle, polygon) in their object's local space, and point overlap
// tests by layer mask.
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Collider2D : public Component {
public:
    ~Collider2D() override;
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 o) { _offset = o; }
    // True when the world point lies inside (edges included).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    Vector2 ToLocal(Vector2 worldPoint) const;

private:
    Vector2 _offset;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return _size; }
    void SetSize(Vector2 s) { _size = s; }
    bool OverlapPoint(Vector2 worldPoint) const override;

private:
    Vector2 _size{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    // The radius scales with the larger of the object's x and y scales.
    bool OverlapPoint(Vector2 worldPoint) const override;

private:
    float _radius = 0.5f;
};

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> p) { _points = std::move(p); }
    // Even-odd rule; points on an edge count as inside.
    bool OverlapPoint(Vector2 worldPoint) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
};

class Physics2D {
public:
    // Enabled colliders containing the point whose object layer is in the mask, nearest
    // first (smaller z first, then the most recently enabled).
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = -1);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = -1);
    // Fills results (up to its size), in the order above; returns how many were written.
    // With a one-slot buffer it allocates nothing.
    static int OverlapPointNonAlloc(Vector2 point, std::vector<Collider2D*>& results, int layerMask = -1);
};

}  // namespace Engine
