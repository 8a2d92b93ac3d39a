/*
 * Drives a DiContainer through binding, Finalize, resolving, frame steps and disposal, and checks
 * what it makes and calls, and in which order. The helper services append their events to the
 * shared g_events log, and the tests compare the whole log, so an extra or missing call fails as
 * surely as a misplaced one. SetUp empties the log before a test, and many tests empty it again
 * after Finalize to leave creation and initialisation out of the next comparison. Finalize gets
 * either the fixture's loop, which then drives the ticks, or nullptr. The later tests cover error
 * messages, recovery after a failure, and installers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"

using namespace Engine;

namespace {

// Every service writes "<name>.<event>" here.
std::vector<std::string> g_events;

// Logging from the constructor shows when the container really makes an object, as opposed to when
// it is bound. The body reads the member Name, because the parameter has already been moved from.
struct Recorder {
    explicit Recorder(std::string name) : Name(std::move(name)) { g_events.push_back(Name + ".made"); }
    std::string Name;
};

// Implements all four lifecycle interfaces, but which calls arrive depends on the binding:
// BindInterfacesTo and BindInterfacesAndSelfTo bring them in, while a plain Bind does not bring
// ticks.
struct Service : Recorder, IInitializable, ITickable, ILateTickable, IDisposable {
    explicit Service(std::string name) : Recorder(std::move(name)) {}
    void Initialize() override { g_events.push_back(Name + ".init"); }
    void Tick() override { g_events.push_back(Name + ".tick"); }
    void LateTick() override { g_events.push_back(Name + ".late"); }
    void Dispose() override { g_events.push_back(Name + ".dispose"); }
};

struct ServiceA : Service { ServiceA() : Service("A") {} };
struct ServiceC : Service { ServiceC() : Service("C") {} };
// Has no lifecycle interface, so Finalize has no reason to make it and it stays lazy.
struct PlainB : Recorder { PlainB() : Recorder("B") {} };

// Made before what it needs: X is bound first and resolves Y while being made.
struct ServiceY : Service { ServiceY() : Service("Y") {} };
struct ServiceX : Service {
    // The base is built before the member Y, so "X.made" is logged before the nested Resolve logs
    // "Y.made".
    explicit ServiceX(DiContainer& c) : Service("X"), Y(c.Resolve<ServiceY>()) {}
    std::shared_ptr<ServiceY> Y;
};

// Abstract, so a request for it can only be met by a concrete type bound to it or passed as an
// argument.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
struct Greeter : IGreeter {
    // The default word lets the container make a Greeter without arguments. In the tests "hello"
    // therefore marks one the container built itself, and other words mark one from an instance or
    // a factory.
    explicit Greeter(std::string w = "hello") : Word(std::move(w)) {}
    std::string Greet() const override { return Word; }
    std::string Word;
};

class DiContainerTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // gtest builds a new fixture for each test, so callbacks added to the loop do not carry over.
    // The tests' container handles are locals of the test bodies and are released before this
    // member is destroyed.
    FrameLoop loop;
};

TEST_F(DiContainerTest, FinaliseMakesNonLazyAndLifecycleObjectsThenInitialisesInBindOrder) {
    auto c = std::make_shared<DiContainer>();
    c->BindInterfacesAndSelfTo<ServiceX>();           // lazy, but a lifecycle object
    c->Bind<PlainB>();                                  // lazy, plain
    c->BindInterfacesAndSelfTo<ServiceY>();           // made early because X needs it
    c->BindInterfacesTo<ServiceC>().NonLazy();
    EXPECT_TRUE(g_events.empty()) << "nothing is made while binding";

    // Works in two passes: all the required objects are made first, then initialised. That is why
    // "X.init" comes after "C.made", so Initialize may rely on the other lifecycle objects
    // existing. PlainB is absent from the log.
    c->Finalize(&loop);
    // X starts first and makes Y on the way; initialisation still follows bind order.
    EXPECT_EQ(g_events, (std::vector<std::string>{"X.made", "Y.made", "C.made", "X.init", "Y.init", "C.init"}));

    g_events.clear();
    auto b1 = c->Resolve<PlainB>();
    auto b2 = c->Resolve<PlainB>();
    EXPECT_EQ(b1, b2) << "single instance by default";
    EXPECT_EQ(g_events, (std::vector<std::string>{"B.made"})) << "lazy: made on first request";
    // The Y that X resolved in its constructor is the shared instance, not a private copy.
    EXPECT_EQ(c->Resolve<ServiceX>()->Y, c->Resolve<ServiceY>());
}

TEST_F(DiContainerTest, TicksInUpdateAndLateUpdateInBindOrderAndDisposesInBindOrder) {
    auto c = std::make_shared<DiContainer>();
    // C is bound before A, so the expected order can only come from binding, not from the names or
    // the order of declaration.
    c->BindInterfacesTo<ServiceC>();
    c->BindInterfacesTo<ServiceA>();
    c->Finalize(&loop);
    // Added after Finalize, yet it runs between the ticks and the late ticks, because the phase
    // decides the place and not the time of adding. It also stays in the loop after the container
    // is disposed, which proves that the later Step still does work.
    loop.Add(FramePhase::Tasks, [] { g_events.push_back("tasks"); });
    g_events.clear();

    loop.Step(0.016);
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.tick", "A.tick", "tasks", "C.late", "A.late"}));

    g_events.clear();
    c->Dispose();
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.dispose", "A.dispose"}));
    g_events.clear();
    loop.Step(0.016);
    EXPECT_EQ(g_events, (std::vector<std::string>{"tasks"})) << "a disposed container is no longer ticked";
    // The log is deliberately not emptied here: the single "tasks" entry left from the Step above
    // must remain the only one.
    c->Dispose();
    EXPECT_EQ(g_events, (std::vector<std::string>{"tasks"})) << "disposing twice does nothing";
    EXPECT_THROW(c->Resolve<ServiceC>(), DiException);
}

TEST_F(DiContainerTest, ManualTickWithoutFrameLoop) {
    DiContainer c;
    c.BindInterfacesTo<ServiceA>();
    // With nullptr the container still makes and initialises its objects but joins no loop, so the
    // Step below logs nothing and the caller has to call Tick and LateTick.
    c.Finalize(nullptr);
    g_events.clear();
    loop.Step(0.016);
    EXPECT_TRUE(g_events.empty());
    c.Tick();
    c.LateTick();
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.tick", "A.late"}));
}

TEST_F(DiContainerTest, SceneContextFallsBackToProjectAndIsDisposedWithoutTouchingIt) {
    auto project = std::make_shared<DiContainer>();
    project->BindInterfacesAndSelfTo<ServiceA>();
    project->BindInstance(std::make_shared<Greeter>("project"));
    project->Finalize(&loop);

    // A child container has its own bindings and its own Finalize, and asks its parent for what it
    // lacks.
    auto scene = project->CreateSubContainer();
    scene->BindInterfacesAndSelfTo<ServiceC>();
    scene->BindInstance(std::make_shared<Greeter>("scene"));  // shadows the project's
    scene->Finalize(&loop);

    EXPECT_EQ(scene->Resolve<ServiceA>(), project->Resolve<ServiceA>()) << "found in the parent";
    EXPECT_EQ(scene->Resolve<Greeter>()->Word, "scene");
    EXPECT_EQ(project->Resolve<Greeter>()->Word, "project");
    // TryResolve returns null for a missing binding, where Resolve throws DiException.
    EXPECT_EQ(project->TryResolve<ServiceC>(), nullptr) << "a parent never sees its children's bindings";

    g_events.clear();
    loop.Step(0.016);
    // The project was attached first, so A precedes C within a phase, but both containers tick
    // before either late tick.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.tick", "C.tick", "A.late", "C.late"}));

    g_events.clear();
    // Disposing the child detaches only its own services; A belongs to the project and keeps
    // ticking.
    scene->Dispose();
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.dispose"}));
    g_events.clear();
    loop.Step(0.016);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.tick", "A.late"}));
    EXPECT_NE(project->Resolve<ServiceA>(), nullptr);

    // A second scene over the same project: same project services, new scene services.
    auto scene2 = project->CreateSubContainer();
    scene2->BindInterfacesAndSelfTo<ServiceC>();
    scene2->Finalize(&loop);
    EXPECT_EQ(scene2->Resolve<ServiceA>(), project->Resolve<ServiceA>());

    g_events.clear();
    // Disposal passes down to scene2 before the project's own services go, so a scene service can
    // still use project services while it is disposed. "C.dispose" appears once, because the first
    // scene was disposed earlier and is not disposed again.
    project->Dispose();
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.dispose", "A.dispose"})) << "children go first";
    EXPECT_TRUE(scene2->IsDisposed());
}

TEST_F(DiContainerTest, NamedBindingsOfPlainValues) {
    auto c = std::make_shared<DiContainer>();
    // A binding is found by type and id together, so this string and the unnamed one below neither
    // collide nor stand in for one another.
    c->BindInstance(std::string("/data/UserData.bin")).WithId("SavePath");
    c->BindInstance(std::string("plain"));
    c->BindInstance(3).WithId("RewardPouchCount");
    // This factory returns a Greeter by value; others here return a shared_ptr. Both forms are
    // accepted.
    c->Bind<Greeter>().WithId("loud").FromFactory([](DiContainer&) { return Greeter("HELLO"); });
    c->Finalize(nullptr);

    EXPECT_EQ(*c->Resolve<std::string>("SavePath"), "/data/UserData.bin");
    EXPECT_EQ(*c->Resolve<std::string>(), "plain");
    EXPECT_EQ(*c->Resolve<int>("RewardPouchCount"), 3);
    EXPECT_EQ(c->Resolve<Greeter>("loud")->Word, "HELLO");
    EXPECT_EQ(c->TryResolve<Greeter>(), nullptr) << "a named binding does not serve unnamed requests";
    EXPECT_EQ(c->TryResolve<std::string>("Other"), nullptr);
    EXPECT_TRUE(c->HasBinding<std::string>("SavePath"));
    EXPECT_FALSE(c->HasBinding<int>());

    // Ids are kept when a request goes on to the parent, and the child serves it without having
    // been finalised.
    auto child = c->CreateSubContainer();
    EXPECT_EQ(*child->Resolve<std::string>("SavePath"), "/data/UserData.bin");
}

struct Page {
    // Taking an InjectContext instead of a DiContainer is what lets the extra arguments of
    // Instantiate take part. The first two requests must be met, while Count uses TryResolve and
    // stays null when no int is offered.
    explicit Page(InjectContext& ctx)
        : Greeter(ctx.Resolve<IGreeter>()), Holder(ctx.Resolve<std::string>()), Count(ctx.TryResolve<int>()) {}
    std::shared_ptr<IGreeter> Greeter;
    std::shared_ptr<std::string> Holder;
    std::shared_ptr<int> Count;
};

TEST_F(DiContainerTest, InstantiateOffersExtraArgumentsBeforeBindings) {
    auto c = std::make_shared<DiContainer>();
    // IGreeter is named in the template arguments, whereas the lifecycle interfaces are picked up
    // elsewhere without being listed.
    c->BindInterfacesTo<Greeter, IGreeter>();
    c->BindInstance(std::string("bound"));
    c->Finalize(nullptr);

    auto plain = c->Instantiate<Page>();
    EXPECT_EQ(plain->Greeter->Greet(), "hello");
    EXPECT_EQ(*plain->Holder, "bound");
    EXPECT_EQ(plain->Count, nullptr);

    // A concrete argument serves a request for its interface.
    auto special = std::make_shared<Greeter>("from the caller");
    // Both arguments win over the bindings: Holder gets "argument" although "bound" is registered.
    // No int is passed, so Count would again be null.
    auto page = c->Instantiate<Page>(special, std::string("argument"));
    EXPECT_EQ(page->Greeter, special);
    EXPECT_EQ(*page->Holder, "argument");
    EXPECT_NE(page, plain) << "each instantiation makes a new object";

    // An argument list can also be built step by step. The 7 is offered as an int and fills Count,
    // while Greeter and Holder fall back to the bindings.
    InjectArgs args;
    args.Add(7);
    auto counted = c->Instantiate<Page>(args);
    EXPECT_EQ(*counted->Count, 7);
}

// Counts its injections, so a test can tell one injection from two; the pointer alone would look
// the same after a repeat.
struct Component : IInjectable {
    void Inject(InjectContext& ctx) override {
        Greeter = ctx.Resolve<IGreeter>();
        ++Injections;
    }
    std::shared_ptr<IGreeter> Greeter;
    int Injections = 0;
};

TEST_F(DiContainerTest, InjectionIntoObjectsMadeElsewhere) {
    auto c = std::make_shared<DiContainer>();
    auto queued = std::make_shared<Component>();
    // Queued before IGreeter is bound, which works because nothing is resolved for the object
    // until Finalize.
    c->QueueForInject(queued);
    c->BindInterfacesTo<Greeter, IGreeter>();
    EXPECT_EQ(queued->Injections, 0);
    c->Finalize(nullptr);
    EXPECT_EQ(queued->Injections, 1) << "queued objects are injected when the container completes";

    Component later;
    auto arg = std::make_shared<Greeter>("arg");
    // Injects an object on the stack by reference, so the container takes no ownership. The
    // argument is chosen over the bound Greeter.
    c->Inject(later, InjectArgs::Of(arg));
    EXPECT_EQ(later.Greeter, arg);

    auto made = c->Instantiate<Component>();
    EXPECT_EQ(made->Injections, 1) << "objects the container makes are injected once";
    EXPECT_EQ(made->Greeter->Greet(), "hello");
}

// The default name "self" marks the instance the container makes; the two made by the caller carry
// other names.
struct Disposable : IDisposable {
    explicit Disposable(std::string n = "self") : Name(std::move(n)) {}
    void Dispose() override { g_events.push_back(Name + ".dispose"); }
    std::string Name;
};
struct Ticker : ITickable {
    void Tick() override { g_events.push_back("ticker.tick"); }
};

// Three bindings of one type with three outcomes. An object made by the container is disposed even
// when bound only to itself. A caller's instance bound to itself is left alone. A caller's
// instance bound to its interfaces is disposed, because that binding enters it into the lifecycle.
TEST_F(DiContainerTest, WhatIsDisposedDependsOnWhoMadeItAndHowItIsBound) {
    auto c = std::make_shared<DiContainer>();
    c->Bind<Disposable>();                                                               // made here, self
    c->Bind<Disposable>().WithId("given").FromInstance(std::make_shared<Disposable>("given"));  // caller's
    c->BindInterfacesTo<Disposable>().FromInstance(std::make_shared<Disposable>("iface"));
    c->Bind<Ticker>();
    c->Finalize(&loop);
    // These bindings are lazy, so they are resolved here: without a request there would be no
    // "self" to dispose and no Ticker that could wrongly tick.
    c->Resolve<Disposable>();
    c->Resolve<Disposable>("given");
    c->Resolve<Ticker>();
    g_events.clear();
    loop.Step(0.016);
    EXPECT_TRUE(g_events.empty()) << "an object bound to itself only is not ticked";
    c->Dispose();
    EXPECT_EQ(g_events, (std::vector<std::string>{"self.dispose", "iface.dispose"}));
}

TEST_F(DiContainerTest, TransientMakesANewObjectPerRequestAndFactoriesSeeTheContainer) {
    auto c = std::make_shared<DiContainer>();
    c->BindInstance(std::string("w"));
    // The factory runs once per request and receives the container, so it can resolve its own
    // needs: "w" from the binding plus "!" gives "w!".
    c->Bind<Greeter>().AsTransient().FromFactory(
        [](DiContainer& dc) { return std::make_shared<Greeter>(*dc.Resolve<std::string>() + "!"); });
    c->Finalize(nullptr);
    auto a = c->Resolve<Greeter>();
    auto b = c->Resolve<Greeter>();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Word, "w!");
}

TEST_F(DiContainerTest, ResolveAllGivesEveryBindingInBindOrderParentsFirst) {
    struct One : Greeter { One() : Greeter("one") {} };
    struct Two : Greeter { Two() : Greeter("two") {} };
    struct Three : Greeter { Three() : Greeter("three") {} };
    auto project = std::make_shared<DiContainer>();
    project->BindInterfacesTo<Three, IGreeter>();
    auto scene = project->CreateSubContainer();
    scene->BindInterfacesTo<One, IGreeter>();
    scene->BindInterfacesTo<Two, IGreeter>();
    std::vector<std::string> words;
    // Several bindings of one interface are fine for ResolveAll, while a single Resolve would
    // report them as ambiguous. The parent's "three" comes first, then the scene's own in bind
    // order, and neither container needs Finalize for this.
    for (auto& g : scene->ResolveAll<IGreeter>()) words.push_back(g->Greet());
    EXPECT_EQ(words, (std::vector<std::string>{"three", "one", "two"}));
    // No match gives an empty list, not an exception.
    EXPECT_TRUE(scene->ResolveAll<Disposable>().empty());
}

TEST_F(DiContainerTest, LateBindingsAreServedAndJoinTheLifecycleWhenFinalisedAgain) {
    auto c = std::make_shared<DiContainer>();
    // Attaches the still empty container to the loop, so the second Finalize below meets a loop it
    // has already joined.
    c->Finalize(&loop);
    c->BindInstance(std::string("late")).WithId("SavePath");
    EXPECT_EQ(*c->Resolve<std::string>("SavePath"), "late");
    c->BindInterfacesTo<ServiceA>();
    EXPECT_TRUE(g_events.empty());
    // Makes and initialises the late binding without attaching again; a second attachment would
    // show as two "A.tick" entries in one Step.
    c->Finalize(&loop);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.made", "A.init"}));
    g_events.clear();
    loop.Step(0.016);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.tick", "A.late"})) << "attached to the loop once";
}

// Bound ahead of ServiceA in its test, so its exceptions come before A's turn and would cut A off
// if they were not caught per object.
struct Throwing : ITickable, IDisposable {
    void Tick() override { throw std::runtime_error("tick broke"); }
    void Dispose() override { throw std::runtime_error("dispose broke"); }
};

TEST_F(DiContainerTest, AFailingTickOrDisposeIsLoggedAndTheOthersStillRun) {
    // Has to exist before the Step and the Dispose whose messages are searched for.
    LogCapture log;
    auto c = std::make_shared<DiContainer>();
    c->BindInterfacesTo<Throwing>();
    c->BindInterfacesTo<ServiceA>();
    c->Finalize(&loop);
    g_events.clear();
    loop.Step(0.016);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.tick", "A.late"}));
    EXPECT_TRUE(log.Contains("tick broke"));
    g_events.clear();
    c->Dispose();
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.dispose"}));
    EXPECT_TRUE(log.Contains("dispose broke"));
}

// Unlike a failing tick, a failing Initialize is not just logged: it comes out of Finalize as a
// DiException carrying the type name and the original message.
struct FailingInit : IInitializable {
    void Initialize() override { throw std::runtime_error("no config"); }
};

// ---- errors

struct CycleB;
struct CycleA {
    // CycleB is only declared at this point, which is enough for a shared_ptr member and lets the
    // two types request one another.
    explicit CycleA(DiContainer& c) : B(c.Resolve<CycleB>()) {}
    std::shared_ptr<CycleB> B;
};
struct CycleB {
    explicit CycleB(DiContainer& c) : A(c.Resolve<CycleA>()) {}
    std::shared_ptr<CycleA> A;
};
// Only made from a value: the container cannot call its constructor itself.
struct Wallet16 {
    explicit Wallet16(int gold) : Gold(gold) {}
    int Gold;
};

struct NeedsGreeter {
    explicit NeedsGreeter(DiContainer& c) : G(c.Resolve<IGreeter>()) {}
    std::shared_ptr<IGreeter> G;
};
struct OtherGreeter : IGreeter {
    std::string Greet() const override { return "other"; }
};

// Table of misuses. Each case runs on a fresh container and must throw a DiException whose text
// contains all its fragments; matching fragments leaves the rest of the wording free to change.
TEST_F(DiContainerTest, ErrorsNameTheTypes) {
    struct Case {
        const char* name;
        std::function<void(DiContainer&)> run;
        std::vector<std::string> fragments;
    };
    std::vector<Case> cases = {
        {"missing", [](DiContainer& c) { c.Resolve<Greeter>(); }, {"no binding of 'Greeter'"}},
        {"missing with id", [](DiContainer& c) { c.Resolve<std::string>("SavePath"); },
         {"no binding of 'std::string' with id \"SavePath\""}},
        {"missing dependency", [](DiContainer& c) {
             c.Bind<NeedsGreeter>();
             // The message names both the missing type and the type being made when it was
             // requested.
             c.Resolve<NeedsGreeter>();
         },
         {"no binding of 'IGreeter'", "while making 'NeedsGreeter'"}},
        {"duplicate", [](DiContainer& c) {
             c.Bind<Greeter>();
             c.Bind<Greeter>();
             // A duplicate is reported by Finalize here and by Resolve in the next case, so it
             // surfaces whichever comes first.
             c.Finalize(nullptr);
         },
         {"duplicate binding of 'Greeter'"}},
        {"duplicate id", [](DiContainer& c) {
             c.BindInstance(std::string("a")).WithId("SavePath");
             c.BindInstance(std::string("b")).WithId("SavePath");
             c.Resolve<std::string>("SavePath");
         },
         {"duplicate binding of 'std::string' with id \"SavePath\""}},
        {"ambiguous", [](DiContainer& c) {
             c.BindInterfacesTo<Greeter, IGreeter>();
             c.BindInterfacesTo<OtherGreeter, IGreeter>();
             // Two implementations of an interface may be bound side by side; the error arises
             // only when one single object is asked for.
             c.Resolve<IGreeter>();
         },
         {"more than one binding of 'IGreeter'"}},
        {"cycle", [](DiContainer& c) {
             c.Bind<CycleA>();
             c.Bind<CycleB>();
             // Making CycleA requests CycleB, whose constructor requests CycleA again while it is
             // still unfinished. The reported path starts at the type first requested.
             c.Resolve<CycleA>();
         },
         {"cycle", "CycleA -> CycleB -> CycleA"}},
        {"transient cycle", [](DiContainer& c) {
             c.Bind<CycleA>().AsTransient();
             c.Bind<CycleB>().AsTransient();
             // Transient objects are made anew per request, so without the check this would
             // recurse until the stack ran out. Starting from CycleB turns the reported path
             // round.
             c.Resolve<CycleB>();
         },
         {"cycle", "CycleB -> CycleA -> CycleB"}},
        {"abstract", [](DiContainer& c) {
             c.Bind<IGreeter>();
             c.Finalize(nullptr);
         },
         {"'IGreeter' is abstract"}},
        {"no usable constructor", [](DiContainer& c) {
             // Bind alone cannot reject this type, since a FromFactory call may still follow.
             // Finalize reports it, although the binding is lazy and nobody has requested it.
             c.Bind<Wallet16>();
             c.Finalize(nullptr);
         },
         {"'Wallet16' is abstract or has no constructor the container can call"}},
        {"failing initialise", [](DiContainer& c) {
             c.BindInterfacesTo<FailingInit>();
             c.Finalize(nullptr);
         },
         {"Initialize of 'FailingInit' failed: no config"}},
    };
    for (const auto& tc : cases) {
        auto c = std::make_shared<DiContainer>();
        try {
            tc.run(*c);
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << tc.name << ": no error";
        } catch (const DiException& e) {
            for (const auto& f : tc.fragments)
                EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << tc.name << ": " << e.what();
        }
    }
}

TEST_F(DiContainerTest, TypesWithoutAContainerConstructorBindFromInstancesAndFactories) {
    // Such types (record parts made from saved data) must still compile as bindings.
    DiContainer c;
    c.BindInstance(std::make_shared<Wallet16>(7));
    // The id keeps this apart from the unnamed instance above, which would otherwise be a
    // duplicate.
    c.Bind<Wallet16>().WithId("spare").FromFactory([](DiContainer&) { return std::make_shared<Wallet16>(9); });
    c.Finalize(nullptr);
    EXPECT_EQ(c.Resolve<Wallet16>()->Gold, 7);
    EXPECT_EQ(c.Resolve<Wallet16>("spare")->Gold, 9);
}

TEST_F(DiContainerTest, ADuplicateBindingIsRejectedAndTheFirstOneStays) {
    auto c = std::make_shared<DiContainer>();
    c->BindInstance(std::make_shared<Greeter>("first"));
    c->BindInstance(std::make_shared<Greeter>("second"));
    // The order of these two calls matters: the first request reports the duplicate, and the next
    // one is served by the first binding.
    EXPECT_THROW(c->Resolve<Greeter>(), DiException);
    EXPECT_EQ(c->Resolve<Greeter>()->Word, "first");
}

TEST_F(DiContainerTest, AFailedMakeCanBeRetriedOnceTheDependencyIsBound) {
    auto c = std::make_shared<DiContainer>();
    c->Bind<NeedsGreeter>();
    // The failed attempt must not leave NeedsGreeter marked as being made, or the retry below
    // would look like a cycle.
    EXPECT_THROW(c->Resolve<NeedsGreeter>(), DiException);
    c->BindInterfacesTo<Greeter, IGreeter>();
    EXPECT_EQ(c->Resolve<NeedsGreeter>()->G->Greet(), "hello");
}

struct SampleInstaller : Installer {
    explicit SampleInstaller(std::string word) : Word(std::move(word)) {}
    void InstallBindings(DiContainer& c) override {
        c.BindInstance(std::make_shared<Greeter>(Word));
        c.BindInterfacesTo<ServiceA>();
    }
    std::string Word;
};

TEST_F(DiContainerTest, InstallersBindInTheirOrder) {
    auto c = std::make_shared<DiContainer>();
    // The argument is passed on to the installer's constructor. Installing only binds, so ServiceA
    // is not made until Finalize.
    c->Install<SampleInstaller>("installed");
    c->Finalize(nullptr);
    EXPECT_EQ(c->Resolve<Greeter>()->Word, "installed");
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.made", "A.init"}));
}

}  // namespace
