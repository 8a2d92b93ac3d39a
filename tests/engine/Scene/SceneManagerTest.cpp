// Scenes: builders, single and additive loads, unloads, asynchronous forms, objects
// that survive loads, and the hook that sees a scene before it wakes.
#include <stdexcept>

#include "SceneTestSupport.h"
#include "engine/Core/Log.h"
#include "engine/Scene/Ref.h"

using namespace Engine;
using namespace SceneTests;
using Lines = std::vector<std::string>;

namespace {

// Registers three small scenes before each test and checks loading, unloading and activation
// through the journal that their probes write. A load runs the scene's builder while its objects
// are still asleep, then the built hooks, then Awake and OnEnable; Start and Update come with a
// later Step. Synchronous calls take effect at once, while the asynchronous forms return an
// operation that a later Step completes. Tests empty the journal with TakeJournal before the part
// they measure, so the expected lines hold nothing from the setup.
class Scenes : public SceneFixture {
protected:
    // The base SetUp has to run too, since it empties the journal and resets the clocks.
    // Registering runs no builder; the lambdas below are called by the loads in the tests.
    void SetUp() override {
        SceneFixture::SetUp();
        for (const char* name : {"Title", "Tower", "Hud"}) {
            // The name is captured by value because the loop variable is gone by the time a load
            // calls the builder.
            SceneManager::RegisterScene(name, [name](Scene& scene) {
                // The object is called TitleRoot but its probe is tagged Title, so Find needs the
                // longer name while the journal reads "Title:Awake".
                Probe* p = GameObject::Create(std::string(name) + "Root")->AddComponent<Probe>(name);
                p->Value = 5;  // set by the builder: Awake must see it
                // As a child this object does not count in rootCount, so a built scene reports one
                // root.
                GameObject::Create("Child", p->transform());
                EXPECT_FALSE(p->gameObject()->activeInHierarchy()) << "nothing wakes while the builder runs";
                EXPECT_EQ(p->gameObject()->scene(), &scene);
            });
        }
    }
};

TEST_F(Scenes, SingleLoadReplacesScenesAndWakesAfterTheBuilder) {
    Scene* untitled = SceneManager::GetActiveScene();
    EXPECT_EQ(untitled->name(), "Untitled");
    // A Ref turns false once its object is destroyed, so it can still be tested after the load; a
    // plain pointer would dangle.
    Ref<Probe> stray = Make("stray");
    // Drops the lines stray wrote when it woke, so that the exact list below holds just what the
    // load caused.
    TakeJournal();

    Scene* title = SceneManager::LoadScene("Title");
    EXPECT_EQ(SceneManager::GetActiveScene(), title);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_FALSE(untitled->isLoaded());
    EXPECT_FALSE(stray);
    // The old scene is taken down completely before the new one wakes. There is no Start line
    // because no frame has been stepped.
    EXPECT_EQ(TakeJournal(), (Lines{"stray:OnDisable", "stray:OnDestroy", "Title:Awake", "Title:OnEnable"}));
    Probe* p = GameObject::Find("TitleRoot")->GetComponent<Probe>();
    // The builder adds the probe first and sets Value afterwards. Had Awake run inside
    // AddComponent, it would have recorded 0 instead of 5.
    EXPECT_EQ(p->SeenInAwake, 5);
    EXPECT_EQ(title->rootCount(), 1);
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
    Scene* title = SceneManager::LoadScene("Title");
    Scene* tower = SceneManager::LoadScene("Tower", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), title) << "an additive load keeps the active scene";
    EXPECT_EQ(SceneManager::GetSceneByName("Tower"), tower);
    EXPECT_EQ(SceneManager::GetSceneAt(1), tower);
    Ref<GameObject> towerRoot = GameObject::Find("TowerRoot");
    ASSERT_TRUE(towerRoot);
    EXPECT_EQ(towerRoot->scene(), tower);
    EXPECT_NE(GameObject::Find("TitleRoot"), nullptr);

    // New root objects go into the active scene.
    EXPECT_EQ(GameObject::Create("loose")->scene(), title);
    // Makes Tower the active scene, so the unload below also covers the case where the active
    // scene is the one that goes away.
    ASSERT_TRUE(SceneManager::SetActiveScene(tower));
    EXPECT_EQ(GameObject::Create("loose2")->scene(), tower);

    // The loads wrote wake-up lines for both scenes; without this the comparison after the unload
    // would include them.
    TakeJournal();
    EXPECT_TRUE(SceneManager::UnloadScene("Tower"));
    EXPECT_EQ(TakeJournal(), (Lines{"Tower:OnDisable", "Tower:OnDestroy"}));
    EXPECT_FALSE(towerRoot);
    EXPECT_FALSE(tower->isLoaded());
    // The Scene object is still readable after its unload, but it has no roots left.
    EXPECT_EQ(tower->rootCount(), 0);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), title) << "the active scene passes to a remaining one";
    EXPECT_NE(GameObject::Find("TitleRoot"), nullptr);
    EXPECT_FALSE(SceneManager::SetActiveScene(tower));

    // The same scene can be loaded again; two of one name can be loaded together.
    Scene* again = SceneManager::LoadScene("Tower", LoadSceneMode::Additive);
    Scene* twice = SceneManager::LoadScene("Tower", LoadSceneMode::Additive);
    EXPECT_NE(again, twice);
    // Scenes that share a name are told apart by pointer and handle. The count of 3 is Title plus
    // the two Towers.
    EXPECT_NE(again->handle(), twice->handle());
    EXPECT_EQ(SceneManager::sceneCount(), 3);
}

TEST_F(Scenes, UnloadingTheLastSceneLeavesAnEmptyActiveOne) {
    LogCapture log;
    Scene* title = SceneManager::LoadScene("Title");
    Probe* p = GameObject::Find("TitleRoot")->GetComponent<Probe>();
    Scene* madeInOnDestroy = nullptr;
    // An object made while the last scene goes down lands in the replacement scene.
    struct MakesOnDestroy : Component {
        // Points at a local of the test, because the component itself is gone by the time the
        // result is checked.
        Scene** out;
        explicit MakesOnDestroy(Scene** o) : out(o) {}
        // Runs in the middle of the unload. Create is given no parent, so the new object becomes a
        // root of whichever scene is active at that moment.
        void OnDestroy() override { *out = GameObject::Create("late")->scene(); }
    };
    p->gameObject()->AddComponent<MakesOnDestroy>(&madeInOnDestroy);
    EXPECT_TRUE(SceneManager::UnloadScene(title));
    EXPECT_FALSE(title->isLoaded());
    ASSERT_EQ(SceneManager::sceneCount(), 1);
    Scene* now = SceneManager::GetActiveScene();
    EXPECT_EQ(now->name(), "Untitled");
    // The replacement scene must therefore be active before the old objects get OnDestroy;
    // otherwise "late" would land in the scene being torn down.
    EXPECT_EQ(madeInOnDestroy, now);
    EXPECT_NE(GameObject::Find("late"), nullptr);

    // Unloads that cannot be done return false instead of throwing.
    EXPECT_FALSE(SceneManager::UnloadScene(SceneManager::PersistentScene()));
    EXPECT_FALSE(SceneManager::UnloadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("not loaded"));
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), std::invalid_argument);
    // An unknown name throws from the asynchronous call itself. Errors met later, while building,
    // are stored in the operation instead.
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST_F(Scenes, AsyncLoadWithoutActivationHoldsTheSceneAsleep) {
    SceneManager::LoadScene("Title");
    std::vector<std::string> hooked;
    SceneManager::AddSceneBuiltHook([&](Scene& s) { hooked.push_back(s.name()); });
    hooked.clear();
    TakeJournal();
    // With false as the last argument the operation finishes once the scene is built, and waking
    // it is left to ActivateSceneAsync.
    auto load = SceneManager::LoadSceneAsync("Tower", LoadSceneMode::Additive, false);
    Step();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->error(), nullptr);
    Scene* tower = load->scene();
    ASSERT_NE(tower, nullptr);
    EXPECT_FALSE(tower->isLoaded());
    EXPECT_EQ(tower->rootCount(), 1);
    // A scene held asleep is hidden from lookups by scene or object name, so the pointer from the
    // operation is how the test reaches it.
    EXPECT_EQ(SceneManager::GetSceneByName("Tower"), nullptr);
    EXPECT_EQ(GameObject::Find("TowerRoot"), nullptr);
    EXPECT_TRUE(hooked.empty()) << "hooks run on activation";
    Lines log = TakeJournal();
    // Counts one line instead of comparing the whole journal, since the Step also wrote the lines
    // of Title's first frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Tower:Awake"), 0);

    auto activation = SceneManager::ActivateSceneAsync(tower);
    // Activation is deferred like a load: nothing changes until the next Step.
    EXPECT_FALSE(activation->isDone());
    Step();
    ASSERT_TRUE(activation->isDone());
    EXPECT_EQ(activation->scene(), tower);
    EXPECT_TRUE(tower->isLoaded());
    EXPECT_EQ(hooked, (std::vector<std::string>{"Tower"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Title");
    log = TakeJournal();
    // Compares just the first two lines. The scene wakes at the start of the frame, and that
    // frame's Start and Update lines follow.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2), (Lines{"Tower:Awake", "Tower:OnEnable"}));

    // Activating twice fails, and the failure reaches the operation.
    LogCapture errors;
    auto again = SceneManager::ActivateSceneAsync(tower);
    Step();
    ASSERT_TRUE(again->isDone());
    // The asynchronous form keeps the failure in error(), whereas the direct call below answers a
    // null scene with false.
    EXPECT_NE(again->error(), nullptr);
    EXPECT_FALSE(SceneManager::ActivateScene(nullptr));
}

TEST_F(Scenes, FailuresOfAsyncOperationsAreReported) {
    LogCapture log;
    SceneManager::RegisterScene("Broken", [](Scene&) { throw std::runtime_error("table missing"); });
    auto load = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    // Unloading the persistent scene is refused, and here the refusal shows up as an error on the
    // operation.
    auto unload = SceneManager::UnloadSceneAsync(SceneManager::PersistentScene());
    bool called = false;
    load->OnCompleted([&] { called = true; });
    Step();
    ASSERT_TRUE(load->isDone());
    // Completion callbacks run for failed operations too, so a callback has to look at error()
    // before it uses the scene.
    EXPECT_TRUE(called);
    ASSERT_NE(load->error(), nullptr);
    // The stored exception keeps its own type when it is thrown again.
    EXPECT_THROW(std::rethrow_exception(load->error()), std::runtime_error);
    ASSERT_TRUE(unload->isDone());
    EXPECT_NE(unload->error(), nullptr);
}

TEST_F(Scenes, DontDestroyOnLoadSurvivesSingleLoads) {
    SceneManager::LoadScene("Title");
    Probe* keeper = Make("BgmPlayer");
    // Shows that the whole subtree moves to the persistent scene, not just the root passed to
    // DontDestroyOnLoad.
    GameObject* child = GameObject::Create("Source", keeper->transform());
    DontDestroyOnLoad(keeper->gameObject());
    Ref<Probe> handle = keeper;
    EXPECT_EQ(keeper->gameObject()->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(child->scene(), SceneManager::PersistentScene());
    TakeJournal();

    SceneManager::LoadScene("Tower");
    SceneManager::LoadScene("Hud");
    EXPECT_TRUE(handle);
    EXPECT_TRUE(handle->gameObject()->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("BgmPlayer"), handle->gameObject());
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u) << "the Hud probe and the kept one";
    Lines log = TakeJournal();
    // The kept object is not switched off and on again by the two loads; it stays enabled
    // throughout.
    EXPECT_EQ(std::count(log.begin(), log.end(), "BgmPlayer:OnDisable"), 0);
    Step();
    // Loads do not run frames, so the single Step above accounts for the one update.
    EXPECT_EQ(handle->Updates, 1);

    // Only roots can be kept.
    LogCapture warnings;
    GameObject* parent = GameObject::Create("parent");
    GameObject* inner = GameObject::Create("inner", parent->transform());
    DontDestroyOnLoad(inner);
    EXPECT_TRUE(warnings.Contains("only applies to root objects"));
    // The refused call changes nothing: inner stays under its parent in the active scene.
    EXPECT_EQ(inner->scene(), SceneManager::GetActiveScene());
}

TEST_F(Scenes, AsyncLoadCompletesOnALaterFrameBeforeThatFramesUpdates) {
    SceneManager::LoadScene("Title");
    int completions = 0;
    auto op = SceneManager::LoadSceneAsync("Tower", LoadSceneMode::Additive);
    op->OnCompleted([&] {
        ++completions;
        // The scene is already set on the operation when its callbacks run.
        ASSERT_NE(op->scene(), nullptr);
        EXPECT_EQ(op->scene()->name(), "Tower");
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Tower"), nullptr);
    TakeJournal();
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    Lines log = TakeJournal();
    // Tower wakes before the frame's Start calls. Title was loaded without a Step, so its Start is
    // still due and comes ahead of Tower's.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (Lines{"Tower:Awake", "Tower:OnEnable", "Title:Start", "Tower:Start"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "Tower:Update"), log.end()) << "updated in the frame it loaded";

    bool lateCallback = false;
    op->OnCompleted([&] { lateCallback = true; });
    EXPECT_TRUE(lateCallback) << "runs at once on a finished operation";

    auto unload = SceneManager::UnloadSceneAsync(op->scene());
    // The unload waits for the next Step, so until then the scene still counts as loaded.
    EXPECT_TRUE(op->scene()->isLoaded());
    Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(op->scene()->isLoaded());
}

TEST_F(Scenes, AsyncLoadRequestedDuringUpdateWaitsForTheNextFrame) {
    SceneManager::LoadScene("Title");
    Probe* p = Make("requester");
    std::shared_ptr<AsyncOperation> op;
    p->OnUpdateDo = [&](Probe& self) {
        op = SceneManager::LoadSceneAsync("Hud", LoadSceneMode::Additive);
        // Clears the callback so that the second Step does not ask for another load.
        self.OnUpdateDo = nullptr;
    };
    Step();
    ASSERT_TRUE(op);
    // The request came from inside this frame's Update, after the point where the frame completes
    // loads, so it has to wait for the next one.
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, BuiltHookSeesTheSceneBeforeItWakes) {
    std::vector<std::string> seen;
    auto id = SceneManager::AddSceneBuiltHook([&](Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects()) {
            seen.push_back(scene.name() + "/" + root->GetName());
            EXPECT_FALSE(root->activeInHierarchy());
            // Replaces the builder's 5. Awake later records 9, which fixes the order as builder,
            // hook, Awake.
            root->GetComponent<Probe>()->Value = 9;  // e.g. injection
        }
    });
    SceneManager::LoadScene("Title");
    EXPECT_EQ(seen, (std::vector<std::string>{"Title/TitleRoot"}));
    EXPECT_EQ(GameObject::Find("TitleRoot")->GetComponent<Probe>()->SeenInAwake, 9);
    SceneManager::RemoveSceneBuiltHook(id);
    SceneManager::LoadScene("Tower");
    // The Tower load would have added a second entry if the hook were still in place.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Scenes, FailingBuilderLeavesAnEmptyLoadedScene) {
    SceneManager::RegisterScene("Broken", [](Scene&) {
        // Leaves an object behind before the throw, so there is something for the failed load to
        // remove.
        GameObject::Create("half")->AddComponent<Probe>("half");
        throw std::runtime_error("table missing");
    });
    EXPECT_THROW(SceneManager::LoadScene("Broken"), std::runtime_error);
    Scene* active = SceneManager::GetActiveScene();
    EXPECT_EQ(active->name(), "Broken");
    EXPECT_EQ(active->rootCount(), 0);
    // The half-built object never woke, so its removal writes no OnDisable or OnDestroy line
    // either.
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(GameObject::Create("after")->scene(), active) << "new roots go to the active scene again";
}

}  // namespace
