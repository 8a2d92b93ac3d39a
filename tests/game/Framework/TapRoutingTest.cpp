// Tap routing: real mouse taps through the touch layers to the AUI canvas's click
// handlers or the nearest world collider's tap handler, under the tap-gesture mask.
#include <string>
#include <vector>

#include "CoreScene/CameraRegistry.h"
#include "CoreScene/LayerIndex.h"
#include "FrameworkFixture.h"
#include "Framework/GlobalTapGestureLock.h"
#include "FrameworkScene/GlobalTapGestureManager.h"
#include "FrameworkScene/GlobalTapGestureMask.h"
#include "FrameworkScene/InputUtils.h"
#include "FrameworkScene/TapHandler.h"
#include "GameUIBase/UiKit.h"
#include "engine/Input/Collider2D.h"
#include "engine/Input/Gesture.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Graphic.h"

namespace FrameworkTest {
namespace {

using Core::LayerIndex;
using Core::LayerMask;
using Engine::GameObject;
using Engine::Vector2;

// Screen 1080 x 1920, world camera of half height 16 at the origin: 60 pixels per
// world unit, the screen centre at world (0, 0).
Vector2 ScreenOf(float worldX, float worldY) { return {540 + worldX * 60, 960 + worldY * 60}; }

// Counts the clicks it receives, in a shared log.
class ClickRecorder final : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // Tells several recorders apart when they write to the same log, including two on one object.
    std::string Name;
    // Not owned; Recorder points it at the fixture's Clicks, and it must be set before the first
    // click arrives.
    std::vector<std::string>* Log = nullptr;
    void OnPointerClick(Engine::PointerEventData& e) override {
        Log->push_back(Name);
        // The object that was hit can be a descendant of the one holding this component, so it is
        // kept separately from the name.
        LastHit = e.pointerCurrentRaycast.gameObject;
    }
    GameObject* LastHit = nullptr;
};

// Builds a small world around the tap router: a world camera, an AUI canvas and a router object
// with a fullscreen touch layer and a tap gesture. Tests place boxes and graphics, send taps at
// screen points, and read the outcome from Tapped for world handlers, Clicks for UI handlers and
// Errors for logged errors. These lists only grow, so a test that taps in several steps clears
// them in between.
class TapRoutingTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        auto* cameraObject = GameObject::Create("WorldCamera");
        Camera = cameraObject->AddComponent<Engine::Camera>();
        Camera->SetOrthographicSize(16);
        // The registry holds the camera process-wide under its type, so TearDown takes it out
        // again.
        Core::CameraRegistry::RegisterCamera(Core::CameraType::World, Camera);

        // The AUI canvas: asked by the router, not by the event system.
        Aui = GameObject::CreateUI("AUICanvas");
        Core::LayerIndexUtils::SetLayer(*Aui, LayerIndex::AUI);
        Aui->AddComponent<Engine::Canvas>()->SetSortingOrder(10);
        Aui->AddComponent<Engine::CanvasScaler>();
        auto* raycaster = Aui->AddComponent<Engine::GraphicRaycaster>();
        // With this left on, the event system would raycast the canvas as well, and the tests
        // could not tell its clicks from the router's.
        raycaster->SetUsedByEventSystem(false);

        auto* routerObject = GameObject::Create("GlobalTapGesture");
        // The router is wired while inactive, so that its gesture, raycaster and system are in
        // place before it is enabled.
        routerObject->SetActive(false);
        routerObject->AddComponent<Engine::FullscreenLayer>();
        auto* gesture = routerObject->AddComponent<Engine::TapGesture>();
        Router = routerObject->AddComponent<Framework::GlobalTapGestureManager>();
        Router->_tapGesture = gesture;
        Router->_canvasRaycaster = raycaster;
        Router->_system = System;
        routerObject->SetActive(true);

        // The listener writes into this fixture, so its id is kept and TearDown removes it before
        // Errors goes away.
        _listener = Engine::Log::AddListener([this](const Engine::LogLine& line) {
            if (line.Level == Engine::LogLevel::Error) Errors.push_back(line.Text);
        });
    }
    void TearDown() override {
        Engine::Log::RemoveListener(_listener);
        Core::CameraRegistry::UnregisterCamera(Core::CameraType::World, Camera);
        FrameworkFixture::TearDown();
    }

    // A world box of the given size at (x, y, z) on a layer, with a tap handler that
    // writes its name into Tapped unless withHandler is false.
    GameObject* WorldBox(const std::string& name, float x, float y, float z, LayerIndex layer, bool withHandler = true,
                         Vector2 size = {2, 2}) {
        auto* go = GameObject::Create(name);
        Core::LayerIndexUtils::SetLayer(*go, layer);
        go->transform()->SetPosition({x, y, z});
        go->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
        if (withHandler) {
            // The name is captured by value because the handler runs later, when the reference
            // passed to WorldBox may no longer be valid.
            go->AddComponent<Framework::TapHandler>()->OnTap.AddListener([this, name](GameObject* tapped) {
                Tapped.push_back(name);
                // The handler must receive the object that was tapped, not merely be called.
                EXPECT_EQ(tapped->GetName(), name);
            });
        }
        return go;
    }
    // An AUI graphic centred at a screen point.
    GameObject* AuiBox(const std::string& name, Engine::Transform* parent, Vector2 screen, Vector2 size = {200, 200}) {
        // Anchoring at the parent's lower left corner lets a screen point serve as the position.
        // With another parent the point would count from that parent's corner instead.
        auto* go = GameUIBase::UiKit::Box(name, parent ? parent : Aui->transform(), {0, 0}, screen, size);
        Core::LayerIndexUtils::SetLayer(*go, LayerIndex::AUI);
        GameUIBase::UiKit::Panel(go, Engine::Color::white());
        return go;
    }
    ClickRecorder* Recorder(GameObject* go, const std::string& name) {
        // Calling this twice on one object adds two recorders, and their order of addition is the
        // order in which clicks are expected.
        auto* r = go->AddComponent<ClickRecorder>();
        r->Name = name;
        r->Log = &Clicks;
        return r;
    }
    Framework::GlobalTapGestureMask& Mask() { return *System->GlobalTapGestureMask; }

    Engine::Camera* Camera = nullptr;
    GameObject* Aui = nullptr;
    Framework::GlobalTapGestureManager* Router = nullptr;
    std::vector<std::string> Tapped;
    std::vector<std::string> Clicks;
    std::vector<std::string> Errors;

private:
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(TapRoutingTest, TheNearestOverlappingColliderTakesTheTap) {
    // Boxes are 2 units wide, so Back covers x from -1 to 1, Front from -0.5 to 1.5 and Middle
    // from -1.5 to 0.5. At x 0 the three overlap and Front wins with z -1; at x -1.2 Middle takes
    // the tap.
    WorldBox("Back", 0, 0, 5, LayerIndex::CatActor);
    WorldBox("Front", 0.5f, 0, -1, LayerIndex::WorldTouchable);
    WorldBox("Middle", -0.5f, 0, 2, LayerIndex::ChoreItem);
    Tap(ScreenOf(0, 0));
    EXPECT_EQ(Tapped, std::vector<std::string>{"Front"}) << "smallest z first; only one collider is ever tapped";
    Tapped.clear();
    Tap(ScreenOf(-1.2f, 0));  // outside Front, inside Middle and Back
    EXPECT_EQ(Tapped, std::vector<std::string>{"Middle"});
    Tapped.clear();
    // Both boxes share position and depth, and they sit at y -4, clear of the first three, which
    // end at y -1. The creation order is therefore the one thing that separates them.
    WorldBox("OlderTie", 0, -4, 5, LayerIndex::CatActor);
    WorldBox("NewerTie", 0, -4, 5, LayerIndex::CatActor);
    Tap(ScreenOf(0, -4));
    EXPECT_EQ(Tapped, std::vector<std::string>{"NewerTie"}) << "equal depth: the most recently enabled";
    Tapped.clear();
    Tap(ScreenOf(0, 10));
    EXPECT_TRUE(Tapped.empty()) << "empty world space";
}

TEST_F(TapRoutingTest, TheMaskDecidesWhichLayersTakePart) {
    // The boxes lie on top of each other, with Background (z -5) and Plain (z -4) nearest. A mask
    // that let them through by mistake would show at once, because they would win over Cat at z 0
    // and Chore at z 1.
    WorldBox("Cat", 0, 0, 0, LayerIndex::CatActor);
    WorldBox("Chore", 0, 0, 1, LayerIndex::ChoreItem);
    WorldBox("Background", 0, 0, -5, LayerIndex::Background);
    WorldBox("Plain", 0, 0, -4, LayerIndex::Default);
    struct Case {
        const char* Name;
        LayerMask Mask;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases{
        {"default mask: layers outside 3872 are skipped", LayerMask::AllInteractable, {"Cat"}},
        {"chore game", LayerMask::ChoreItem, {"Chore"}},
        {"long take: AUI only, world never tested", LayerMask::AUI, {}},
        {"UI bit alone is no world layer", LayerMask::UI, {}},
        {"sequences: nothing", LayerMask::None, {}},
        {"background by an explicit mask", LayerMask::Background, {"Background"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tapped.clear();
        // Set replaces the previous value, so the cases do not build on one another. ScreenOf(0,
        // 0) is the same tap in each case, and the mask alone changes the result.
        Mask().Set(c.Mask);
        Tap(ScreenOf(0, 0));
        EXPECT_EQ(Tapped, c.Expected);
    }
    // Restore undoes the sets made by the loop and returns the mask to its default.
    Mask().Restore();
    EXPECT_EQ(Mask().Value(), 3872);
}

TEST_F(TapRoutingTest, ANarrowingScopeGivesTheMaskBackOnEveryPath) {
    WorldBox("Cat", 0, 0, 0, LayerIndex::CatActor);
    {
        // The returned scope object holds the narrowing, so it has to be kept in a variable; it
        // ends with the enclosing block.
        auto longTake = Mask().Narrow(LayerMask::AUI);
        {
            auto sequence = Mask().Narrow(LayerMask::None);
            EXPECT_EQ(Mask().Value(), 0);
        }
        // 1024 is the AUI bit on its own. The value went from 3872 to 1024, to 0 inside the inner
        // block, and now back to 1024.
        EXPECT_EQ(Mask().Value(), 1024) << "the outer narrowing is in force again";
        Tap(ScreenOf(0, 0));
        EXPECT_TRUE(Tapped.empty());
    }
    EXPECT_EQ(Mask().Value(), 3872);
    // Released out of order: the older scope going changes nothing, the newer going
    // falls back to the base.
    auto a = std::make_unique<Framework::GlobalTapGestureMask::Scope>(Mask().Narrow(LayerMask::ChoreItem));
    // Holding the scopes through pointers lets the test end them in an order that nested blocks
    // cannot produce.
    auto b = std::make_unique<Framework::GlobalTapGestureMask::Scope>(Mask().Narrow(LayerMask::None));
    // The older narrowing to ChoreItem ends first, and the newer one to None still applies, so the
    // value stays 0 and does not jump back to the base.
    a.reset();
    EXPECT_EQ(Mask().Value(), 0);
    b.reset();
    EXPECT_EQ(Mask().Value(), 3872);
    try {
        // The exception leaves the block while the scope is held, so stack unwinding has to
        // release it.
        auto held = Mask().Narrow(LayerMask::None);
        throw std::runtime_error("flow failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Mask().Value(), 3872);
    // The value alone could look right with a scope still registered; the count shows that none is
    // left behind.
    EXPECT_EQ(Mask().ScopeCount(), 0);
    Tap(ScreenOf(0, 0));
    EXPECT_EQ(Tapped, std::vector<std::string>{"Cat"});
}

TEST_F(TapRoutingTest, AColliderWithoutHandlerIsReportedAndStillTakesTheTap) {
    WorldBox("Behind", 0, 0, 3, LayerIndex::CatActor);
    // Bare lies at z 0, in front of Behind at z 3, and both layers are in the default mask. The
    // nearest collider is therefore chosen before anyone asks whether it has a handler.
    WorldBox("Bare", 0, 0, 0, LayerIndex::WorldTouchable, false);
    Tap(ScreenOf(0, 0));
    EXPECT_TRUE(Tapped.empty()) << "the collider behind is not asked";
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "[GlobalTapGestureManager] 주어진 Collider2D 에 ITapHandler 가 없습니다: Bare");
}

TEST_F(TapRoutingTest, AuiGraphicsTakeTheTapBeforeTheWorld) {
    // At 10 by 10 units Cat reaches from y -5 to 5, so the later taps at y 4 and -4 also fall on
    // it. An empty Tapped then means that the UI held the tap back, not that the world was empty
    // there.
    WorldBox("Cat", 0, 0, 0, LayerIndex::CatActor, true, {10, 10});
    GameObject* button = AuiBox("Button", nullptr, ScreenOf(0, 0));
    Recorder(button, "first");
    Recorder(button, "second");
    Tap(ScreenOf(0, 0));
    EXPECT_EQ(Clicks, (std::vector<std::string>{"first", "second"})) << "every handler on the object, in order";
    EXPECT_TRUE(Tapped.empty());

    // A handler found on an ancestor is called with the other handlers of that
    // ancestor, but not those of ancestors further up.
    Clicks.clear();
    GameObject* outer = AuiBox("Outer", nullptr, ScreenOf(0, 4), {300, 300});
    Recorder(outer, "outer");
    // Panel is a plain box with handlers and no graphic of its own, while Label has a graphic and
    // no handler. The tap hits Label, the search climbs to Panel, calls both of its handlers and
    // stops short of Outer.
    GameObject* panel = GameUIBase::UiKit::Box("Panel", outer->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    Recorder(panel, "panel-a");
    Recorder(panel, "panel-b");
    GameObject* label = GameUIBase::UiKit::Box("Label", panel->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameUIBase::UiKit::Panel(label, Engine::Color::white());
    Tap(ScreenOf(0, 4));
    EXPECT_EQ(Clicks, (std::vector<std::string>{"panel-a", "panel-b"}));
    // The first recorder on the panel, panel-a, is inspected; its event names Label although the
    // handler sits on the parent.
    EXPECT_EQ(panel->GetComponent<ClickRecorder>()->LastHit, label) << "the event carries the topmost hit";

    // A graphic without any click handler swallows the tap.
    Clicks.clear();
    // It lies over Cat, which reaches down to y -5, so the tap has a world target that it must not
    // reach.
    AuiBox("Decoration", nullptr, ScreenOf(0, -4));
    Tap(ScreenOf(0, -4));
    EXPECT_TRUE(Clicks.empty());
    EXPECT_TRUE(Tapped.empty()) << "the world below an AUI graphic is never tapped";

    // Without the AUI bit the AUI canvas is skipped and the world gets the tap.
    Mask().Set(LayerMask::CatActor);
    Tap(ScreenOf(0, 0));
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(Tapped, std::vector<std::string>{"Cat"});
}

TEST_F(TapRoutingTest, UiAboveTheWorldTakesTheTouchFirst) {
    WorldBox("Cat", 0, 0, 0, LayerIndex::CatActor);
    GameObject* aui = AuiBox("AuiButton", nullptr, ScreenOf(0, 0));
    Recorder(aui, "aui");
    // An ordinary UI element (the popup canvas, seen by the event system) over both.
    GameObject* popupButton = GameUIBase::UiKit::Box("PopupButton", PopupRoot, {0.5f, 0.5f}, {0, 0}, {300, 300});
    GameUIBase::UiKit::Panel(popupButton, Engine::Color::white());
    Recorder(popupButton, "popup");
    Tap(ScreenOf(0, 0));
    EXPECT_EQ(Clicks, std::vector<std::string>{"popup"});
    EXPECT_TRUE(Tapped.empty());
}

TEST_F(TapRoutingTest, TheLockAndAWorldCameraThatDrawsNoWorldDropEveryTap) {
    WorldBox("Cat", 0, 0, 0, LayerIndex::CatActor);
    // The button sits 5 units up, 300 pixels above the cat, so one tap tests the world path and
    // the other the AUI path.
    Recorder(AuiBox("AuiButton", nullptr, ScreenOf(0, 5)), "aui");
    {
        // The returned hold keeps the lock until the end of the block; dropping it at once would
        // let the taps through.
        auto hold = System->GlobalTapGestureLock->Lock();
        Tap(ScreenOf(0, 0));
        Tap(ScreenOf(0, 5));
    }
    // ~1 clears bit 0 alone, so the cat's own layer is still drawn. The router nevertheless drops
    // taps for the world and for the AUI canvas.
    Camera->SetCullingMask(~1);
    Tap(ScreenOf(0, 0));
    Tap(ScreenOf(0, 5));
    EXPECT_TRUE(Tapped.empty());
    EXPECT_TRUE(Clicks.empty());
    // -1 sets all bits again. The following taps show that the earlier ones were discarded, not
    // queued: each list ends up with exactly one entry.
    Camera->SetCullingMask(-1);
    Tap(ScreenOf(0, 0));
    Tap(ScreenOf(0, 5));
    EXPECT_EQ(Tapped, std::vector<std::string>{"Cat"});
    EXPECT_EQ(Clicks, std::vector<std::string>{"aui"});
}

TEST_F(TapRoutingTest, TheRouterListensOnlyWhileEnabled) {
    WorldBox("Cat", 0, 0, 0, LayerIndex::CatActor);
    // The object and its gesture stay active and just the router component is switched off, so its
    // subscription must follow its own enabled state.
    Router->SetEnabled(false);
    Tap(ScreenOf(0, 0));
    EXPECT_TRUE(Tapped.empty());
    Router->SetEnabled(true);
    Tap(ScreenOf(0, 0));
    EXPECT_EQ(Tapped, std::vector<std::string>{"Cat"});
}

TEST_F(TapRoutingTest, TouchDownPositionIsTheMouseGoingDownThisFrame) {
    // A non-zero start value shows that a call which finds no touch resets the output to zero
    // instead of leaving it alone.
    Vector2 p{1, 1};
    EXPECT_FALSE(Framework::InputUtils::GetTouchDownPosition(p));
    EXPECT_EQ(p, Vector2{});
    Engine::Input::QueueMouseButton(0, true, {100, 200});
    // A queued press becomes visible to queries with the next Update, so the order of these two
    // calls matters.
    Engine::Input::Update();
    EXPECT_TRUE(Framework::InputUtils::GetTouchDownPosition(p));
    EXPECT_EQ(p, (Vector2{100, 200}));
    // A second Update without new input moves the button from going down to held, which no longer
    // counts as a touch down.
    Engine::Input::Update();
    EXPECT_FALSE(Framework::InputUtils::GetTouchDownPosition(p)) << "held, not going down";
}

}  // namespace
}  // namespace FrameworkTest
