/*
 * Checks a push-style event source and the disposable handles it returns, then a group that
 * disposes several handles together. Subscribing yields a handle, OnNext runs the callbacks in
 * order of subscription, and disposing the handle ends delivery. Much of the weight is on
 * re-entrancy: callbacks that alter the list, destroy the source or dispose the group they belong
 * to. Callbacks write to local logs and counters captured by reference, and the expectations read
 * those afterwards.
 */
#include "engine/Reactive/CompositeDisposable.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EngineTests {
namespace {

using Engine::CompositeDisposable;
using Engine::Disposable;
using Engine::DisposablePtr;
using Engine::Subject;

TEST(SubjectTest, SubscribersReceiveValuesUntilDisposed) {
    Subject<int> subject;
    std::vector<std::string> log;
    auto a = subject.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    auto b = subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    a->Dispose();
    // A repeated Dispose must have no effect; in particular it must not remove b, which still
    // receives 2 below.
    a->Dispose();
    subject.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_TRUE(subject.HasObservers());
    b->Dispose();
    EXPECT_FALSE(subject.HasObservers());
}

TEST(SubjectTest, ChangesToTheListInsideACallback) {
    // Name is also the switch: the callback compares it with literals, so a renamed case must be
    // renamed there too or "a" will do nothing.
    struct Case {
        std::string Name;
        std::vector<std::string> FirstNotification;
        std::vector<std::string> SecondNotification;
    };
    // "a" acts in its callback on the first notification; "b" and "c" come after it.
    const Case cases[] = {
        {"a disposes itself", {"a", "b", "c"}, {"b", "c"}},
        {"a disposes b, which is skipped at once", {"a", "c"}, {"a", "c"}},
        {"a subscribes d, first called next time", {"a", "b", "c"}, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Subject<int> subject;
        std::vector<std::string> log;
        // Declared before any Subscribe because the callback of "a" captures them by reference;
        // they are filled in by the time OnNext runs it.
        DisposablePtr a, b, cc, d;
        bool acted = false;
        a = subject.Subscribe([&](int) {
            log.push_back("a");
            // Limits the action to the first notification; otherwise the third case would
            // subscribe another d on every OnNext.
            if (acted) return;
            acted = true;
            if (c.Name == "a disposes itself") a->Dispose();
            if (c.Name == "a disposes b, which is skipped at once") b->Dispose();
            if (c.Name == "a subscribes d, first called next time") {
                d = subject.Subscribe([&](int) { log.push_back("d"); });
            }
        });
        b = subject.Subscribe([&](int) { log.push_back("b"); });
        cc = subject.Subscribe([&](int) { log.push_back("c"); });
        subject.OnNext(1);
        EXPECT_EQ(log, c.FirstNotification);
        log.clear();
        subject.OnNext(2);
        EXPECT_EQ(log, c.SecondNotification);
    }
}

TEST(SubjectTest, CompletionEndsTheStream) {
    Subject<int> subject;
    int values = 0, completions = 0;
    auto s = subject.Subscribe([&](int) { ++values; }, [&] { ++completions; });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnNext(2);
    subject.OnCompleted();
    EXPECT_EQ(values, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(subject.HasObservers());
    // Subscribing after completion calls the completion callback at once, taking completions from
    // 1 to 2.
    auto late = subject.Subscribe([&](int) { ++values; }, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
}

TEST(SubjectTest, SubscriptionOutlivesItsSubject) {
    DisposablePtr s;
    {
        Subject<int> subject;
        s = subject.Subscribe([](int) {});
    }
    // The handle must cope with its subject being gone; getting past this call is the whole test.
    s->Dispose();
    SUCCEED();
}

TEST(SubjectTest, CallbackMayDestroyTheSubject) {
    auto subject = std::make_unique<Subject<int>>();
    int calls = 0;
    auto a = subject->Subscribe([&](int) {
        ++calls;
        // Destroys the subject while its own OnNext is still running, so the rest of that pass
        // cannot depend on the object's members.
        subject.reset();
    });
    auto b = subject->Subscribe([&](int) { ++calls; });
    subject->OnNext(1);
    EXPECT_EQ(calls, 2);  // b was in the list when the notification began
}

TEST(CompositeDisposableTest, DisposesItsItemsTogetherInOrder) {
    std::vector<int> order;
    Subject<int> subject;
    int received = 0;
    {
        CompositeDisposable group;
        group.Add(Disposable::Create([&] { order.push_back(1); }));
        group.Add(subject.Subscribe([&](int) { ++received; }));
        group.Add(Disposable::Create([&] { order.push_back(3); }));
        EXPECT_EQ(group.Count(), 3u);
        subject.OnNext(0);
        group.Dispose();
        EXPECT_TRUE(group.IsDisposed());
        group.Add(Disposable::Create([&] { order.push_back(4); }));  // disposed at once
    }
    subject.OnNext(0);
    // Checked after the scope ends, so it also shows that the group's destructor does not run 1
    // and 3 a second time.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(received, 1);
}

TEST(CompositeDisposableTest, ClearKeepsTheGroupUsableAndDestructionDisposes) {
    int disposed = 0;
    {
        CompositeDisposable group;
        group.Add(Disposable::Create([&] { ++disposed; }));
        group.Clear();
        EXPECT_EQ(disposed, 1);
        EXPECT_FALSE(group.IsDisposed());
        group.Add(Disposable::Create([&] { ++disposed; }));
        // Still 1: after Clear a new item is held rather than disposed on arrival, and the
        // destructor then brings the count to 2.
        EXPECT_EQ(disposed, 1);
    }
    EXPECT_EQ(disposed, 2);
}

TEST(CompositeDisposableTest, ItemMayDisposeTheGroupWhileItIsBeingDisposed) {
    auto group = std::make_shared<CompositeDisposable>();
    int disposed = 0;
    group->Add(Disposable::Create([&] {
        ++disposed;
        group->Dispose();
    }));
    group->Add(Disposable::Create([&] { ++disposed; }));
    group->Dispose();
    // Exactly 2: the nested Dispose neither runs the first item again nor causes the second to be
    // skipped or run twice.
    EXPECT_EQ(disposed, 2);
}

}  // namespace
}  // namespace EngineTests
