/*
 * Plain value types and scalar helpers with no shared state: operators return new values, and only
 * the compound assignments change their object. Each Lerp clamps its weight to 0..1 before
 * blending, while LerpUnclamped extrapolates beyond the ends. Rotations are built from an axis and
 * an angle, chained with the quaternion product, applied to vectors, and read back as Euler
 * angles. The rotation code expects unit quaternions and does not normalise what it is given.
 * Float colours may leave 0..1 during arithmetic and are clamped when turned into bytes.
 */
#pragma once
// Small value types of the engine: vectors, quaternion, colours, rectangles, and the
// usual scalar helpers. Angles are in degrees where a game would give them.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Far too small to serve as a tolerance by itself; Approximately uses eight times this as its
// floor near zero.
inline constexpr float Epsilon = 1.17549435e-38f;
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. An empty range (a
// equal to b) gives 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand: near 1000 it is about 0.001, near 1 about
    // 0.000001. The Epsilon floor is what makes 0 equal to 0, since the relative part is then 0
    // and the comparison is strict.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
// Floor, unlike truncation, wraps negative input upwards: Repeat(-1, 3) is -1 - (-1 * 3) = 2. The
// clamp catches rounding that would land just outside the range. The length must not be 0.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    // One full cycle is there and back, hence twice the length. PingPong(5, 3) repeats to 5 within
    // 6, then gives 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2);
    return length - std::fabs(t - length);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and lets callers compare for arrival exactly.
    // A negative maxDelta never passes this test, so the value moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rounds half to even, as banker's rounding does.
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of each component, with no tolerance; computed values that should match may
    // differ by rounding.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so it suits comparing lengths, provided the limit is squared as
    // well.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
    // Explicit because z is lost, whereas the widening from Vector2 above loses nothing and may
    // happen silently.
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments matters: swapping them negates the result. Cross of x (1,0,0) and y
    // (0,1,0) is z (0,0,1).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 EulerAngles() const;
    // Hamilton product, which is not commutative: (a * b) * v equals a * (b * v) for unit
    // quaternions, so the right factor turns the vector first.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    // This is the conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // Compares components, not rotations: q and -q turn a vector identically but are unequal here.
    bool operator==(const Quaternion&) const = default;
};

inline Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    float m = axis.Magnitude();
    // A zero axis has no direction, so it means no rotation; going on would divide by zero below.
    if (m == 0) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here normalises the axis, so callers may pass any non-zero one. For
    // 90 degrees about (0, 0, 2), the half angle is 45 degrees, s is 0.7071 / 2, and the result is
    // z = w = 0.7071.
    float s = std::sin(h) / m;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}
inline Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // The rightmost factor acts first, so z stands last. EulerAngles relies on this exact order;
    // change both together.
    return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
}
inline Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Expands q * v * inverse(q) into two cross products, valid for unit quaternions. Turning
    // (1,0,0) by 90 degrees about z gives t = (0, 1.414, 0), so t * w adds (0,1,0), the last term
    // adds (-1,0,0), and the sum is (0,1,0).
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}
inline Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): z, then x, then y.
    auto wrap = [](float a) {
        // The remainder keeps the sign of its input, so negative angles need the added turn: -90
        // becomes 270.
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinx = Mathf::Clamp(sinx, -1.0f, 1.0f);
    // asin yields only -90 to 90 degrees, so angles may come back in another form of the same
    // rotation: Euler(100, 0, 0) reads as about (80, 180, 180).
    float ax = std::asin(sinx);
    float ay = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float az = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    return {wrap(ax * Mathf::Rad2Deg), wrap(ay * Mathf::Rad2Deg), wrap(az * Mathf::Rad2Deg)};
}
inline Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but picks the shorter of the two arcs.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations make sin(th) too small to divide by reliably, so they are blended
    // linearly and scaled back to unit length.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float th = std::acos(d), s = std::sin(th);
    // The weights keep the turning speed constant. With th at 60 degrees and t = 0.5, both are sin
    // 30 / sin 60 = 0.577.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

struct Color32;
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the colour; follow with WithAlpha to keep the old opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t) { t = Mathf::Clamp01(t); return x + (y - x) * t; }
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;
    // Each channel: round(clamp01(c) * 255), halves to even.
    static Color32 FromColor(const Color& c) {
        // Clamping comes first because a value outside 0..255 would not fit the byte. A channel of
        // 0.5 gives 127.5, which rounds to 128.
        auto ch = [](float v) { return static_cast<std::uint8_t>(std::nearbyint(Mathf::Clamp01(v) * 255.0f)); };
        return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The corners are not sorted: (2, 3, 10, 8) gives width 8 and height 5, while swapped corners
    // give negative sizes, for which Contains is false everywhere.
    static constexpr Rect MinMaxRect(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
    // Min edges inclusive, max edges exclusive.
    constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons, so rectangles that merely share an edge do not overlap: one starting
        // at x = 10 misses one ending there.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

// A rectangle of whole units: x and y minimum, width and height.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace Engine
