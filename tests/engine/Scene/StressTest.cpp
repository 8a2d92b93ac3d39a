// Many frames of components that create, destroy, move, toggle and enable objects from
// inside their own callbacks. Under the sanitizers this catches use of freed memory; the
// checks catch a lifecycle that loses track (OnEnable without OnDisable, Awake twice,
// Update before Start, callbacks after OnDestroy).
#include <map>
#include <random>

#include "SceneTestSupport.h"
#include "engine/Core/Log.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"
#include "engine/Core/Runtime.h"
#include "support/TestRuntime.h"

using namespace Engine;
using namespace SceneTests;

namespace {

// Lets components change the object tree at random from inside their own callbacks while counters
// record what happened to each one. Callbacks reach their component's counters through Note, which
// also notices calls made after OnDestroy, and some go on to Act, which picks objects from a fresh
// AllObjects list and changes them. The test steps frames, compares the counters with the live
// components after each frame, and checks the totals at the end of a seed. The counters sit in a
// static map keyed by Id, so they outlive the components.
struct Stats {
    int awake = 0, enables = 0, disables = 0, starts = 0, destroys = 0;
    bool updatedBeforeStart = false, calledAfterDestroy = false;
};

// One generator feeds all the random choices, so adding, removing or reordering a Roll call
// changes the rest of the run for a given seed.
std::mt19937& Rng() {
    static std::mt19937 rng;
    return rng;
}
// Gives 0 to n - 1, so Roll(3) == 0 is true about one time in three. n must be at least 1.
int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng()); }

std::map<int, Stats>& AllStats() {
    static std::map<int, Stats> stats;
    return stats;
}

// Lists parents before their children, inactive objects included. The pointers are a snapshot and
// may dangle as soon as something is destroyed.
std::vector<GameObject*> AllObjects() {
    std::vector<GameObject*> out;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        out.push_back(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (Scene* s : SceneManager::GetLoadedScenes(true)) {
        for (GameObject* root : s->GetRootGameObjects()) walk(root->transform());
    }
    return out;
}

class Chaos : public Component {
public:
    Chaos() : Id(NextId()++) {}
    int Id;
    // Follows the last OnEnable or OnDisable, so the test can compare it with what the engine
    // reports.
    bool On = false;
    // Ids keep counting up across seeds and are not reused, so two components cannot share
    // counters.
    static int& NextId() {
        static int id = 0;
        return id;
    }

protected:
    void Awake() override { Note().awake++; }
    void OnEnable() override {
        Note().enables++;
        On = true;
    }
    void OnDisable() override {
        Note().disables++;
        On = false;
    }
    void Start() override { Note().starts++; }
    void Update() override {
        if (Note().starts == 0) Note().updatedBeforeStart = true;
        // Act stays the last step of the callback because it may destroy this very component; no
        // member may be touched after it.
        if (Roll(3) == 0) Act();
    }
    void LateUpdate() override {
        if (Note().starts == 0) Note().updatedBeforeStart = true;
        if (Roll(6) == 0) Act();
    }
    void OnDestroy() override {
        // Note tests destroys before this raises it, so the first OnDestroy passes and a second
        // one would be flagged.
        Note().destroys++;
        if (Roll(4) == 0) Act();
    }

private:
    Stats& Note() {
        Stats& s = AllStats()[Id];
        if (s.destroys > 0) s.calledAfterDestroy = true;
        return s;
    }
    static void Act() {
        std::vector<GameObject*> all = AllObjects();
        // Roll(0) would ask for an empty range.
        if (all.empty()) return;
        GameObject* a = all[static_cast<std::size_t>(Roll(static_cast<int>(all.size())))];
        GameObject* b = all[static_cast<std::size_t>(Roll(static_cast<int>(all.size())))];
        switch (Roll(9)) {
            case 0:
                // Limits growth. A prefab adds two objects, so the count can end slightly above
                // the limit, for example 249 to 251.
                if (all.size() < 250) {
                    GameObject* o = GameObject::Create("c", a->transform());
                    // Set before the component is added, so about one in three of them starts on
                    // an inactive object and stays asleep.
                    o->SetActive(Roll(3) != 0);
                    o->AddComponent<Chaos>();
                }
                break;
            case 1: Destroy(a); break;
            case 2: DestroyImmediate(a); break;
            case 3: a->SetActive(!a->activeSelf()); break;
            case 4:
                // b may not move below one of its own descendants, which would close a loop in the
                // tree.
                if (!a->transform()->IsChildOf(b->transform())) b->transform()->SetParent(a->transform(), Roll(2) == 0);
                break;
            case 5:
                if (auto* c = a->GetComponent<Chaos>()) c->SetEnabled(!c->enabled());
                break;
            case 6:
                if (all.size() < 250) {
                    static const Prefab prefab("Pair", [](GameObject& root) {
                        root.AddComponent<Chaos>();
                        GameObject::Create("inner", root.transform())->AddComponent<Chaos>();
                    });
                    Instantiate(prefab, Roll(2) ? a->transform() : nullptr);
                }
                break;
            case 7:
                if (auto* c = a->GetComponent<Chaos>()) Roll(2) ? Destroy(c) : DestroyImmediate(c);
                break;
            case 8: a->transform()->SetSiblingIndex(Roll(4)); break;
        }
    }
};

class Stress : public SceneFixture {};

TEST_F(Stress, LifecycleStaysConsistentUnderChangesFromCallbacks) {
    for (unsigned seed : {1u, 2u, 3u}) {
        ZelTest::RestartTestRuntime();  // each seed in a world of its own
        LogCapture log;  // refused moves of objects being destroyed are logged
        AllStats().clear();
        Rng().seed(seed);
        for (int i = 0; i < 20; ++i) GameObject::Create("root")->AddComponent<Chaos>();
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            // The count is taken once and n then climbs to 40: with 33 objects left, 7 are added.
            // Chaos does not act while waking, so refilling destroys nothing.
            for (std::size_t n = AllObjects().size(); n < 40; ++n) GameObject::Create("refill")->AddComponent<Chaos>();
            for (GameObject* o : AllObjects()) {
                for (Chaos* c : o->GetComponents<Chaos>()) {
                    ASSERT_EQ(c->On, c->isActiveAndEnabled()) << "seed " << seed << " frame " << frame;
                    const Stats& s = AllStats()[c->Id];
                    // A component on an object that has not been active yet may rightly have no
                    // Awake, so this is checked for active ones only.
                    if (o->activeInHierarchy()) {
                        ASSERT_EQ(s.awake, 1) << "active but asleep";
                    }
                    ASSERT_EQ(s.enables - s.disables, c->On ? 1 : 0);
                }
            }
        }
        int destroyed = 0;
        for (const auto& [id, s] : AllStats()) destroyed += s.destroys;
        // These two checks make sure the run was busy enough for the checks below to mean
        // something.
        EXPECT_GT(AllStats().size(), 300u) << "the run made many components";
        EXPECT_GT(destroyed, 100) << "and destroyed many";
        for (const auto& [id, s] : AllStats()) {
            // At most once rather than exactly once: a component may end without having been
            // active, started or destroyed.
            ASSERT_LE(s.awake, 1) << id;
            ASSERT_LE(s.starts, 1) << id;
            ASSERT_LE(s.destroys, 1) << id;
            ASSERT_FALSE(s.updatedBeforeStart) << id;
            ASSERT_FALSE(s.calledAfterDestroy) << id;
            if (s.destroys) {
                ASSERT_EQ(s.enables, s.disables) << "destroyed while enabled without OnDisable, " << id;
            }
        }
    }
}

}  // namespace
