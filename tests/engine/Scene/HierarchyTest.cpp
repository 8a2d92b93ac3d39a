// Hierarchy: sibling order, finding by name, component lookups, templates.
#include <stdexcept>

#include "SceneTestSupport.h"
#include "engine/Core/Log.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"

using namespace Engine;
using namespace SceneTests;

namespace {

// Checks the object tree on small scenes built afresh in each test: sibling order, parenting,
// lookup by path, component search and Prefab instances. Names joins the children's names in
// order, so with one-letter names a whole sibling order compares as one string. Probe components
// write their callbacks to a journal, which TakeJournal hands over and empties; the template tests
// use it to show exactly when an instance wakes. Two things decide most lookups here: whether an
// object is active together with its ancestors, and the depth-first order of siblings.
std::string Names(Transform* parent) {
    std::string out;
    for (int i = 0; i < parent->childCount(); ++i) out += parent->GetChild(i)->gameObject()->GetName();
    return out;
}

// One move among the children A, B, C, D: which child moves, where to, and the order of names
// afterwards.
struct SiblingCase {
    const char* move;
    int index;  // -100: SetAsFirstSibling, 100: SetAsLastSibling
    const char* expected;
};

// Each table row runs as a test of its own with a new fixture, so no row sees objects of another.
class SiblingOrder : public SceneFixture, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingOrder, MovesWithinParentAndAmongRoots) {
    const SiblingCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    for (const char* n : {"A", "B", "C", "D"}) GameObject::Create(n, parent->transform());
    Transform* moved = parent->transform()->Find(c.move);
    if (c.index == -100) {
        moved->SetAsFirstSibling();
    } else if (c.index == 100) {
        moved->SetAsLastSibling();
    } else {
        moved->SetSiblingIndex(c.index);
    }
    EXPECT_EQ(Names(parent->transform()), c.expected);
    // Names are one letter long, so the letter's place in the expected string is the sibling
    // index; A in "BCDA" gives 3.
    EXPECT_EQ(moved->GetSiblingIndex(), static_cast<int>(std::string(c.expected).find(c.move)));
}

// The index is the final position, counted after the child is taken out: B to 2 leaves A, C, D and
// then gives ACBD. Values out of range are clamped, so 99 means last and -5 means first. B to 1 is
// a move to its own place and changes nothing.
INSTANTIATE_TEST_SUITE_P(Scene, SiblingOrder,
                         ::testing::Values(SiblingCase{"D", 0, "DABC"}, SiblingCase{"A", 3, "BCDA"},
                                           SiblingCase{"B", 2, "ACBD"}, SiblingCase{"C", 1, "ACBD"},
                                           SiblingCase{"B", 99, "ACDB"}, SiblingCase{"C", -5, "CABD"},
                                           SiblingCase{"B", 1, "ABCD"}, SiblingCase{"C", -100, "CABD"},
                                           SiblingCase{"A", 100, "BCDA"}));

class Hierarchy : public SceneFixture {};

TEST_F(Hierarchy, ChildrenInCreationOrderAndReparentAppends) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject::Create("x", a->transform());
    GameObject* y = GameObject::Create("y", a->transform());
    GameObject::Create("z", a->transform());
    EXPECT_EQ(Names(a->transform()), "xyz");
    y->transform()->SetParent(b->transform());
    EXPECT_EQ(Names(a->transform()), "xz");
    EXPECT_EQ(y->transform()->parent(), b->transform());
    EXPECT_EQ(y->transform()->root(), b->transform());
    y->transform()->SetParent(a->transform());
    EXPECT_EQ(Names(a->transform()), "xzy") << "a re-parented child becomes the last one";
    // a has three children again, so 2 is the last valid index and 3 must throw.
    EXPECT_THROW(a->transform()->GetChild(3), std::out_of_range);
    // Roots keep their order in the scene and can be reordered too.
    a->transform()->SetAsLastSibling();
    // a was created before b, so b can come first here only because a was moved behind it.
    std::vector<GameObject*> roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], b);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

TEST_F(Hierarchy, ParentingUnderItselfOrADescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    EXPECT_THROW(a->transform()->SetParent(b->transform()), std::invalid_argument);
    EXPECT_THROW(a->transform()->SetParent(a->transform()), std::invalid_argument);
    // The refused calls must leave the tree as it was, with b still under a and no cycle.
    EXPECT_EQ(b->transform()->parent(), a->transform());
    EXPECT_TRUE(b->transform()->IsChildOf(a->transform()));
    EXPECT_FALSE(a->transform()->IsChildOf(b->transform()));
}

TEST_F(Hierarchy, FindByPathIncludesInactiveGlobalFindOnlyActive) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    GameObject* button = GameObject::Create("Button", panel->transform());
    GameObject::Create("Button", canvas->transform());  // same name elsewhere
    // Turns off the first Button as well, through its parent, while the second Button directly
    // under Canvas stays active.
    panel->SetActive(false);

    EXPECT_EQ(canvas->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(canvas->transform()->Find("Panel"), panel->transform());
    EXPECT_EQ(canvas->transform()->Find("Panel/Missing"), nullptr);
    // A name without a slash matches direct children only. The Button inside Panel is not
    // considered, although Panel comes first.
    EXPECT_EQ(canvas->transform()->Find("Button"), canvas->transform()->GetChild(1));
    EXPECT_EQ(canvas->transform()->Find(""), nullptr);

    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), nullptr) << "inactive";
    // The global search passes over the Button under the inactive Panel and reaches the second
    // one.
    EXPECT_EQ(GameObject::Find("Button"), canvas->transform()->GetChild(1)->gameObject());
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    panel->SetActive(true);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    // A leading slash is accepted and the path starts at a root object.
    EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
    EXPECT_EQ(GameObject::Find("Button"), button) << "depth first in sibling order";
    EXPECT_EQ(GameObject::Find("Nothing"), nullptr);
}

// Not derived from Component, so finding it proves that lookups work on the object's real type and
// not only on component classes.
struct IExit {
    virtual ~IExit() = default;
    virtual int Code() const = 0;
};
class Exit : public Component, public IExit {
public:
    explicit Exit(int code) : _code(code) {}
    int Code() const override { return _code; }

private:
    int _code;
};
class Marker : public Component {};

// The tree is top (Exit 1) with the children middle (Exit 2) and side (Marker); leaf is under
// middle, and deep (Marker) is under side.
TEST_F(Hierarchy, LookupsInAncestorsAndChildrenWithAndWithoutInactive) {
    GameObject* top = GameObject::Create("top");
    top->AddComponent<Exit>(1);
    GameObject* middle = GameObject::Create("middle", top->transform());
    middle->AddComponent<Exit>(2);
    GameObject* leaf = GameObject::Create("leaf", middle->transform());
    GameObject* side = GameObject::Create("side", top->transform());
    side->AddComponent<Marker>();
    GameObject* deep = GameObject::Create("deep", side->transform());
    deep->AddComponent<Marker>();

    // Through an interface, nearest first.
    ASSERT_NE(leaf->GetComponentInParent<IExit>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<IExit>()->Code(), 2);
    EXPECT_EQ(leaf->GetComponent<IExit>(), nullptr);
    // GetComponentsInChildren goes down the whole subtree: deep is a grandchild of top and is
    // counted too.
    EXPECT_EQ(top->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(top->GetComponentInChildren<Marker>(), side->GetComponent<Marker>());

    // From here the search for active objects sees only Exit 1 on top; passing true brings back
    // Exit 2.
    middle->SetActive(false);
    EXPECT_EQ(leaf->GetComponentInParent<IExit>()->Code(), 1) << "skips the inactive middle";
    EXPECT_EQ(leaf->GetComponentInParent<IExit>(true)->Code(), 2);
    EXPECT_EQ(top->GetComponentsInChildren<IExit>().size(), 1u);
    EXPECT_EQ(top->GetComponentsInChildren<IExit>(true).size(), 2u);

    // deep becomes inactive along with side, so no active Marker is left anywhere.
    side->SetActive(false);
    EXPECT_EQ(top->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(top->GetComponentInChildren<Marker>(true), side->GetComponent<Marker>());
    std::vector<Marker*> all = top->GetComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], deep->GetComponent<Marker>()) << "depth first";
    EXPECT_EQ(side->GetComponentInChildren<Marker>(), nullptr) << "an inactive start object finds nothing";

    // Transform is the first component; several of one type in added order.
    EXPECT_EQ(top->GetComponent<Transform>(), top->transform());
    top->AddComponent<Exit>(3);
    std::vector<IExit*> exits = top->GetComponents<IExit>();
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(exits[0]->Code(), 1);
    EXPECT_EQ(exits[1]->Code(), 3);

    // Components in every loaded scene, inactive ones when asked.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 0u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    // top holds the only active exits, 1 and 3, and the one added first is returned.
    EXPECT_EQ(FindObjectOfType<IExit>()->Code(), 1);
}

TEST_F(Hierarchy, RefToInterfaceAndCasts) {
    GameObject* o = GameObject::Create("o");
    // The handle holds an interface pointer that is no Component, yet it must still notice the
    // destruction below.
    Ref<IExit> exit = static_cast<IExit*>(o->AddComponent<Exit>(7));
    Ref<Component> asComponent = o->GetComponent<Exit>();
    EXPECT_EQ(exit->Code(), 7);
    EXPECT_TRUE(DynamicRefCast<Exit>(asComponent));
    EXPECT_FALSE(DynamicRefCast<Marker>(asComponent));
    DestroyImmediate(o);
    // Both handles turn false at once, whichever base type they were made from.
    EXPECT_FALSE(exit);
    EXPECT_FALSE(asComponent);
    EXPECT_TRUE(exit == nullptr);
}

TEST_F(Hierarchy, TransformCannotBeDestroyed) {
    LogCapture log;
    GameObject* o = GameObject::Create("o");
    DestroyImmediate(o->transform());
    Destroy(o->transform());
    // A frame has to pass, since Destroy acts only at the end of one; a request wrongly accepted
    // would show here.
    Step();
    EXPECT_FALSE(o->IsDestroyed());
    EXPECT_TRUE(log.Contains("Transform cannot be destroyed"));
}

// --- templates ---------------------------------------------------------------

TEST_F(Hierarchy, InstanceKeepsTemplateNameAndFieldsAreSetBeforeAwake) {
    // Starts at -1 so that a hook that never ran differs from one that saw an inactive root (0).
    int hookSawActive = -1;
    Prefab popup("ConfirmPopup", [](GameObject& root) {
        root.SetName("renamed by builder");
        Probe* p = root.AddComponent<Probe>("root");
        p->Value = 42;
        GameObject* body = GameObject::Create("Body", root.transform());
        body->AddComponent<Probe>("body")->Value = 7;
    });
    // The hook runs after the builder and before Awake, so Awake sees 42 + 1 = 43 in the root,
    // while Body keeps its 7.
    GameObject* a = Instantiate(popup, nullptr, [&](GameObject& root) {
        hookSawActive = root.activeInHierarchy();
        root.GetComponent<Probe>()->Value += 1;  // e.g. injection
    });
    GameObject* b = Instantiate(popup);
    EXPECT_EQ(a->GetName(), "ConfirmPopup");
    EXPECT_EQ(b->GetName(), "ConfirmPopup") << "no suffix on further instances";
    EXPECT_EQ(hookSawActive, 0) << "the hook runs before anything wakes";
    EXPECT_EQ(a->GetComponent<Probe>()->SeenInAwake, 43);
    EXPECT_EQ(a->transform()->Find("Body")->GetComponent<Probe>()->SeenInAwake, 7);
    EXPECT_TRUE(a->activeInHierarchy());
    std::vector<std::string> log = TakeJournal();
    // Only the first four lines belong to a; those of b follow them in the journal.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"root:Awake", "root:OnEnable", "body:Awake", "body:OnEnable"}));
}

TEST_F(Hierarchy, InstanceUnderInactiveStageWakesWhenMovedUnderActiveNode) {
    GameObject* stage = GameObject::CreateUI("Stage");
    stage->SetActive(false);
    GameObject* container = GameObject::CreateUI("Container");
    Prefab cell = Prefab::UI("Cell", [](GameObject& root) {
        root.AddComponent<Probe>("cell");
        root.rectTransform()->SetAnchoredPosition({12, 34});
    });
    // The typed form returns the Probe of the new instance instead of its GameObject. Nothing is
    // journalled, because the stage is inactive.
    Probe* probe = Instantiate<Probe>(cell, stage->transform());
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_NE(probe->gameObject()->rectTransform(), nullptr);
    // Passing false keeps the local values, so the anchored position (12, 34) set by the builder
    // survives the move. The move itself wakes the instance.
    probe->transform()->SetParent(container->transform(), false);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"cell:Awake", "cell:OnEnable"}));
    EXPECT_EQ(probe->gameObject()->rectTransform()->anchoredPosition(), Vector2(12, 34)) << "local placement kept";
}

TEST_F(Hierarchy, TemplateRootSetInactiveByBuilderStaysAsleep) {
    Prefab hidden("Hidden", [](GameObject& root) {
        root.AddComponent<Probe>("h");
        root.SetActive(false);
    });
    // Instances normally come out active; the builder's own SetActive(false) has to outlast that
    // step.
    GameObject* o = Instantiate(hidden);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(TakeJournal().empty());
    o->SetActive(true);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"h:Awake", "h:OnEnable"}));
}

TEST_F(Hierarchy, FailingBuilderLeavesNothingBehind) {
    GameObject* parent = GameObject::Create("parent");
    Prefab broken("Broken", [](GameObject& root) {
        root.AddComponent<Probe>("b");
        throw std::runtime_error("missing sprite");
    });
    // The builder's exception reaches the caller unchanged, and the half-built root must be gone
    // from parent by then.
    EXPECT_THROW(Instantiate(broken, parent->transform()), std::runtime_error);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_TRUE(TakeJournal().empty()) << "nothing woke, so nothing is destroyed with callbacks";
}

}  // namespace
