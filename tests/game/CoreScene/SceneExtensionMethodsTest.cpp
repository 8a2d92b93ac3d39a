/*
 * Exercises the static helpers of Core::SceneExtensionMethods, called through the alias X, on real
 * scene objects: lookup, child creation, destruction, transform setters, component replacement,
 * graphics, camera scaling and scene queries. Tests build their own objects, call a helper and
 * read the result back from the engine. Where a helper defers its effect, the asserts before and
 * after Frame() differ on purpose, so their order matters. Starting values are chosen so that a
 * neighbouring behaviour, such as world instead of local placement, would give another number.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CoreScene/SceneExtensionMethods.h"
#include "SceneFixture.h"
#include "engine/UI/Shadow.h"
#include "engine/DI/SceneContext.h"
#include "engine/Render/Renderer2D.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"

using namespace Engine;
using X = Core::SceneExtensionMethods;

namespace {

class SceneExtensionMethodsTest : public CoreSceneTest::SceneFixture {};

// Has no behaviour of its own, so adding, replacing or missing it affects nothing else. The last
// test also looks for this type's name in an exception message.
struct Marker : Component {};

TEST_F(SceneExtensionMethodsTest, FindRecursiveSearchesDepthFirstInChildOrder) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root->transform());
    auto* deep = GameObject::Create("Target", a->transform());
    // This match lies one level down and the one under A two levels down. A breadth-first search
    // would return this one, so expecting the deeper one pins the search order.
    GameObject::Create("Target", root->transform());  // a later sibling of A
    EXPECT_EQ(X::FindRecursive(*root->transform(), "Target"), deep->transform());
    EXPECT_EQ(X::FindRecursive(*root->transform(), "A"), a->transform());
    EXPECT_EQ(X::FindRecursive(*root->transform(), "Root"), nullptr);  // only below the parent
    EXPECT_EQ(X::FindRecursive(*root->transform(), "None"), nullptr);
}

TEST_F(SceneExtensionMethodsTest, NewChildFormsPickTheParentsKindOfTransform) {
    auto* root = GameObject::Create("Root");
    // The parent stands off the origin so the two placements differ: a child put at world zero
    // would have local x -10, while local x 0 means world x 10.
    root->transform()->SetPosition({10, 0, 0});
    Transform* plain = X::NewChild(*root->transform(), "Plain");
    EXPECT_FALSE(plain->IsRect());
    EXPECT_EQ(plain->parent(), root->transform());
    EXPECT_FLOAT_EQ(plain->localPosition().x, 0);  // local placement, not world

    // With one component type the Transform form returns that component; with two, as below, it
    // returns the new child's Transform.
    auto* sprite = X::NewChild<SpriteRenderer>(*root->transform(), "Sprite");
    EXPECT_EQ(sprite->gameObject()->GetName(), "Sprite");
    Transform* both = X::NewChild<SpriteRenderer, Marker>(*root->transform(), "Both");
    EXPECT_NE(both->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_NE(both->GetComponent<Marker>(), nullptr);

    auto* ui = GameObject::CreateUI("Canvas");
    RectTransform* rect = X::NewChild(*ui->rectTransform(), "Panel");
    EXPECT_EQ(rect->parent(), ui->transform());
    // The RectTransform form returns the rect even for a single component type, so the Image has
    // to be fetched from it.
    RectTransform* withImage = X::NewChild<Image>(*ui->rectTransform(), "Icon");
    EXPECT_NE(withImage->GetComponent<Image>(), nullptr);
    Image* image = X::NewImageChild(*ui->transform(), "Bg");
    EXPECT_NE(image->rectTransform(), nullptr);
    EXPECT_EQ(image->gameObject()->GetName(), "Bg");
    // The test adds no CanvasRenderer itself, so it must arrive together with the Image.
    EXPECT_NE(image->GetComponent<CanvasRenderer>(), nullptr);
}

TEST_F(SceneExtensionMethodsTest, DestroyAllChildrenDefersAndTheImmediateFormDoesNot) {
    auto* root = GameObject::Create("Root");
    for (int i = 0; i < 3; ++i) GameObject::Create("c", root->transform());
    X::DestroyAllChildren(*root->transform());
    // Destruction is only requested at this point; the children stay attached until the frame has
    // run, so code that counts them straight away still sees three.
    EXPECT_EQ(root->transform()->childCount(), 3);
    Frame();
    EXPECT_EQ(root->transform()->childCount(), 0);
    for (int i = 0; i < 3; ++i) GameObject::Create("c", root->transform());
    X::DestroyImmediateAllChildren(*root->transform());
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(SceneExtensionMethodsTest, TransformSettersKeepTheOtherCoordinates) {
    auto* parent = GameObject::Create("Parent");
    // With this parent the child's local (1, 2, 3) is world (101, 202, 303). That is why the world
    // setter below leaves z at 303, while the local setters later leave z at 3.
    parent->transform()->SetPosition({100, 200, 300});
    auto* go = GameObject::Create("Child", parent->transform());
    Transform& t = *go->transform();
    t.SetLocalPosition({1, 2, 3});
    X::SetPosXY(t, {5, 6});
    EXPECT_EQ(t.position(), (Vector3{5, 6, 303}));
    X::MovePosY(t, 1);
    X::SetLocalPosXY(t, 7, 8);
    EXPECT_EQ(t.localPosition(), (Vector3{7, 8, 3}));
    X::MoveLocalPos(t, {1, 1});
    EXPECT_EQ(t.localPosition(), (Vector3{8, 9, 3}));
    t.SetLocalScale({2, 2, 2});
    // One number goes to both x and y; z keeps the 2 set just before.
    X::SetLocalScaleXY(t, 0.5f);
    EXPECT_EQ(t.localScale(), (Vector3{0.5f, 0.5f, 2}));
    X::SetLocalAngleZ(t, 30);
    EXPECT_NEAR(t.localEulerAngles().z, 30, 1e-3f);

    auto* ui = GameObject::CreateUI("Rect");
    RectTransform& r = *ui->rectTransform();
    r.SetSizeDelta({10, 20});
    X::SetSizeDeltaX(r, 40);
    EXPECT_EQ(r.sizeDelta(), (Vector2{40, 20}));
    // With the anchors on the parent's corners, the size delta is added to the parent's size. The
    // earlier (40, 20) must therefore be cleared, or the rect would stick out by that much.
    X::Expand(r);
    EXPECT_EQ(r.anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(r.anchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(r.sizeDelta(), (Vector2{0, 0}));
}

TEST_F(SceneExtensionMethodsTest, ComponentsAddedOnceAndReplaced) {
    auto* go = GameObject::Create("Go");
    Marker* first = X::GetOrAddComponent<Marker>(*go);
    EXPECT_EQ(X::GetOrAddComponent<Marker>(*go), first);
    // The old component is only marked for destruction, so for the rest of this frame both markers
    // exist. After Frame() a lookup must find just the new one.
    Marker* second = X::DestroyAndAddComponent<Marker>(*go);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->IsDestroyRequested());
    Frame();
    EXPECT_EQ(go->GetComponent<Marker>(), second);
    // Takes a component but switches its whole GameObject.
    X::SetGOActive(*second, false);
    EXPECT_FALSE(X::IsGOActiveSelf(*second));
}

TEST_F(SceneExtensionMethodsTest, GraphicsButtonsAndTextures) {
    auto* ui = GameObject::CreateUI("Img");
    auto* image = ui->AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    X::SetAlpha(*image, 0.5f);
    // The alpha of 0.1 passed here is ignored: the colour keeps the 0.5 set by the line before.
    X::SetRGB(*image, {1, 0, 0, 0.1f});
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(X::GetAlpha(*image), 0.5f);

    auto texture = std::make_shared<Texture>(64, 32, Color32(9, 9, 9, 255));
    auto sprite = Sprite::Create(texture, Rect{0, 0, 64, 32}, {0.25f, 0}, 100);
    // The rect takes over the sprite's 64 x 32 size and its off-centre pivot (0.25, 0), which
    // differs from the usual centre and so shows that it was copied.
    X::SetOverrideSpriteWithNativeSizeAndPivot(*image, sprite);
    EXPECT_EQ(image->overrideSprite(), sprite);
    EXPECT_EQ(ui->rectTransform()->sizeDelta(), (Vector2{64, 32}));
    EXPECT_EQ(ui->rectTransform()->pivot(), (Vector2{0.25f, 0}));

    auto* buttonGo = GameObject::CreateUI("Button");
    auto* button = buttonGo->AddComponent<Button>();
    int clicks = 0;
    auto id = X::AddOnClick(*button, [&] { ++clicks; });
    X::AddOnClick(*button, [&] { clicks += 10; });
    // The first click runs both handlers, 1 + 10 = 11. With the first handler removed by its id
    // the next adds 10, making 21, and after the clear the third adds nothing.
    button->onClick.Invoke();
    X::RemoveOnClick(*button, id);
    button->onClick.Invoke();
    X::ClearOnClick(*button);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 21);

    auto target = std::make_shared<Texture>(4, 2);
    // Pixel (3, 1) is the far corner of a 4 x 2 texture, so a copy that mixed up width and height
    // would be likely to miss it.
    target->SetPixel(3, 1, Color32(1, 2, 3, 4));
    auto copy = X::CreateTexture(*target);
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(copy->GetPixel(3, 1).b, 3);
    target->SetPixel(3, 1, Color32(0, 0, 0, 0));
    EXPECT_EQ(copy->GetPixel(3, 1).b, 3);  // a copy, not a view
    // Without a rect or pivot given, the sprite covers the whole texture and pivots on its centre.
    auto whole = X::CreateSprite(copy, 50);
    EXPECT_EQ(whole->rect().width, 4);
    EXPECT_EQ(whole->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(whole->pixelsPerUnit(), 50);
}

TEST_F(SceneExtensionMethodsTest, ScreenVectorsThroughACamera) {
    auto* go = GameObject::Create("Camera");
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographicSize(16);
    go->transform()->SetPosition({40, 40, -10});
    // The full screen height is 32 world units at size 16.
    EXPECT_NEAR(X::ScreenToWorldScalar(*camera, 1080), 18, 1e-3f);
    // The scale is 32 / 1920 world units per pixel, so 1080 pixels made 18 above and 960 make 16
    // here. The camera stands at (40, 40), yet x stays 0: a vector is scaled, never shifted by the
    // camera's position.
    const Vector3 v = X::ScreenToWorldVector(*camera, {0, 960});
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.y, 16, 1e-3f);
}

TEST_F(SceneExtensionMethodsTest, FirstRootObjectComponentAndTheScenesContainer) {
    SceneManager::RegisterScene("Tower", [](Scene&) {
        // The first root has no context, so the search has to pass over it, and the third has one
        // too, so it has to stop at the earliest match.
        GameObject::Create("Plain");
        GameObject::Create("Context")->AddComponent<SceneContext>();
        GameObject::Create("Second")->AddComponent<SceneContext>();
    });
    Scene* scene = SceneManager::LoadScene("Tower", LoadSceneMode::Additive);
    auto* context = X::FirstRootObjectComponent<SceneContext>(*scene);
    EXPECT_EQ(context->gameObject()->GetName(), "Context");
    // Comparing addresses shows that the scene hands out the context's own container, not a copy.
    EXPECT_EQ(&X::GetSceneDiContainer(*scene), &context->Container());
    try {
        // A missing component must throw instead of returning null; FAIL() is reached only if the
        // call returns.
        X::FirstRootObjectComponent<Marker>(*scene);
        FAIL();
    } catch (const Core::KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("Marker"), std::string::npos);
    }
}

}  // namespace
