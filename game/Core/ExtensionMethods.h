#pragma once
// Small helpers over numbers, collections, vectors and colours used across the game.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Core/Exceptions.h"
#include "engine/Core/Math.h"

namespace Core {

class ExtensionMethods {
public:
    // ---- numbers ----

    static constexpr int ToSign(bool flag) { return flag ? 1 : -1; }
    // k mod n moved into 0 ... n - 1 for a positive n; n = 0 throws.
    static int ModPositive(int k, int n);
    // ((i mod length) + length) mod length; length = 0 throws.
    static int Repeat(int i, int length);
    static constexpr bool IsInLength(int i, int length) { return 0 <= i && i < length; }
    static constexpr bool IsOutOfLength(int i, int length) { return !IsInLength(i, length); }
    // Clamped into the half-open range a ... b - 1.
    static constexpr int ClampIE(int i, int a, int b) { return i < a ? a : (i < b ? i : b - 1); }
    // x minus x truncated toward zero (-1.25 gives -0.25).
    static double Fract(double x);

    // ---- collections ----

    template <class C>
    static bool Empty(const C& collection) {
        return std::size(collection) == 0;
    }

    // Calls action(element) or action(element, index) for each element in order.
    template <class Seq, class F>
    static void ForEach(Seq&& sequence, F&& action) {
        int index = 0;
        for (auto&& element : sequence) {
            if constexpr (std::is_invocable_v<F&, decltype(element), int>) {
                action(element, index);
            } else {
                action(element);
            }
            ++index;
        }
    }

    // A lazy view of the elements for which the predicate is false.
    template <std::ranges::viewable_range Seq, class P>
    static auto Except(Seq&& sequence, P predicate) {
        return std::forward<Seq>(sequence) |
               std::views::filter([predicate](const auto& element) { return !predicate(element); });
    }

    // The first element that satisfies the predicate.
    template <class T, class P>
        requires std::predicate<P&, const T&>
    static bool TryGet(const std::vector<T>& list, P predicate, T& found) {
        for (const T& element : list) {
            if (predicate(element)) {
                found = element;
                return true;
            }
        }
        found = T{};
        return false;
    }

    // The element at index when the index is inside the list.
    template <class T>
    static bool TryGet(const std::vector<T>& list, int index, T& found) {
        if (IsInLength(index, static_cast<int>(list.size()))) {
            found = list[static_cast<size_t>(index)];
            return true;
        }
        found = T{};
        return false;
    }

    template <class T>
    static const T& GetRotateBy(const std::vector<T>& list, int index, int offset) {
        return list[static_cast<size_t>(ModPositive(index + offset, static_cast<int>(list.size())))];
    }

    // An element at a uniform index from the shared generator (one draw); an empty
    // list throws after the draw.
    template <class T>
    static const T& Random(const std::vector<T>& list) {
        const int index = RandomIndex(static_cast<int>(list.size()));
        if (!IsInLength(index, static_cast<int>(list.size()))) throw ArgumentOutOfRangeException("index", index);
        return list[static_cast<size_t>(index)];
    }

    template <class T>
    static void RemoveLast(std::vector<T>& list) {
        if (list.empty()) throw ArgumentOutOfRangeException("index", -1);
        list.pop_back();
    }

    // Removes the match nearest the end, if any; true when one was removed.
    template <class T, class P>
    static bool RemoveLast(std::vector<T>& list, P predicate) {
        for (size_t i = list.size(); i-- > 0;) {
            if (predicate(list[i])) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) throw ArgumentOutOfRangeException("index", -1);
        T item = std::move(list.back());
        list.pop_back();
        return item;
    }

    template <class T>
    static bool TryPop(std::vector<T>& list, T& item) {
        if (list.empty()) {
            item = T{};
            return false;
        }
        item = Pop(list);
        return true;
    }

    // The stored value; when absent, the factory's value is stored and returned.
    template <class Map, class K, class F>
    static typename Map::mapped_type& GetOrAdd(Map& map, const K& key, F&& factory) {
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(key, factory()).first;
        return it->second;
    }

    // A new map of the pairs; a repeated key throws ArgumentException.
    template <class K, class V, class Seq>
    static std::unordered_map<K, V> ToDictionary(const Seq& pairs) {
        std::unordered_map<K, V> map;
        for (const auto& [key, value] : pairs) {
            if (!map.emplace(key, value).second) {
                throw ArgumentException("An item with the same key has already been added.", "key");
            }
        }
        return map;
    }

    template <class T>
    static bool TryGetValue(const std::optional<T>& optional, T& value) {
        if (optional.has_value()) {
            value = *optional;
            return true;
        }
        value = T{};
        return false;
    }

    // ---- text ----

    // Appends 4 x indent blanks; a negative indent throws.
    static void AppendIndent(std::string& builder, int indent);

    // ---- vectors and colours ----

    static constexpr Engine::Vector2 To2(Engine::Vector3 v) { return {v.x, v.y}; }
    static constexpr Engine::Vector3 To3(Engine::Vector2 v, float z = 0) { return {v.x, v.y, z}; }
    static constexpr Engine::Vector2 ToFloat(Engine::Vector2Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y)};
    }
    static constexpr Engine::Vector2 YX(Engine::Vector2 v) { return {v.y, v.x}; }
    static constexpr Engine::Vector2 WithX(Engine::Vector2 v, float x) { return {x, v.y}; }
    static constexpr Engine::Vector2 WithY(Engine::Vector2 v, float y) { return {v.x, y}; }
    static constexpr Engine::Vector3 WithZ(Engine::Vector2 v, float z) { return {v.x, v.y, z}; }
    static constexpr Engine::Vector2 WithAdditionalX(Engine::Vector2 v, float d) { return {v.x + d, v.y}; }
    static constexpr Engine::Vector2 WithAdditionalY(Engine::Vector2 v, float d) { return {v.x, v.y + d}; }
    static constexpr Engine::Vector3 WithX(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Engine::Vector3 WithY(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Engine::Vector3 WithZ(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr Engine::Vector3 WithXY(Engine::Vector3 v, Engine::Vector2 xy) { return {xy.x, xy.y, v.z}; }
    static constexpr Engine::Vector3 WithAdditionalX(Engine::Vector3 v, float d) { return {v.x + d, v.y, v.z}; }
    static constexpr Engine::Vector3 WithAdditionalY(Engine::Vector3 v, float d) { return {v.x, v.y + d, v.z}; }
    static constexpr Engine::Vector3 WithAdditionalZ(Engine::Vector3 v, float d) { return {v.x, v.y, v.z + d}; }
    // (x + width * r1, y + height * r2) with r1 drawn before r2.
    static Engine::Vector2 RandomPoint(const Engine::Rect& rect);
    static constexpr Engine::Color WithR(Engine::Color c, float r) { return {r, c.g, c.b, c.a}; }
    static constexpr Engine::Color WithAlpha(Engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
    static constexpr Engine::Color32 WithAlpha(Engine::Color32 c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

private:
    static int RandomIndex(int count);
};

}  // namespace Core
