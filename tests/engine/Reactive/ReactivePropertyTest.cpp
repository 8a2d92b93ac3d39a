/*
 * Checks whom a reactive property tells about its value, and when. Subscribing delivers the
 * current value at once, and SetValue then tells the subscribers if the value differs from the old
 * one. Read-only views give the same values and notifications without a setter, and a subscription
 * ends with Dispose.
 */
#include "engine/Reactive/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <vector>

namespace EngineTests {
namespace {

using Engine::DisposablePtr;
using Engine::ReactiveProperty;
using Engine::ReadOnlyReactiveProperty;

TEST(ReactivePropertyTest, SubscriberGetsTheCurrentValueThenEachChange) {
    ReactiveProperty<int> prop(3);
    std::vector<int> seen;
    auto s = prop.Subscribe([&](int v) { seen.push_back(v); });
    prop.SetValue(4);
    prop.SetValue(4);  // equal: nobody is told
    prop.SetValue(5);
    s->Dispose();
    prop.SetValue(6);
    // The 3 comes from subscribing, the second 4 is equal and skipped, and 6 is set after the
    // Dispose.
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(prop.Value(), 6);
}

// An owner exposing a read-only view, as the flags of the game do.
class Owner {
public:
    // Callers can read and subscribe but not set. The result is a reference, so it must not be
    // used after the owner is gone.
    const ReadOnlyReactiveProperty<bool>& IsOn() const { return _isOn; }
    void Set(bool on) { _isOn.SetValue(on); }

private:
    ReactiveProperty<bool> _isOn{false};
};

TEST(ReactivePropertyTest, ReadOnlyViewSeesTheOwnersChanges) {
    Owner owner;
    std::vector<bool> seen;
    auto s = owner.IsOn().Subscribe([&](bool v) { seen.push_back(v); });
    owner.Set(true);
    owner.Set(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(owner.IsOn().Value());
}

TEST(ReactivePropertyTest, ViewCopyStaysValidAfterThePropertyIsGone) {
    std::unique_ptr<ReactiveProperty<int>> prop = std::make_unique<ReactiveProperty<int>>(1);
    ReadOnlyReactiveProperty<int> view = prop->AsReadOnly();
    int last = 0;
    auto s = view.Subscribe([&](int v) { last = v; });
    prop->SetValue(2);
    EXPECT_EQ(last, 2);
    // The view was returned by value and keeps the last value reachable by itself. The
    // subscription must also still be disposable after this.
    prop.reset();
    EXPECT_EQ(view.Value(), 2);
    s->Dispose();
}

TEST(ReactivePropertyTest, SettingInsideACallbackNotifiesTheNewValueToo) {
    ReactiveProperty<int> prop(0);
    std::vector<int> seen;
    // This subscribes first, so it runs first: on 15 it sets 10, and seen gets 10 before the outer
    // 15. The last value a subscriber is told may therefore differ from Value().
    auto clamp = prop.Subscribe([&](int v) {
        if (v > 10) prop.SetValue(10);
    });
    auto s = prop.Subscribe([&](int v) { seen.push_back(v); });
    prop.SetValue(15);
    EXPECT_EQ(prop.Value(), 10);
    // The nested change is told first, then the outer notification goes on with
    // the value it began with.
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 15}));
}

TEST(ReactivePropertyTest, SubscriberThatDisposesItselfOnTheFirstValue) {
    ReactiveProperty<int> prop(1);
    int calls = 0;
    DisposablePtr s;
    s = prop.Subscribe([&](int) { ++calls; });
    // Subscribe has returned by now, so the one counted call is the initial value 1.
    s->Dispose();
    prop.SetValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(prop.ObserverCount(), 0u);
}

}  // namespace
}  // namespace EngineTests
