/*
 * Exercises small free-standing helpers for numbers, lists, maps, vectors, colours, text and
 * rectangles, mostly at their boundaries. Two conventions recur: the Try helpers return false and
 * reset their output to the default value on failure, while the direct forms throw
 * ArgumentOutOfRangeException. Helpers that draw random numbers run under a scripted random scope,
 * so the order and number of draws can be checked too.
 */
#include <gtest/gtest.h>

#include <array>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "Core/ArrayUtils.h"
#include "Core/Deconstructors.h"
#include "Core/ExtensionMethods.h"
#include "ScriptedRandom.h"

using namespace Core;
using X = Core::ExtensionMethods;

TEST(ExtensionMethods, NumberHelpersAtTheEdges) {
    // The result lies from 0 up to n - 1 for a positive n, so -1 modulo 5 is 4. INT_MIN % 7 is -2,
    // which becomes 5. INT_MIN with -1 needs care because the plain C++ remainder overflows there;
    // the expected answer is 0.
    const struct { int k, n, want; } mods[] = {{-1, 5, 4}, {5, 5, 0}, {-5, 5, 0}, {7, 5, 2}, {INT_MIN, -1, 0}, {INT_MIN, 7, 5}};
    for (auto c : mods) EXPECT_EQ(X::ModPositive(c.k, c.n), c.want) << c.k << " " << c.n;
    EXPECT_THROW(X::ModPositive(3, 0), ArgumentOutOfRangeException);
    // Wraps into [0, length): -6 plus two lengths of 5 is 4. With INT_MAX and a length one
    // smaller, the result is 1, which rules out adding the length to the value first, as that sum
    // would overflow.
    EXPECT_EQ(X::Repeat(-6, 5), 4);
    EXPECT_EQ(X::Repeat(6, 5), 1);
    EXPECT_EQ(X::Repeat(INT_MAX, INT_MAX - 1), 1);
    EXPECT_THROW(X::Repeat(1, 0), ArgumentOutOfRangeException);
    // The upper bound is exclusive, so both 5 and 7 clamp to 4 in the range from 0 to 5.
    const struct { int i, a, b, want; } clamps[] = {{7, 0, 5, 4}, {-1, 0, 5, 0}, {3, 0, 5, 3}, {5, 0, 5, 4}};
    for (auto c : clamps) EXPECT_EQ(X::ClampIE(c.i, c.a, c.b), c.want);
    EXPECT_DOUBLE_EQ(X::Fract(2.75), 0.75);
    // The fraction keeps the sign of the number; a floor-based version would give 0.75 here.
    EXPECT_DOUBLE_EQ(X::Fract(-1.25), -0.25);
    EXPECT_EQ(X::ToSign(true), 1);
    EXPECT_EQ(X::ToSign(false), -1);
    EXPECT_TRUE(X::IsInLength(0, 1));
    EXPECT_TRUE(X::IsOutOfLength(1, 1));
    EXPECT_TRUE(X::IsOutOfLength(-1, 1));
}

TEST(ExtensionMethods, ListHelpers) {
    std::vector<int> list = {1, 2, 3, 2, 5};
    // Only the match nearest the end goes: the 2 at index 3 is removed and the one at index 1
    // stays.
    EXPECT_TRUE(X::RemoveLast(list, [](int v) { return v == 2; }));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_FALSE(X::RemoveLast(list, [](int v) { return v == 9; }));
    X::RemoveLast(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(X::Pop(list), 3);
    int item = -1;
    EXPECT_TRUE(X::TryPop(list, item));
    EXPECT_EQ(item, 2);
    list.clear();
    EXPECT_FALSE(X::TryPop(list, item));
    // The failed TryPop overwrote the earlier 2 with the default value.
    EXPECT_EQ(item, 0);
    EXPECT_THROW(X::Pop(list), ArgumentOutOfRangeException);
    EXPECT_THROW(X::RemoveLast(list), ArgumentOutOfRangeException);
    EXPECT_TRUE(X::Empty(list));

    const std::vector<std::string> names = {"a", "bb", "ccc"};
    std::string found;
    // With a predicate the first match wins, so "bb" is found before "ccc". With an integer the
    // argument is an index, and both 3 and -1 fail for three elements.
    EXPECT_TRUE(X::TryGet(names, [](const std::string& s) { return s.size() > 1; }, found));
    EXPECT_EQ(found, "bb");
    EXPECT_FALSE(X::TryGet(names, 3, found));
    EXPECT_EQ(found, "");
    EXPECT_TRUE(X::TryGet(names, 2, found));
    EXPECT_EQ(found, "ccc");
    EXPECT_FALSE(X::TryGet(names, -1, found));
    // Index and offset are added and wrapped around the length: 0 - 1 lands on index 2, and 2 + 4
    // is 6, which lands on index 0.
    EXPECT_EQ(X::GetRotateBy(names, 0, -1), "ccc");
    EXPECT_EQ(X::GetRotateBy(names, 2, 4), "a");

    std::vector<std::string> seen;
    // A callback with two parameters also receives the index; one with a single parameter gets
    // just the element.
    X::ForEach(names, [&](const std::string& s, int i) { seen.push_back(s + std::to_string(i)); });
    X::ForEach(names, [&](const std::string& s) { seen.push_back(s); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a0", "bb1", "ccc2", "a", "bb", "ccc"}));

    std::vector<int> numbers = {1, 2, 3, 4};
    std::vector<int> odd;
    // Elements for which the predicate holds are skipped, so the odd ones remain.
    for (int v : X::Except(numbers, [](int v) { return v % 2 == 0; })) odd.push_back(v);
    EXPECT_EQ(odd, (std::vector<int>{1, 3}));
}

TEST(ExtensionMethods, RandomElementDrawsOnce) {
    CoreTest::ScriptedRandomScope rnd;
    rnd->Ints = {2};
    const std::vector<int> list = {10, 20, 30};
    EXPECT_EQ(X::Random(list), 30);
    // The maximum is the list length and is exclusive, which makes 2 the largest index that can be
    // drawn.
    EXPECT_EQ(rnd->LastMax, 3);
    EXPECT_THROW(X::Random(std::vector<int>{}), ArgumentOutOfRangeException);
    // The empty list throws only after drawing, so the failed call still counts.
    EXPECT_EQ(rnd->RangeCalls, 2);
    rnd->Floats = {0.25f, 0.5f};
    // Each draw scales one side of the rectangle: x is 10 + 0.25 * 100 and y is 20 + 0.5 * 200.
    // Swapping the draws would change both results.
    auto p = X::RandomPoint(Engine::Rect(10, 20, 100, 200));
    EXPECT_FLOAT_EQ(p.x, 35);  // r1 drawn first goes to x
    EXPECT_FLOAT_EQ(p.y, 120);
}

TEST(ExtensionMethods, MapsAndOptionals) {
    std::map<std::string, int> map;
    int calls = 0;
    EXPECT_EQ(X::GetOrAdd(map, std::string("a"), [&] { return ++calls * 10; }), 10);
    // The key exists now, so the factory is not run again and the stored 10 is returned.
    EXPECT_EQ(X::GetOrAdd(map, std::string("a"), [&] { return ++calls * 10; }), 10);
    EXPECT_EQ(calls, 1);
    std::vector<std::pair<int, std::string>> pairs = {{1, "x"}, {2, "y"}};
    auto dict = X::ToDictionary<int, std::string>(pairs);
    EXPECT_EQ(dict.at(2), "y");
    // A second pair with key 1 makes the conversion throw instead of overwriting the first value.
    pairs.push_back({1, "z"});
    EXPECT_THROW((X::ToDictionary<int, std::string>(pairs)), ArgumentException);
    int v = 5;
    EXPECT_FALSE(X::TryGetValue(std::optional<int>(), v));
    // An empty optional resets the output, so the earlier 5 does not survive.
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(X::TryGetValue(std::optional<int>(3), v));
    EXPECT_EQ(v, 3);
}

TEST(ExtensionMethods, VectorsAndColours) {
    using Engine::Vector2;
    using Engine::Vector3;
    EXPECT_EQ(X::To2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(X::To3(Vector2(1, 2), 5), Vector3(1, 2, 5));
    EXPECT_EQ(X::ToFloat(Engine::Vector2Int{3, -4}), Vector2(3, -4));
    EXPECT_EQ(X::YX(Vector2(1, 2)), Vector2(2, 1));
    EXPECT_EQ(X::WithX(Vector2(1, 2), 9), Vector2(9, 2));
    EXPECT_EQ(X::WithY(Vector2(1, 2), 9), Vector2(1, 9));
    // Giving a two-component vector a z turns it into a Vector3, unlike WithX and WithY, which
    // keep the type.
    EXPECT_EQ(X::WithZ(Vector2(1, 2), 9), Vector3(1, 2, 9));
    EXPECT_EQ(X::WithAdditionalX(Vector2(1, 2), 1), Vector2(2, 2));
    EXPECT_EQ(X::WithAdditionalY(Vector2(1, 2), 1), Vector2(1, 3));
    EXPECT_EQ(X::WithX(Vector3(1, 2, 3), 9), Vector3(9, 2, 3));
    EXPECT_EQ(X::WithY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
    EXPECT_EQ(X::WithZ(Vector3(1, 2, 3), 9), Vector3(1, 2, 9));
    EXPECT_EQ(X::WithXY(Vector3(1, 2, 3), Vector2(7, 8)), Vector3(7, 8, 3));
    EXPECT_EQ(X::WithAdditionalZ(Vector3(1, 2, 3), 1), Vector3(1, 2, 4));
    Engine::Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(X::WithR(c, 1).r, 1.0f);
    EXPECT_EQ(X::WithAlpha(c, 1).a, 1.0f);
    // The channels that are not named keep their values.
    EXPECT_EQ(X::WithAlpha(c, 1).g, 0.2f);
    EXPECT_EQ(X::WithAlpha(Engine::Color32(1, 2, 3, 4), 200), Engine::Color32(1, 2, 3, 200));
}

TEST(ExtensionMethods, AppendIndent) {
    std::string text = "x";
    X::AppendIndent(text, 2);
    // One indent level is four spaces, so two levels after "x" make nine characters.
    EXPECT_EQ(text, "x        ");
    X::AppendIndent(text, 0);
    EXPECT_EQ(text.size(), 9u);
    EXPECT_THROW(X::AppendIndent(text, -1), ArgumentOutOfRangeException);
}

TEST(ArrayUtils, ReplacesOnlyWhenDifferent) {
    std::vector<int> stored = {1, 2};
    // The result says whether the stored list was replaced. Both a different length and a
    // different element at equal length count as a change.
    EXPECT_FALSE(ArrayUtils::ReplaceIfSequenceNotEqual(stored, {1, 2}));
    EXPECT_TRUE(ArrayUtils::ReplaceIfSequenceNotEqual(stored, {1, 2, 3}));
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ArrayUtils::ReplaceIfSequenceNotEqual(stored, {1, 2, 4}));
}

TEST(Deconstructors, SplitsRectangles) {
    Engine::Rect r(1, 2, 3, 4);
    Engine::Vector2 min, size;
    // The parts are written to output arguments, and the overload is chosen by their number and
    // types: two vectors for corner and size, or four scalars.
    Deconstructors::Deconstruct(r, min, size);
    EXPECT_EQ(min, Engine::Vector2(1, 2));
    EXPECT_EQ(size, Engine::Vector2(3, 4));
    float x, y, w, h;
    Deconstructors::Deconstruct(r, x, y, w, h);
    EXPECT_EQ(w, 3);
    std::pair<std::string, int> kv{"k", 1};
    std::string k;
    int v;
    Deconstructors::Deconstruct(kv, k, v);
    EXPECT_EQ(k, "k");
    EXPECT_EQ(v, 1);
    int ix = 0, iy = 0, iw = 0, ih = 0;
    Deconstructors::Deconstruct(Engine::RectInt{-3, 5, 7, 9}, ix, iy, iw, ih);
    EXPECT_EQ((std::array<int, 4>{ix, iy, iw, ih}), (std::array<int, 4>{-3, 5, 7, 9}));
}
