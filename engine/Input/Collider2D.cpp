/*
 * Keeps the enabled colliders of a runtime in a list and finds those that contain a world point.
 * OnEnable and OnDisable maintain the list; the queries walk it backwards, filter by layer and
 * then ask each shape. Boxes and polygons bring the point into local space through ToLocal, while
 * circles are tested in world space. The list's order decides ties in depth, so it must stay the
 * order of enabling.
 */
#include "engine/Input/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene/GameObject.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The enabled colliders of one runtime.
struct ColliderState {
    static constexpr int RuntimeRank = 500;
    // Non-owning pointers, which is why the destructor also removes the collider.
    std::vector<Collider2D*> All;
};
std::vector<Collider2D*>& All() { return Runtime::Current().Get<ColliderState>().All; }
}  // namespace

Collider2D::~Collider2D() { OnDisable(); }
void Collider2D::OnEnable() { All().push_back(this); }
void Collider2D::OnDisable() {
    // With no state there is nothing to remove, so a late destructor passes through. Erasing a
    // collider that is already out of the list has no effect.
    if (ColliderState* s = Runtime::FindCurrent<ColliderState>()) std::erase(s->All, this);
}

// The point is taken on the collider's own depth. The matrices are kept between
// changes of the transforms, so testing many colliders costs no walk up the hierarchy.
Vector2 Collider2D::ToLocal(Vector2 p) const {
    const Transform* t = transform();
    Vector3 l = t->worldToLocalMatrix().MultiplyPoint({p.x, p.y, t->localToWorldMatrix().T.z});
    // The offset is subtracted after the transform, so it is in local units and turns and scales
    // with the object.
    return Vector2(l.x, l.y) - _offset;
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l = ToLocal(p);
    return std::fabs(l.x) <= _size.x * 0.5f + 1e-5f && std::fabs(l.y) <= _size.y * 0.5f + 1e-5f;
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    Vector3 s = transform()->lossyScale();
    // Absolute values keep the radius positive on mirrored objects: radius 0.5 with scale (2, -3)
    // gives 1.5.
    float r = _radius * std::max(std::fabs(s.x), std::fabs(s.y));
    Vector3 c3 = transform()->localToWorldMatrix().MultiplyPoint({offset().x, offset().y, 0});
    Vector2 c{c3.x, c3.y};
    return (p - c).SqrMagnitude() <= r * r + 1e-6f;
}

bool PolygonCollider2D::OverlapPoint(Vector2 p) const {
    const auto& v = _points;
    // Fewer than three points enclose no area. The check also keeps size() - 1 below from wrapping
    // round on an empty list.
    if (v.size() < 3) return false;
    Vector2 l = ToLocal(p);
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested as well.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Vector2 a = v[j], b = v[i];
        // On the edge: inside.
        Vector2 ab = b - a, ap = l - a;
        // The cross product is the distance from the edge's line times the edge's length, so the
        // tolerance grows with the length. The two dot tests then limit the match to the segment
        // itself, not its extension.
        float cross = ab.x * ap.y - ab.y * ap.x;
        if (std::fabs(cross) <= 1e-5f * std::max(1.0f, ab.Magnitude()) && Vector2::Dot(ap, ab) >= -1e-6f &&
            Vector2::Dot(ap, ab) <= ab.SqrMagnitude() + 1e-6f)
            return true;
        // Comparing with > on both ends counts a vertex level with the point once, and skips
        // horizontal edges, so the division below is not by zero. For (0, 0) in the default
        // square, the left edge gives x = -0.5 and no toggle, the right gives x = 0.5 and one
        // toggle: inside.
        if ((a.y > l.y) != (b.y > l.y)) {
            float x = a.x + (l.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (l.x < x) inside = !inside;
        }
    }
    return inside;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> out;
    const auto& all = All();
    // Newest first; the stable sort below keeps that order among equal depths.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Collider2D* c = *it;
        int layer = c->gameObject()->layer();
        // Bit n of the mask admits layer n: layer 5 passes with mask 32. The & 31 keeps the shift
        // within the int's width.
        if (((layerMask >> (layer & 31)) & 1) == 0) continue;
        if (c->OverlapPoint(point)) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
        return a->transform()->localToWorldMatrix().T.z < b->transform()->localToWorldMatrix().T.z;
    });
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::vector<Collider2D*>& results, int layerMask) {
    // The vector's size is the capacity: it is not resized, and slots past the returned count keep
    // their old contents.
    if (results.empty()) return 0;
    if (results.size() == 1) {
        // The nearest only, in one pass and without allocating: the order of
        // OverlapPointAll (smaller z first, then the most recently enabled).
        Collider2D* best = nullptr;
        float bestZ = 0;
        const auto& all = All();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            Collider2D* c = *it;
            if (((layerMask >> (c->gameObject()->layer() & 31)) & 1) == 0) continue;
            if (!c->OverlapPoint(point)) continue;
            const float z = c->transform()->localToWorldMatrix().T.z;
            // Strictly smaller, so on equal z the first one met, the most recently enabled, stays.
            if (!best || z < bestZ) best = c, bestZ = z;
        }
        if (!best) return 0;
        results[0] = best;
        return 1;
    }
    auto all = OverlapPointAll(point, layerMask);
    int n = static_cast<int>(std::min(all.size(), results.size()));
    for (int i = 0; i < n; ++i) results[i] = all[i];
    return n;
}

}  // namespace Engine
