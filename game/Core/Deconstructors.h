#pragma once
// Splitting of small engine values into their parts. Pairs, Vector2, Vector2Int, Rect
// and RectInt also work with structured bindings directly.
#include <utility>

#include "engine/Core/Math.h"

namespace Core {

class Deconstructors {
public:
    template <class K, class V>
    static void Deconstruct(const std::pair<K, V>& pair, K& key, V& value) {
        key = pair.first;
        value = pair.second;
    }
    static void Deconstruct(Engine::Vector2Int v, int& x, int& y) { x = v.x, y = v.y; }
    static void Deconstruct(Engine::Vector2 v, float& x, float& y) { x = v.x, y = v.y; }
    static void Deconstruct(const Engine::Rect& r, float& xMin, float& yMin, float& width, float& height) {
        xMin = r.x, yMin = r.y, width = r.width, height = r.height;
    }
    static void Deconstruct(const Engine::Rect& r, Engine::Vector2& min, Engine::Vector2& size) {
        min = r.position(), size = r.size();
    }
    static void Deconstruct(const Engine::RectInt& r, int& x, int& y, int& width, int& height) {
        x = r.x, y = r.y, width = r.width, height = r.height;
    }
};

}  // namespace Core
