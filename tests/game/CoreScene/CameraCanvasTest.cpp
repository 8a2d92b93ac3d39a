/*
 * Checks the registries that hand out the current camera or canvas by type, the screen-size maths,
 * the layer masks, and the stage and factory that build UI objects. Registering components fill a
 * registry slot when they wake, and reading an empty slot scans the scene for components that have
 * not registered yet. The disable-flag tests build on those registries: each Set or Scope returns
 * a token, the world camera stays hidden while tokens are held, and tokens are tied to the camera
 * they were taken for.
 */
#include <gtest/gtest.h>

#include "Core/BindingIds.h"
#include "Core/CameraOrthoSizeCalculator.h"
#include "CoreScene/CameraRegisterBehaviour.h"
#include "CoreScene/CameraRegistry.h"
#include "CoreScene/CanvasFactory.h"
#include "CoreScene/CanvasRegisterBehaviour.h"
#include "CoreScene/CanvasRegistry.h"
#include "CoreScene/CanvasSortingOrder.h"
#include "Core/Exceptions.h"
#include "CoreScene/GlobalStage.h"
#include "CoreScene/LayerIndex.h"
#include "CoreScene/UIFullScreenUtils.h"
#include "CoreScene/WorldCameraDisableBehaviour.h"
#include "CoreScene/WorldCameraDisableFlag.h"
#include "SceneFixture.h"
#include "engine/Scene/Prefab.h"
#include "engine/UI/Canvas.h"

using namespace Engine;
using Core::CameraRegistry;
using Core::CameraType;
using Core::WorldCameraDisableFlag;

namespace {

class CameraCanvasTest : public CoreSceneTest::SceneFixture {
protected:
    // A camera object with its registering component, its fields set before it wakes
    // as a scene's data would be.
    Camera* MakeCamera(const char* name, CameraType type, bool active = true) {
        auto* go = GameObject::Create(name);
        // Adding components to an active object would wake them at once, before the camera and the
        // type are set. With active false the component stays asleep and only the registry's scan
        // can find it.
        go->SetActive(false);
        auto* camera = go->AddComponent<Camera>();
        auto* reg = go->AddComponent<Core::CameraRegisterBehaviour>();
        reg->SetCamera(camera);
        reg->SetCameraType(type);
        go->SetActive(active);
        return camera;
    }
};

TEST(CameraSizeTest, OrthographicSizeAndFullScreenResolutionFollowTheScreen) {
    struct Case {
        int W, H;
        float Size;
        Vector2 Full;
    };
    // Size is 9 * H / W: 1080x2340 gives 19.5 and 1920x1080 gives 5.0625. Full is the smallest
    // area of the screen's shape that covers 1080x1920: 1536x2048 is wider than that, so the
    // height stays 1920 and the width grows to 0.75 * 1920 = 1440, while 1080x2340 is narrower, so
    // the width stays 1080 and the height grows to 2340.
    const Case cases[] = {
        {1080, 1920, 16, {1080, 1920}},   {1080, 2340, 19.5f, {1080, 2340}}, {1536, 2048, 12, {1440, 1920}},
        {1440, 2560, 16, {1080, 1920}},   {1080, 2400, 20, {1080, 2400}},    {1920, 1080, 5.0625f, {3413.333f, 1920}},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.W, c.H);
        EXPECT_FLOAT_EQ(Core::CameraOrthoSizeCalculator::Calculate(), c.Size) << c.W << "x" << c.H;
        const Vector2 full = Core::UIFullScreenUtils::CalculateResolution();
        EXPECT_NEAR(full.x, c.Full.x, 0.01f) << c.W << "x" << c.H;
        EXPECT_NEAR(full.y, c.Full.y, 0.01f) << c.W << "x" << c.H;
    }
    // The resolution is static state that outlives the test, and this test has no fixture, so it
    // restores the size itself.
    Screen::SetResolution(1080, 1920);
}

TEST_F(CameraCanvasTest, FullScreenRectMovesToTheRootAndCoversTheScreen) {
    Screen::SetResolution(1080, 2340);
    auto* root = GameObject::CreateUI("Root");
    root->transform()->SetPosition({3, 4, 5});
    auto* child = GameObject::CreateUI("Panel", root->transform());
    // The panel starts at world (13, 24, 12). Matching must pull x and y onto the root's 3 and 4
    // but leave the depth at 5 + 7 = 12.
    child->transform()->SetLocalPosition({10, 20, 7});
    Core::UIFullScreenUtils::MatchTransform(*child->rectTransform());
    const Vector3 p = child->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_FLOAT_EQ(p.z, 12);  // z kept
    EXPECT_FLOAT_EQ(child->rectTransform()->sizeDelta().y, 2340);
}

TEST_F(CameraCanvasTest, EmptySlotScansComponentsOnInactiveObjects) {
    Camera* world = MakeCamera("WorldCamera", CameraType::World, /*active=*/false);
    // The component never woke, yet the lazy scan registers it.
    EXPECT_EQ(CameraRegistry::World(), world);
    // The scan goes by type, so a world camera in the scene must not fill the HUD slot.
    EXPECT_EQ(CameraRegistry::HUD(), nullptr);
    EXPECT_EQ(CameraRegistry::GetCamera(CameraType::World), world);
}

TEST_F(CameraCanvasTest, DestroyedCameraEmptiesItsSlotAndTheNextOneIsFound) {
    Camera* first = MakeCamera("A", CameraType::HUD);
    EXPECT_EQ(CameraRegistry::HUD(), first);
    DestroyImmediate(first->gameObject());
    // The read after destruction has to give a plain null and not the stale pointer, with no other
    // HUD component left to find.
    EXPECT_EQ(CameraRegistry::HUD(), nullptr);
    Camera* second = MakeCamera("B", CameraType::HUD);
    EXPECT_EQ(CameraRegistry::HUD(), second);
}

TEST_F(CameraCanvasTest, UnregisterBySecondComponentEmptiesTheSlotWhateverItHolds) {
    Camera* first = MakeCamera("A", CameraType::World);
    Camera* second = MakeCamera("B", CameraType::World);  // replaces A on waking
    EXPECT_EQ(CameraRegistry::World(), second);
    // A goes back into the slot by hand, so the slot no longer holds the camera that B's component
    // registered. Unregistering goes by type and does not compare cameras, which is why destroying
    // B still clears it.
    CameraRegistry::RegisterCamera(CameraType::World, first);
    DestroyImmediate(second->gameObject());  // B's component unregisters: slot emptied
    // The next read scans again; A's component registered long ago and does not again.
    EXPECT_EQ(CameraRegistry::World(), nullptr);
}

TEST_F(CameraCanvasTest, CompareGetCameraAndInvalidTypes) {
    Camera* hud = MakeCamera("HUD", CameraType::HUD);
    Camera* target = nullptr;
    // The return value means "target changed": the first call finds null, stores the HUD camera
    // and returns true, and the second finds the same camera and returns false. A caller can thus
    // refresh dependent state only when the camera was replaced.
    EXPECT_TRUE(CameraRegistry::CompareGetCamera(CameraType::HUD, target));
    EXPECT_EQ(target, hud);
    EXPECT_FALSE(CameraRegistry::CompareGetCamera(CameraType::HUD, target));

    // The cast builds a value outside the accepted types; it must throw rather than read as an
    // empty slot.
    EXPECT_THROW(CameraRegistry::GetCamera(static_cast<CameraType>(3)), Core::ArgumentOutOfRangeException);
    try {
        Core::CanvasSortingOrder::GetSortingOrder(static_cast<Core::CanvasType>(7));
        FAIL();
    } catch (const Core::ArgumentOutOfRangeException& e) {
        // The exception carries the parameter's name and the rejected value as text, so both are
        // part of what callers may rely on.
        EXPECT_EQ(e.ParamName(), "canvasType");
        EXPECT_EQ(e.ActualValue(), "7");
    }
    EXPECT_EQ(Core::CanvasSortingOrder::GetSortingOrder(Core::CanvasType::Effect), 50);
    EXPECT_EQ(Core::CanvasSortingOrder::GetSortingOrder(Core::CanvasType::Popup), 28);
}

TEST_F(CameraCanvasTest, WorldToHUDMapsThroughViewportPoints) {
    // Mapping needs both cameras, and with neither in the scene it throws instead of returning a
    // made-up point.
    EXPECT_THROW(CameraRegistry::WorldToHUD({0, 0}), Core::InvalidOperationException);
    Camera* world = MakeCamera("World", CameraType::World);
    world->SetOrthographicSize(16);
    // With size 16 the view reaches from y 84 to 116, so the point used below is viewport (1, 1).
    // The HUD camera has size 8 and sits at (50, 0), so that corner is x = 50 + 8 * aspect and y =
    // 0 + 8 = 8.
    world->transform()->SetPosition({0, 100, -10});
    Camera* hud = MakeCamera("HUD", CameraType::HUD);
    hud->SetOrthographicSize(8);
    hud->transform()->SetPosition({50, 0, -10});
    // A point at the world camera's top-right corner lands at the HUD camera's.
    const float halfWidth = 16 * world->aspect();
    const Vector3 p = CameraRegistry::WorldToHUD({halfWidth, 116});
    EXPECT_NEAR(p.x, 50 + 8 * hud->aspect(), 1e-3f);
    EXPECT_NEAR(p.y, 8, 1e-3f);
}

TEST_F(CameraCanvasTest, CanvasRegistryTakesTheComponentsOwnRectangle) {
    auto* go = GameObject::CreateUI("PopupCanvas");
    // The object is never activated, so the canvas is found by the scan on reading, as with
    // cameras. No rectangle is assigned either: the component supplies the one on its own object.
    go->SetActive(false);
    go->AddComponent<Core::CanvasRegisterBehaviour>()->SetCanvasType(Core::CanvasType::Popup);
    EXPECT_EQ(Core::CanvasRegistry::Popup(), go->rectTransform());
    EXPECT_EQ(Core::CanvasRegistry::Effect(), nullptr);
    DestroyImmediate(go);
    EXPECT_EQ(Core::CanvasRegistry::Popup(), nullptr);
    // The type is checked even when the rectangle is null, so a bad type cannot pass as a harmless
    // clear.
    EXPECT_THROW(Core::CanvasRegistry::RegisterCanvas(static_cast<Core::CanvasType>(2), nullptr),
                 Core::ArgumentOutOfRangeException);
}

TEST(LayerIndexTest, MasksAndBits) {
    using Core::LayerIndex;
    using Core::LayerIndexUtils;
    using Core::LayerMask;
    EXPECT_EQ(LayerIndexUtils::ToMask(LayerIndex::CatActor), LayerMask::CatActor);
    // 512 is 1 << 9, a single bit, so the mask enum and the index enum must be changed together.
    EXPECT_EQ(static_cast<int>(LayerIndexUtils::ToMask(LayerIndex::CatActor)), 512);
    EXPECT_FALSE(LayerIndexUtils::Contains(LayerMask::AllInteractable, LayerIndex::Background));
    EXPECT_FALSE(LayerIndexUtils::Contains(LayerMask::AllInteractable, LayerIndex::Default));
    // Collects the bits of the five listed layers. Equality with AllInteractable at the end proves
    // that the mask holds these and no others, so a layer added to the mask must be added to this
    // list as well.
    int all = 0;
    for (auto i : {LayerIndex::UI, LayerIndex::ChoreItem, LayerIndex::CatActor, LayerIndex::AUI,
                   LayerIndex::WorldTouchable}) {
        EXPECT_TRUE(LayerIndexUtils::Contains(LayerMask::AllInteractable, i));
        all |= static_cast<int>(LayerIndexUtils::ToMask(i));
    }
    EXPECT_EQ(all, static_cast<int>(LayerMask::AllInteractable));
    // The identifier's text must stay equal to its name, since renaming one alone would break
    // lookups by that text.
    EXPECT_STREQ(Core::BindingIds::OtherlandEntranceBubbleContainer, "OtherlandEntranceBubbleContainer");
}

// ---- world-camera disable flag ----

class WorldCameraDisableTest : public CameraCanvasTest {
protected:
    void SetUp() override {
        CameraCanvasTest::SetUp();
        world = MakeCamera("World", CameraType::World);
        hud = MakeCamera("HUD", CameraType::HUD);
        // Starts the HUD camera on Depth so that the switch to SolidColor, and the return from it,
        // can be seen.
        hud->SetClearFlags(CameraClearFlags::Depth);
    }
    bool WorldShown() const { return world->gameObject()->activeSelf(); }
    // Tests that destroy this camera must use the replacement afterwards, because the raw pointer
    // is not cleared.
    Camera* world = nullptr;
    Camera* hud = nullptr;
};

TEST_F(WorldCameraDisableTest, TwoHoldersHideUntilTheLastLeaves) {
    auto a = WorldCameraDisableFlag::Set();
    EXPECT_FALSE(WorldShown());
    // With the world camera off nothing fills the background, so the HUD camera has to clear to a
    // colour itself; clearing depth alone would keep old pixels.
    EXPECT_EQ(hud->clearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(a.WorldCamera.get(), world);
    auto b = WorldCameraDisableFlag::Set();
    // The count drops from 2 to 1, so neither camera may change yet; only the second Unset,
    // reaching 0, restores both.
    WorldCameraDisableFlag::Unset(a);
    EXPECT_FALSE(WorldShown());
    EXPECT_EQ(hud->clearFlags(), CameraClearFlags::SolidColor);
    WorldCameraDisableFlag::Unset(b);
    EXPECT_TRUE(WorldShown());
    EXPECT_EQ(hud->clearFlags(), CameraClearFlags::Depth);
}

TEST_F(WorldCameraDisableTest, TokensOfAReplacedCameraAreIgnoredAndCountingRestarts) {
    auto old1 = WorldCameraDisableFlag::Set();
    auto old2 = WorldCameraDisableFlag::Set();
    EXPECT_EQ(WorldCameraDisableFlag::Count(), 2);

    // A new tower scene: the old world camera goes, a new one registers.
    DestroyImmediate(world->gameObject());
    Camera* next = MakeCamera("World2", CameraType::World);
    EXPECT_EQ(CameraRegistry::World(), next);

    auto fresh = WorldCameraDisableFlag::Set();
    EXPECT_EQ(WorldCameraDisableFlag::Count(), 1);  // counted from 0 for the new camera
    EXPECT_FALSE(next->gameObject()->activeSelf());

    // If these two releases were counted, the first would take the count from 1 to 0 and show the
    // new camera while fresh still hides it.
    WorldCameraDisableFlag::Unset(old1);  // a token of the old camera: nothing happens
    old2.Dispose();
    EXPECT_EQ(WorldCameraDisableFlag::Count(), 1);
    EXPECT_FALSE(next->gameObject()->activeSelf());

    fresh.Dispose();
    EXPECT_TRUE(next->gameObject()->activeSelf());
    EXPECT_EQ(hud->clearFlags(), CameraClearFlags::Depth);
}

TEST_F(WorldCameraDisableTest, AnUnsetAfterReplacementButBeforeTheNextSetChangesNothing) {
    auto old = WorldCameraDisableFlag::Set();
    DestroyImmediate(world->gameObject());
    Camera* next = MakeCamera("World2", CameraType::World);
    // Puts the HUD camera into its normal state by hand, so the checks after Dispose start from a
    // known value.
    hud->SetClearFlags(CameraClearFlags::Depth);
    old.Dispose();
    EXPECT_TRUE(next->gameObject()->activeSelf());
    EXPECT_EQ(hud->clearFlags(), CameraClearFlags::Depth);
    auto fresh = WorldCameraDisableFlag::Set();
    // The late release must not have pushed the count below zero, or this Set would not bring it
    // to 1.
    EXPECT_EQ(WorldCameraDisableFlag::Count(), 1);
    fresh.Dispose();
    EXPECT_TRUE(next->gameObject()->activeSelf());
}

TEST_F(WorldCameraDisableTest, DisposingOneTokenTwiceReleasesOnce) {
    auto a = WorldCameraDisableFlag::Scope();
    auto b = WorldCameraDisableFlag::Scope();
    a.Dispose();
    // The second call on the same token has to do nothing. Otherwise the count would go 2, 1, 0
    // and the world camera would appear while b still holds it.
    a.Dispose();
    EXPECT_FALSE(WorldShown());
    b.Dispose();
    EXPECT_TRUE(WorldShown());
}

TEST_F(WorldCameraDisableTest, BehaviourHoldsWhileEnabled) {
    auto* view = GameObject::Create("FullScreenView");
    auto* behaviour = view->AddComponent<Core::WorldCameraDisableBehaviour>();
    // The object is active when the component is added, so it is enabled, and takes its token,
    // within AddComponent.
    EXPECT_FALSE(WorldShown());
    EXPECT_TRUE(behaviour->Token().IsValid());
    view->SetActive(false);
    EXPECT_TRUE(WorldShown());
    // Disabling clears the stored token, so a later disable or destroy cannot release the same
    // hold again, and enabling takes a new one.
    EXPECT_TRUE(behaviour->Token().IsInvalid());
    view->SetActive(true);
    EXPECT_FALSE(WorldShown());
    // Destroying an enabled view releases its hold too, so closing a screen without deactivating
    // it first does not leave the world hidden.
    DestroyImmediate(view);
    EXPECT_TRUE(WorldShown());
    EXPECT_EQ(WorldCameraDisableFlag::Count(), 0);
}

// ---- global stage and canvas factory ----

struct Woken : Component {
    int Awakes = 0;
    int Field = 0;
    // Holds the value Field had when Awake ran; -1 means that Awake has not run, as Field itself
    // starts at 0.
    int FieldSeenInAwake = -1;

protected:
    void Awake() override {
        ++Awakes;
        FieldSeenInAwake = Field;
    }
};

TEST_F(CameraCanvasTest, StageIsOneInactivePersistentObject) {
    Transform* stage = Core::GlobalStage::Get();
    EXPECT_EQ(stage, Core::GlobalStage::Get());
    EXPECT_EQ(stage->gameObject()->GetName(), "Stage");
    EXPECT_FALSE(stage->gameObject()->activeSelf());
    EXPECT_TRUE(stage->gameObject()->scene()->IsPersistent());
    EXPECT_FLOAT_EQ(stage->gameObject()->rectTransform()->sizeDelta().y, 1920);
    SceneManager::RegisterScene("Other", [](Scene&) {});
    // Loading another scene removes ordinary objects. The stage lives in the persistent scene, so
    // the same pointer must come back afterwards.
    SceneManager::LoadScene("Other");
    EXPECT_EQ(Core::GlobalStage::Get(), stage);
}

TEST_F(CameraCanvasTest, InstantiateThroughStageLeavesTheInstanceAsleepUnderItsDestination) {
    auto* destination = GameObject::Create("Destination");
    Prefab prefab("Popup", [](GameObject& root) {
        root.AddComponent<Woken>();
        root.transform()->SetLocalPosition({1, 2, 3});
    });
    // The destination is active, so an instance arriving with its own active flag set would wake
    // on the spot. It has to come back switched off, which gives the caller time to fill fields
    // before Awake.
    auto* woken = Core::GlobalStage::InstantiateThroughStageInactive<Woken>(prefab, destination->transform());
    ASSERT_NE(woken, nullptr);
    EXPECT_EQ(woken->transform()->parent(), destination->transform());
    EXPECT_FALSE(woken->gameObject()->activeSelf());
    // The local position from the prefab survives the move to the new parent.
    EXPECT_EQ(woken->transform()->localPosition().y, 2);
    EXPECT_EQ(woken->Awakes, 0);
    // Set between instantiation and activation; Awake must see 7, not the default 0.
    woken->Field = 7;
    woken->gameObject()->SetActive(true);
    EXPECT_EQ(woken->Awakes, 1);
    EXPECT_EQ(woken->FieldSeenInAwake, 7);
}

TEST_F(CameraCanvasTest, CanvasFactoryMakesAnOverridingCameraCanvas) {
    // The HUD camera has to exist first, because the factory looks it up and assigns it as the
    // canvas's camera.
    Camera* hud = MakeCamera("HUD", CameraType::HUD);
    auto* parent = GameObject::CreateUI("Parent");
    RectTransform* rect = Core::CanvasFactory::Create(Core::CanvasSortingOrder::Effect, parent->transform());
    GameObject* go = rect->gameObject();
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->layer(), 5);
    auto* canvas = go->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Without the override, a canvas nested under another would follow the outer one's order and
    // the 50 below would have no effect.
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 50);
    EXPECT_EQ(canvas->sortingLayerName(), "UI");
    EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera(), hud);
    EXPECT_FLOAT_EQ(canvas->planeDistance(), 1);
    auto* scaler = go->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->screenMatchMode, CanvasScaler::ScreenMatchMode::Expand);
}

}  // namespace
