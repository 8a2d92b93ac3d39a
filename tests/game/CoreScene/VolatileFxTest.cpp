/*
 * Checks the child walkers of TransformEnumerableUtils, then uses the forward one to check
 * VolatileFxBehaviour. That component keeps one prefab instance beneath it while it is both wanted
 * (SetConscious) and enabled, and drops it when either ends. The fixture registers a prefab
 * builder that counts its runs, so tests can tell loading from instantiating. Destroyed instances
 * remain children until the frame ends, which is why live ones are counted separately from
 * childCount.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CoreScene/TransformEnumerable.h"
#include "CoreScene/VolatileFxBehaviour.h"
#include "SceneFixture.h"

using namespace Engine;
using Core::TransformEnumerableUtils;
using Core::VolatileFxBehaviour;

namespace {

TEST(TransformEnumerableTest, ChildrenForwardsAndBackwards) {
    auto* parent = GameObject::Create("Parent");
    std::vector<Transform*> kids;
    for (const char* n : {"a", "b", "c"}) kids.push_back(GameObject::Create(n, parent->transform())->transform());

    std::vector<Transform*> forwards, backwards;
    for (Transform* t : TransformEnumerableUtils::AsEnumerable(parent->transform())) forwards.push_back(t);
    for (Transform* t : TransformEnumerableUtils::AsReverseEnumerable(parent->transform())) backwards.push_back(t);
    EXPECT_EQ(forwards, kids);
    EXPECT_EQ(backwards, (std::vector<Transform*>{kids[2], kids[1], kids[0]}));

    auto* empty = GameObject::Create("Empty");
    int visits = 0;
    for ([[maybe_unused]] Transform* t : TransformEnumerableUtils::AsEnumerable(empty->transform())) ++visits;
    for ([[maybe_unused]] Transform* t : TransformEnumerableUtils::AsReverseEnumerable(empty->transform())) ++visits;
    EXPECT_EQ(visits, 0);

    // The forward count is taken when the walk begins: children added on the way are
    // not visited.
    int seen = 0;
    for (Transform* t : TransformEnumerableUtils::AsEnumerable(parent->transform())) {
        (void)t;
        // Adds a child on the first pass only. The parent then has four children, yet the walk
        // must still stop after three.
        if (seen++ == 0) GameObject::Create("late", parent->transform());
    }
    EXPECT_EQ(seen, 3);

    // Stepping by hand, MoveNext has to come before Current. The reverse walk starts at the last
    // child, which is the late one, so it did join the parent although the forward walk left it
    // out.
    auto e = TransformEnumerableUtils::AsReverseEnumerable(*parent->transform()).GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current()->gameObject()->GetName(), "late");
}

class VolatileFxTest : public CoreSceneTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // A fresh counter for each set-up, shared with the builder by copy, so the builder can
        // still count safely whenever it runs.
        loads = std::make_shared<int>(0);
        auto counter = loads;
        Addressables::RegisterBuilder<Prefab>("Fx_Smoke", [counter] {
            ++*counter;
            return std::make_shared<Prefab>("Fx_Smoke", [](GameObject& root) {
                // An offset that the component must keep when it parents the instance; a later
                // test reads this y of 2 back.
                root.transform()->SetLocalPosition({0, 2, 0});
            });
        });
        host = GameObject::Create("Entrance");
        // Kept inactive while the component is added, so it has its address before it is first
        // enabled.
        host->SetActive(false);
        fx = host->AddComponent<VolatileFxBehaviour>();
        fx->SetAddress("Fx_Smoke");
        host->SetActive(true);
    }
    // Live instances under the component (destroyed ones leave at the frame's end).
    int LiveInstances() const {
        // Counts real children instead of asking Instance(), so an instance that the component had
        // lost track of would still show up.
        int n = 0;
        for (Transform* t : TransformEnumerableUtils::AsEnumerable(fx->transform())) {
            if (!t->gameObject()->IsDestroyRequested()) ++n;
        }
        return n;
    }
    // How often the prefab builder has run since the last SetUp.
    std::shared_ptr<int> loads;
    GameObject* host = nullptr;
    VolatileFxBehaviour* fx = nullptr;
};

TEST_F(VolatileFxTest, WantedOnADisabledComponentLoadsButMakesNothing) {
    fx->SetEnabled(false);
    fx->SetConscious();
    // Being wanted is enough to start the load, even while disabled. That is why enabling below
    // gives an instance at once, with no frame in between.
    EXPECT_TRUE(fx->AssetHandle().IsLoadRequested());
    EXPECT_EQ(fx->Instance(), nullptr);
    EXPECT_EQ(LiveInstances(), 0);

    fx->SetEnabled(true);
    GameObject* first = fx->Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), fx->transform());
    EXPECT_FLOAT_EQ(first->transform()->localPosition().y, 2);  // local placement kept

    fx->SetEnabled(false);
    EXPECT_EQ(fx->Instance(), nullptr);
    EXPECT_TRUE(first->IsDestroyRequested());
    fx->SetEnabled(true);
    ASSERT_NE(fx->Instance(), nullptr);
    // Disabling gives the instance up for good: enabling again makes a new object. The old one is
    // still in the scene until the frame ends, so the two pointers cannot be equal by chance.
    EXPECT_NE(fx->Instance(), first);
    EXPECT_EQ(LiveInstances(), 1);
    // Two instances were made from a single load.
    EXPECT_EQ(*loads, 1);
}

// Every sequence of the two switches (and the object's own activation, which enables
// and disables the component as well): an instance exists exactly while wanted and
// enabled, there is never more than one, and the template is loaded once.
TEST_F(VolatileFxTest, InstanceExistsExactlyWhileWantedAndEnabled) {
    enum Op { Want, Unwant, Enable, Disable, Hide, Show, EndFrame };
    const Op ops[] = {Want, Unwant, Enable, Disable, Hide, Show, EndFrame};
    // All sequences of length 4 over the operations.
    for (int code = 0; code < 7 * 7 * 7 * 7; ++code) {
        // Builds a new host and counter, so no sequence inherits the state left by the one before.
        SetUp();
        int c = code;
        std::string trace;
        for (int step = 0; step < 4; ++step) {
            const Op op = ops[c % 7];
            c /= 7;
            // Collects the operation numbers, such as 2100 for code 9, so a failed assert names
            // the sequence that led to it.
            trace += std::to_string(op);
            switch (op) {
                case Want: fx->SetConscious(); break;
                case Unwant: fx->SetUnconscious(); break;
                case Enable: fx->SetEnabled(true); break;
                case Disable: fx->SetEnabled(false); break;
                case Hide: host->SetActive(false); break;
                case Show: host->SetActive(true); break;
                case EndFrame: Frame(); break;
            }
            // The expected result comes from the component's current switches, not from the
            // operation, so it also holds for repeated operations and for Hide, which turns
            // isActiveAndEnabled off without touching the component's own switch.
            const bool wanted = fx->IsConscious();
            const bool enabled = fx->isActiveAndEnabled();
            ASSERT_EQ(fx->Instance() != nullptr, wanted && enabled) << trace;
            // Checked after every step, without waiting for a frame, so a replaced instance must
            // already be marked for destruction by now.
            ASSERT_EQ(LiveInstances(), wanted && enabled ? 1 : 0) << trace;
            ASSERT_LE(*loads, 1) << trace;
        }
    }
}

TEST_F(VolatileFxTest, ScopeShowsForItsLifeAndDisposingTwiceDestroysOnce) {
    GameObject* inst = nullptr;
    {
        // Opening the scope makes the effect wanted, and as the component is enabled the instance
        // is there immediately.
        auto scope = fx->ConsciousScope();
        inst = fx->Instance();
        ASSERT_NE(inst, nullptr);
        scope.Dispose();
        EXPECT_TRUE(inst->IsDestroyRequested());
        fx->SetConscious();  // wanted again by someone else
        // A scope gives up its claim once. If it did so again here, it would switch off an effect
        // that someone else now wants.
        scope.Dispose();     // a second dispose changes nothing
        EXPECT_TRUE(fx->IsConscious());
        EXPECT_NE(fx->Instance(), nullptr);
    }
    // Clears that other request, so the next block starts unwanted and its scope alone decides.
    fx->SetUnconscious();
    {
        auto scope = fx->ConsciousScope();
        EXPECT_NE(fx->Instance(), nullptr);
    }
    // Here nobody called Dispose: leaving the block ended the scope and the effect with it.
    EXPECT_FALSE(fx->IsConscious());
    EXPECT_EQ(LiveInstances(), 0);
    // The instances are already marked for destruction, but they leave the child list only once
    // this frame has run.
    Frame();
    EXPECT_EQ(fx->transform()->childCount(), 0);
    EXPECT_EQ(*loads, 1);
}

}  // namespace
