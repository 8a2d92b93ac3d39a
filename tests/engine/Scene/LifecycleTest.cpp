// Lifecycle order of components: waking, enabling, re-parenting, starting, updating and
// deferred destruction.
#include <stdexcept>

#include "SceneTestSupport.h"
#include "engine/Core/Log.h"
#include "engine/Scene/Ref.h"
#include "engine/Core/Runtime.h"
#include "support/TestRuntime.h"

using namespace Engine;
using namespace SceneTests;
using Lines = std::vector<std::string>;

namespace {

// Pins down the order of component callbacks by comparing a journal of lines such as "c:Awake"
// with the expected list. Table cases hold a function to run and the lines it must leave; longer
// scenarios are separate tests whose Probe hooks change the scene from inside a callback. Mark
// adds a "-- text" line, which shows on which side of a step a callback fell. TakeJournal empties
// the journal, so it is also called just to drop the lines of the setup. Updates, and destruction
// asked for with Destroy, happen only when a frame is stepped.
struct LifecycleCase {
    const char* name;
    std::function<void()> act;
    Lines expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the struct's raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleTable : public SceneFixture, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTable, CallsInOrder) {
    GetParam().act();
    // The whole list must match, so an extra callback fails the case just as a missing one does.
    EXPECT_EQ(TakeJournal(), GetParam().expected);
}

// Switched off while still empty, so components added later stay asleep until it is activated.
GameObject* Inactive(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
}

// One frame of 1/60 second for the table's functions, which are written outside any test body and
// have no fixture to call on.
void StepFrame() { FrameLoop::Main().Step(1.0 / 60.0); }

INSTANTIATE_TEST_SUITE_P(
    Scene, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"AddedToActiveObjectWakesAtOnce",
                      [] { GameObject::Create("o")->AddComponent<Probe>("c"); },
                      {"c:Awake", "c:OnEnable"}},
        LifecycleCase{"CreatedUnderInactiveParentWakesOnActivation",
                      [] {
                          GameObject* p = Inactive("p");
                          GameObject::Create("o", p->transform())->AddComponent<Probe>("c");
                          Mark("activate");
                          p->SetActive(true);
                      },
                      {"-- activate", "c:Awake", "c:OnEnable"}},
        LifecycleCase{"DisabledComponentWakesButIsNotEnabled",
                      [] {
                          GameObject* p = Inactive("p");
                          Probe* c = p->AddComponent<Probe>("c");
                          // Disabled before it ever woke: activation then brings Awake without
                          // OnEnable, which waits for the component's own flag.
                          c->SetEnabled(false);
                          p->SetActive(true);
                          Mark("enable");
                          c->SetEnabled(true);
                      },
                      {"c:Awake", "-- enable", "c:OnEnable"}},
        LifecycleCase{"HierarchyWakesParentFirstAndDisablesParentFirst",
                      [] {
                          GameObject* root = Inactive("root");
                          Probe* p = GameObject::Create("p", root->transform())->AddComponent<Probe>("p");
                          Probe* a = GameObject::Create("a", p->transform())->AddComponent<Probe>("a");
                          GameObject::Create("a1", a->transform())->AddComponent<Probe>("a1");
                          GameObject::Create("b", p->transform())->AddComponent<Probe>("b");
                          // A single activation wakes the whole tree depth first. Each component
                          // gets Awake and OnEnable together before the next is touched, so p is
                          // enabled before a is awake.
                          root->SetActive(true);
                          Mark("deactivate");
                          root->SetActive(false);
                      },
                      {"p:Awake", "p:OnEnable", "a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable", "b:Awake",
                       "b:OnEnable", "-- deactivate", "p:OnDisable", "a:OnDisable", "a1:OnDisable", "b:OnDisable"}},
        LifecycleCase{"SeveralComponentsOfOneObjectInAddedOrder",
                      [] {
                          GameObject* o = Inactive("o");
                          o->AddComponent<Probe>("x");
                          o->AddComponent<Probe>("y");
                          o->SetActive(true);
                      },
                      {"x:Awake", "x:OnEnable", "y:Awake", "y:OnEnable"}},
        LifecycleCase{"ReparentActiveToInactiveAndBack",
                      [] {
                          GameObject* on = GameObject::Create("on");
                          GameObject* off = Inactive("off");
                          Probe* c = GameObject::Create("c", on->transform())->AddComponent<Probe>("c");
                          Mark("to inactive");
                          // Leaving the active tree brings OnDisable only. Coming back brings
                          // OnEnable without a second Awake, since that runs once in a component's
                          // life.
                          c->transform()->SetParent(off->transform());
                          Mark("to active");
                          c->transform()->SetParent(on->transform());
                          Mark("to root");
                          // From an active parent to the root the object stays active, so no
                          // callback runs.
                          c->transform()->SetParent(nullptr);
                      },
                      {"c:Awake", "c:OnEnable", "-- to inactive", "c:OnDisable", "-- to active", "c:OnEnable",
                       "-- to root"}},
        LifecycleCase{"MovedOutOfInactiveParentWakes",
                      [] {
                          GameObject* off = Inactive("off");
                          GameObject* on = GameObject::Create("on");
                          Probe* c = GameObject::Create("c", off->transform())->AddComponent<Probe>("c");
                          Mark("move");
                          c->transform()->SetParent(on->transform(), false);
                      },
                      {"-- move", "c:Awake", "c:OnEnable"}},
        LifecycleCase{"BetweenInactiveParentsNothingRuns",
                      [] {
                          GameObject* a = Inactive("a");
                          GameObject* b = Inactive("b");
                          Probe* c = GameObject::Create("c", a->transform())->AddComponent<Probe>("c");
                          // The object is inactive before and after the move, so it never wakes.
                          c->transform()->SetParent(b->transform());
                      },
                      {}},
        LifecycleCase{"OwnFlagOffStaysAsleepWhenParentActivates",
                      [] {
                          GameObject* p = Inactive("p");
                          Probe* c = GameObject::Create("c", p->transform())->AddComponent<Probe>("c");
                          c->gameObject()->SetActive(false);
                          // The object's own flag is off, so activating the parent does not wake
                          // it; turning that flag on later does.
                          p->SetActive(true);
                          Mark("own flag on");
                          c->gameObject()->SetActive(true);
                      },
                      {"-- own flag on", "c:Awake", "c:OnEnable"}},
        LifecycleCase{"StartBeforeFirstUpdateOnce",
                      [] {
                          Make("c");
                          Mark("frame 1");
                          // The first frame runs Start, Update and LateUpdate, and the second
                          // leaves out Start.
                          StepFrame();
                          Mark("frame 2");
                          StepFrame();
                      },
                      {"c:Awake", "c:OnEnable", "-- frame 1", "c:Start", "c:Update", "c:LateUpdate", "-- frame 2",
                       "c:Update", "c:LateUpdate"}},
        LifecycleCase{"DisabledComponentStartsOnlyWhenEnabled",
                      [] {
                          Probe* c = Make("c");
                          c->SetEnabled(false);
                          // A disabled component gets nothing in this frame, not even Start, which
                          // is still owed when it is enabled again.
                          StepFrame();
                          Mark("enable");
                          c->SetEnabled(true);
                          StepFrame();
                      },
                      {"c:Awake", "c:OnEnable", "c:OnDisable", "-- enable", "c:OnEnable", "c:Start", "c:Update",
                       "c:LateUpdate"}},
        LifecycleCase{"DestroyIsDeferredToEndOfFrameChildrenDestroyedFirst",
                      [] {
                          Probe* p = Make("p");
                          Make("c", p->transform());
                          StepFrame();
                          // Drops the waking and the first frame, leaving only the destruction to
                          // compare.
                          TakeJournal();
                          Destroy(p->gameObject());
                          Mark("requested");
                          // No Update or LateUpdate appears in this frame: an object marked for
                          // destruction is already skipped. The parent is disabled first, but the
                          // child's OnDestroy comes before the parent's.
                          StepFrame();
                      },
                      {"-- requested", "p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}},
        LifecycleCase{"NeverWokenObjectGetsNoCallbacksWhenDestroyed",
                      [] {
                          GameObject* p = Inactive("p");
                          Make("c", p->transform());
                          // Neither OnDisable nor OnDestroy is called on a component that never
                          // had Awake.
                          DestroyImmediate(p);
                      },
                      {}},
        LifecycleCase{"DestroyedComponentAloneLeavesItsObject",
                      [] {
                          Probe* c = Make("c");
                          Probe* d = c->gameObject()->AddComponent<Probe>("d");
                          // Only d is marked. It gets no Start or Update in the coming frame and
                          // goes after c's LateUpdate, while c carries on.
                          Destroy(d);
                          StepFrame();
                          Mark("next frame");
                          StepFrame();
                      },
                      {"c:Awake", "c:OnEnable", "d:Awake", "d:OnEnable", "c:Start", "c:Update", "c:LateUpdate",
                       "d:OnDisable", "d:OnDestroy", "-- next frame", "c:Update", "c:LateUpdate"}}));

class Lifecycle : public SceneFixture {};

TEST_F(Lifecycle, DestroyDuringUpdateStopsFurtherCallsAndKillsHandlesAtEndOfFrame) {
    Probe* victim = nullptr;
    Probe* killer = Make("killer");
    victim = Make("victim");  // enabled after the killer, so updated after it
    Ref<Probe> handle = victim;
    Ref<GameObject> object = victim->gameObject();
    bool aliveAtEndOfFrame = false;
    // The hook runs in the killer's Update, before the victim's turn, so the victim has had Start
    // but gets no Update.
    killer->OnUpdateDo = [&](Probe&) {
        Destroy(victim->gameObject());
        EXPECT_TRUE(handle.alive()) << "destruction is deferred";
        EXPECT_TRUE(victim->gameObject()->IsDestroyRequested());
    };
    // Registered in the end-of-frame phase with order 100 to run after the pending destructions;
    // it records whether the handle still lives by then.
    auto id = FrameLoop::Main().Add(FramePhase::EndOfFrame, [&] { aliveAtEndOfFrame = handle.alive(); }, 100);
    TakeJournal();
    Step();
    // The handler refers to local variables of this test and must not outlive it.
    FrameLoop::Main().Remove(id);
    // Both Start calls come before the first Update: starting is a pass of its own over all new
    // components.
    EXPECT_EQ(TakeJournal(), (Lines{"killer:Start", "victim:Start", "killer:Update", "killer:LateUpdate",
                                    "victim:OnDisable", "victim:OnDestroy"}));
    EXPECT_FALSE(aliveAtEndOfFrame) << "destroyed before later end-of-frame handlers";
    EXPECT_FALSE(handle);
    EXPECT_FALSE(object);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(handle == nullptr);
    // Testing a dead handle or calling get() is allowed, but reaching through it throws.
    EXPECT_THROW(handle->Tag, MissingReferenceError);
    // The hook would use victim again in the next frame, and that object is gone.
    killer->OnUpdateDo = nullptr;
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"killer:Update", "killer:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyImmediateOfOwnObjectInsideUpdateIsSafe) {
    Probe* self = Make("self");
    GameObject::Create("child", self->transform())->AddComponent<Probe>("child");
    Probe* other = Make("other");
    Ref<Probe> handle = self;
    // Destroys the object whose Update is running, together with a child that is still waiting for
    // its turn.
    self->OnUpdateDo = [](Probe& p) {
        DestroyImmediate(p.gameObject());
        // The component's memory stays valid until the callback returns.
        EXPECT_TRUE(p.IsDestroyed());
    };
    Step();
    EXPECT_FALSE(handle);
    // The loop must go on to the remaining components after one of them has removed itself.
    EXPECT_EQ(other->Updates, 1);
    Lines log = TakeJournal();
    // Position of a line in the journal; a line that is not there gives the journal's length.
    auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(pos("self:OnDisable"), pos("child:OnDisable"));
    EXPECT_LT(pos("child:OnDestroy"), pos("self:OnDestroy"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:Update"), 0) << "removed before its turn";
}

TEST_F(Lifecycle, HierarchyCannotChangeWhileBeingDestroyed) {
    // Moving a child out from its destroyed parent's OnDisable would leave an object
    // whose destruction had begun alive; the move is refused and it is destroyed.
    LogCapture log;
    GameObject* safe = GameObject::Create("safe");
    Probe* p = Make("p");
    Ref<Probe> child = Make("c", p->transform());
    // The hook runs in the middle of p's destruction and tries three changes: moving the child
    // out, adding a new child, and making p persistent.
    p->OnDisableDo = [&](Probe&) {
        child->transform()->SetParent(safe->transform());
        GameObject::Create("late", p->transform());  // made under a dying parent: goes with it
        DontDestroyOnLoad(p->gameObject());
    };
    TakeJournal();
    DestroyImmediate(p->gameObject());
    EXPECT_FALSE(child);
    EXPECT_EQ(safe->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains("Cannot change the parent"));
    // "late" has no Probe and so leaves no line. The child is destroyed as usual, although its
    // move was tried.
    EXPECT_EQ(TakeJournal(), (Lines{"p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
    // The attempt to make p persistent must not have carried it into the persistent scene.
    EXPECT_EQ(SceneManager::PersistentScene()->rootCount(), 0);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    Probe* adder = Make("adder");
    GameObject* host = GameObject::Create("host");
    // A first frame gets the adder's own Start out of the way.
    Step();
    TakeJournal();
    adder->OnUpdateDo = [&](Probe& self) {
        host->AddComponent<Probe>("new");
        self.OnUpdateDo = nullptr;
    };
    Step();
    // Awake and OnEnable run inside AddComponent, in the middle of the adder's Update. The new
    // component takes no part in the rest of that frame, LateUpdate included.
    EXPECT_EQ(TakeJournal(), (Lines{"adder:Update", "new:Awake", "new:OnEnable", "adder:LateUpdate"}));
    Step();
    // In the next frame its Start precedes every Update, even that of the older adder.
    EXPECT_EQ(TakeJournal(), (Lines{"new:Start", "adder:Update", "new:Update", "adder:LateUpdate", "new:LateUpdate"}));
}

TEST_F(Lifecycle, DisabledDuringUpdateIsSkippedAndReenabledJoinsAtTheEnd) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Make("c");
    Step();
    TakeJournal();
    // a is updated before b, so b loses its turn in this same frame and its LateUpdate too.
    a->OnUpdateDo = [&](Probe&) { b->SetEnabled(false); };
    Step();
    EXPECT_EQ(TakeJournal(), (Lines{"a:Update", "b:OnDisable", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
    // Otherwise a would disable b again in the next frame.
    a->OnUpdateDo = nullptr;
    b->SetEnabled(true);
    Step();
    // b now comes after c: enabling puts it at the end of the update order. It gets no second
    // Start.
    EXPECT_EQ(TakeJournal(), (Lines{"b:OnEnable", "a:Update", "c:Update", "b:Update", "a:LateUpdate", "c:LateUpdate",
                                    "b:LateUpdate"}));
}

TEST_F(Lifecycle, CallbackChangingTheHierarchyWhileItWakes) {
    // The parent's OnEnable deactivates one child and destroys another: neither wakes.
    GameObject* root = GameObject::Create("root");
    // Inactive during the setup, so that all three components wake together and the hook is in
    // place before p's OnEnable.
    root->SetActive(false);
    Probe* p = root->AddComponent<Probe>("p");
    Probe* a = Make("a", root->transform());
    Probe* b = Make("b", root->transform());
    Ref<Probe> bHandle = b;
    p->OnEnableDo = [&](Probe&) {
        EXPECT_TRUE(a->gameObject()->activeInHierarchy()) << "flags of the subtree are set before callbacks";
        a->gameObject()->SetActive(false);
        DestroyImmediate(b->gameObject());
    };
    root->SetActive(true);
    // a was switched off before its turn. b was destroyed without ever waking, so it leaves no
    // OnDisable or OnDestroy either.
    EXPECT_EQ(TakeJournal(), (Lines{"p:Awake", "p:OnEnable"}));
    EXPECT_FALSE(bHandle);
    EXPECT_FALSE(a->gameObject()->activeInHierarchy());
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    LogCapture log;
    Probe* a = Make("a");
    Probe* b = Make("b");
    // The hook throws in every frame, not just once.
    a->OnUpdateDo = [](Probe&) { throw std::runtime_error("boom in update"); };
    Step();
    EXPECT_EQ(b->Updates, 1);
    EXPECT_TRUE(log.Contains("boom in update"));
    Step();
    // The component stays enabled after its exception and is called again. Updates reaches 2 also
    // shows that the count is raised before the hook throws.
    EXPECT_EQ(a->Updates, 2);
}

// Covers an object of the active scene with a destruction still pending and one kept in the
// persistent scene.
TEST_F(Lifecycle, TheEndOfTheRuntimeFreesEverythingWithoutCallbacks) {
    Ref<Probe> c = Make("c");
    GameObject* p = GameObject::Create("persist");
    DontDestroyOnLoad(p);
    Ref<GameObject> persistent = p;
    Destroy(c.get());
    // Drops the waking lines, so that anything found after the restart would come from the
    // shutdown.
    TakeJournal();
    ZelTest::RestartTestRuntime();
    EXPECT_FALSE(c);
    EXPECT_FALSE(persistent);
    // Everything is freed without OnDisable or OnDestroy, even for the object that had been marked
    // for destruction.
    EXPECT_TRUE(TakeJournal().empty());
    Step();  // the new runtime has no pending destroy
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

}  // namespace
