/*
 * Checks how injection works with game objects, prefabs and scenes: components receive their
 * dependencies before they wake, and a scene's services live and end with the scene. Components,
 * services and installers write to the shared g_log, whose exact order is compared. SceneManager,
 * ProjectContext, SceneContext and the main FrameLoop are reached by static calls and are not
 * owned by the fixture; SetUp empties only the log. A scene load runs the bindings, then the
 * injection, then Awake, and extra bindings must be set before the load they are meant for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/ProjectContext.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneManager.h"

using namespace Engine;

namespace {

std::vector<std::string> g_log;

// Stays an aggregate, so tests can write Wallet{5} to set the gold.
struct Wallet {
    int Gold = 0;
};
// Handed over as an extra argument and not bound, so a Presenter sees it only when the caller
// supplies it.
struct PopupContext {
    std::string Title;
};

// A component that takes its dependencies by injection and checks them when it wakes.
class Presenter : public Component, public IInjectable {
public:
    explicit Presenter(std::string tag) : Tag(std::move(tag)) {}
    // The wallet is required and its absence throws; the popup context is optional and stays null,
    // as for the scene's "hud".
    void Inject(InjectContext& ctx) override {
        WalletRef = ctx.Resolve<Wallet>();
        Context = ctx.TryResolve<PopupContext>();
        g_log.push_back(Tag + ".inject");
    }
    std::string Tag;
    std::shared_ptr<Wallet> WalletRef;
    std::shared_ptr<PopupContext> Context;

protected:
    // Records whether injection had already happened, so a wrong order shows up as "awake(empty)".
    void Awake() override { g_log.push_back(Tag + (WalletRef ? ".awake(injected)" : ".awake(empty)")); }
};

// Is not IInjectable, so walking the tree has to pass over it.
class Plain : public Component {};

class SceneInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
    }
};

// Builds a root with one inactive and one active child, each holding a Presenter, so that one
// instantiation covers both kinds of descendant.
Prefab PopupPrefab() {
    return Prefab("Popup", [](GameObject& root) {
        root.AddComponent<Presenter>("root");
        root.AddComponent<Plain>();
        GameObject* hidden = GameObject::Create("Hidden", root.transform());
        // Switched off before its Presenter is added. The inactive child is still injected but
        // does not wake, so the expected log has "hidden.inject" and no awake entry for it.
        hidden->SetActive(false);
        hidden->AddComponent<Presenter>("hidden");
        GameObject::Create("Child", root.transform())->AddComponent<Presenter>("child");
    });
}

TEST_F(SceneInjectionTest, InstantiatePrefabInjectsTheWholeTreeBeforeItWakes) {
    auto c = std::make_shared<DiContainer>();
    c->BindInstance(std::make_shared<Wallet>());
    auto args = InjectArgs::Of(PopupContext{"Shop"});
    // The result is the Presenter on the root. The whole tree is injected before the first Awake
    // runs, parents ahead of children and children in the order they were created.
    Presenter* root = c->InstantiatePrefab<Presenter>(PopupPrefab(), nullptr, args);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->GetName(), "Popup");
    EXPECT_EQ(g_log, (std::vector<std::string>{"root.inject", "hidden.inject", "child.inject", "root.awake(injected)",
                                               "child.awake(injected)"}));
    // Passing true includes the inactive child, which makes three presenters.
    auto all = root->gameObject()->GetComponentsInChildren<Presenter>(true);
    ASSERT_EQ(all.size(), 3u);
    for (Presenter* p : all) {
        ASSERT_NE(p->Context, nullptr) << p->Tag << ": every component is offered the arguments";
        EXPECT_EQ(p->Context->Title, "Shop");
        EXPECT_EQ(p->WalletRef, c->Resolve<Wallet>());
    }
}

TEST_F(SceneInjectionTest, InjectGameObjectReachesInactiveDescendants) {
    auto c = std::make_shared<DiContainer>();
    c->BindInstance(std::make_shared<Wallet>());
    GameObject* go = GameObject::Create("Made");
    go->SetActive(false);
    auto* p = go->AddComponent<Presenter>("late");
    // Serves an object made directly and not through the container; being inactive does not
    // exclude it.
    c->InjectGameObject(*go);
    EXPECT_EQ(p->WalletRef, c->Resolve<Wallet>());
}

// A scene service that records its life.
struct SceneService : ITickable, IDisposable {
    // Both values come from the extra bindings of the load, so this constructor throws if they
    // were not applied. Seed is copied out of the shared int.
    explicit SceneService(DiContainer& c) : WalletRef(c.Resolve<Wallet>()), Seed(*c.Resolve<int>("Seed")) {}
    void Tick() override { g_log.push_back("scene.tick"); }
    void Dispose() override { g_log.push_back("scene.dispose"); }
    std::shared_ptr<Wallet> WalletRef;
    int Seed;
};
struct ProjectService : IDisposable {
    void Dispose() override { g_log.push_back("project.dispose"); }
};

struct ProjectInstaller : Installer {
    void InstallBindings(DiContainer& c) override {
        g_log.push_back("project.install");
        c.BindInterfacesAndSelfTo<ProjectService>();
    }
};
struct TowerInstaller : Installer {
    void InstallBindings(DiContainer& c) override {
        g_log.push_back("scene.install");
        c.BindInterfacesAndSelfTo<SceneService>();
    }
};

TEST_F(SceneInjectionTest, SceneContextRunsBeforeTheSceneWakesAndDisposesItsServicesWithTheScene) {
    ProjectContext::AddInstaller(std::make_shared<ProjectInstaller>());
    SceneManager::RegisterScene("Tower", [](Scene&) {
        GameObject* root = GameObject::Create("SceneContext");
        // The installer is added after the component and Hud is created later still, yet both take
        // part. The context must therefore do its work after the scene builder has finished, not
        // while it is being added.
        root->AddComponent<SceneContext>()->AddInstaller(std::make_shared<TowerInstaller>());
        GameObject::Create("Hud")->AddComponent<Presenter>("hud");
    });
    // Counts the runs of the extra bindings and sets the gold: 100 on the first load, 200 on the
    // second. It is captured by reference, so it must outlive both loads.
    int loads = 0;
    auto extra = [&loads](DiContainer& c) {
        g_log.push_back("scene.extra");
        c.BindInstance(std::make_shared<Wallet>(Wallet{++loads * 100}));
        c.BindInstance(7).WithId("Seed");
    };

    SceneContext::SetExtraBindings(extra);
    Scene* first = SceneManager::LoadScene("Tower", LoadSceneMode::Additive);
    EXPECT_EQ(g_log, (std::vector<std::string>{"project.install", "scene.extra", "scene.install", "hud.inject",
                                               "hud.awake(injected)"}));
    ASSERT_EQ(SceneContext::LiveContexts().size(), 1u);
    // A reference into the live context: it must not be used after the scene is unloaded.
    DiContainer& sceneContainer = SceneContext::LiveContexts()[0]->Container();
    EXPECT_EQ(sceneContainer.Resolve<SceneService>()->WalletRef->Gold, 100);
    // Kept across the unload, so the reloaded scene can be compared against the very same object.
    auto projectService = ProjectContext::Container().Resolve<ProjectService>();
    EXPECT_EQ(sceneContainer.Resolve<ProjectService>(), projectService);

    g_log.clear();
    // The scene's container is attached to the main loop, so stepping that loop is enough to tick
    // its services.
    FrameLoop::Main().Step(1.0 / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene.tick"}));

    g_log.clear();
    SceneManager::UnloadScene(first);
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene.dispose"})) << "the project context is not touched";
    EXPECT_TRUE(SceneContext::LiveContexts().empty());
    // The log is kept from the unload, so a tick from the disposed scene would appear as a second
    // entry.
    FrameLoop::Main().Step(1.0 / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene.dispose"})) << "the disposed scene no longer ticks";

    // A reload makes new scene services over the same project services.
    g_log.clear();
    // The first load used up the extra bindings, so they are set again for the reload.
    SceneContext::SetExtraBindings(extra);
    SceneManager::LoadScene("Tower", LoadSceneMode::Additive);
    ASSERT_EQ(SceneContext::LiveContexts().size(), 1u);
    DiContainer& second = SceneContext::LiveContexts()[0]->Container();
    EXPECT_EQ(second.Resolve<SceneService>()->WalletRef->Gold, 200);
    EXPECT_EQ(second.Resolve<ProjectService>(), projectService);
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene.extra", "scene.install", "hud.inject", "hud.awake(injected)"}))
        << "the project installer ran once";

    g_log.clear();
    // The second scene is still loaded, so its services are disposed first and the project's
    // afterwards.
    ProjectContext::Dispose();
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene.dispose", "project.dispose"}));
}

TEST_F(SceneInjectionTest, ExtraBindingsServeOnlyTheNextContext) {
    SceneManager::RegisterScene("Sandbox", [](Scene&) { GameObject::Create("Ctx")->AddComponent<SceneContext>(); });
    SceneContext::SetExtraBindings([](DiContainer& c) { c.BindInstance(std::make_shared<Wallet>(Wallet{5})); });
    SceneManager::LoadScene("Sandbox", LoadSceneMode::Additive);
    // The first load consumed the extra bindings, so this context finds no Wallet, neither its own
    // nor in the project.
    SceneManager::LoadScene("Sandbox", LoadSceneMode::Additive);
    auto live = SceneContext::LiveContexts();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->Container().Resolve<Wallet>()->Gold, 5);
    EXPECT_EQ(live[1]->Container().TryResolve<Wallet>(), nullptr);
}

TEST_F(SceneInjectionTest, ATemplateLoadedByAddressIsInstantiatedThroughTheContainer) {
    Addressables::RegisterBuilder<Prefab>("ShopPopup", [] { return std::make_shared<Prefab>(PopupPrefab()); });
    auto c = std::make_shared<DiContainer>();
    c->BindInstance(std::make_shared<Wallet>());
    auto load = Addressables::LoadAssetAsync<Prefab>("ShopPopup");
    // Loading is not immediate: the result stays null until the main loop has been stepped.
    EXPECT_EQ(load.Result(), nullptr);
    FrameLoop::Main().Step(1.0 / 60);
    ASSERT_NE(load.Result(), nullptr);
    Presenter* p = c->InstantiatePrefab<Presenter>(*load.Result(), nullptr, InjectArgs::Of(PopupContext{"Shop"}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->GetName(), "Popup");
    EXPECT_EQ(p->Context->Title, "Shop");
}

TEST_F(SceneInjectionTest, SceneObjectsAreBoundAsHandlesThatSeeTheirDestruction) {
    auto c = std::make_shared<DiContainer>();
    GameObject* fx = GameObject::Create("WorldFx");
    // The container owns the handle, not the transform behind it. Resolving gives a shared_ptr to
    // the handle, hence bound->get() for the transform and *bound to test whether it still exists.
    c->BindInstance(Ref<Transform>(fx->transform())).WithId("WorldFxRoot");
    auto bound = c->Resolve<Ref<Transform>>("WorldFxRoot");
    EXPECT_EQ(bound->get(), fx->transform());
    DestroyImmediate(fx);
    EXPECT_FALSE(*bound) << "the container does not keep a destroyed object alive";
}

}  // namespace
