/*
 * Checks the awaitable and tween helpers of TweenExtensionMethods along with the DOFade and
 * DOColor functions, by stepping frames of half a second through tweens that mostly last one
 * second. Within a frame the task step runs before the tween step, so a wait notices a finished
 * tween one frame late. Tweens are bound to the component they change: killing by that component,
 * or destroying it, ends them.
 */
#include <gtest/gtest.h>

#include "CoreScene/TweenExtensionMethods.h"
#include "SceneFixture.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Shadow.h"
#include "engine/UI/Tweens/UITweens.h"

using namespace Engine;
using Core::TweenExtensionMethods;

namespace {

class TweenHelpersTest : public CoreSceneTest::SceneFixture {};

TEST_F(TweenHelpersTest, WaitAsyncWaitsAtLeastOneFrameAndEndsWithTheTween) {
    float value = 0;
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    auto wait = TweenExtensionMethods::WaitAsync(tween);
    EXPECT_TRUE(TweenExtensionMethods::IsValid(tween));
    // The tween lasts 1 second, so it is half done after this frame and finishes in the next one.
    Frame(1, 0.5);
    EXPECT_FALSE(wait.IsCompleted());
    Frame(1, 0.5);  // the tween ends in this frame's tween step, after the task step
    EXPECT_FALSE(wait.IsCompleted());
    Frame(1, 0.5);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_TRUE(TweenExtensionMethods::IsInvalid(tween));

    // A tween already gone still costs one frame.
    auto late = TweenExtensionMethods::WaitAsync(tween);
    EXPECT_FALSE(late.IsCompleted());
    Frame();
    EXPECT_TRUE(late.IsCompleted());

    // A paused tween ends the wait too.
    Tween paused = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 0.0f, 5.0f);
    auto pausedWait = TweenExtensionMethods::WaitAsync(paused);
    paused.Pause();
    Frame();
    EXPECT_TRUE(pausedWait.IsCompleted());
    // The tween still exists here, so the wait depends on whether it is playing, not on whether it
    // has ended.
    EXPECT_TRUE(paused.IsActive());
}

TEST_F(TweenHelpersTest, CancelledWaitEndsCancelledAndLeavesTheTween) {
    float value = 0;
    // Ten seconds is far longer than the two short frames below, so the wait cannot end because
    // the tween did.
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    CancellationTokenSource cts;
    auto wait = TweenExtensionMethods::WaitAsync(tween, cts.Token());
    Frame();
    cts.Cancel();
    Frame();
    EXPECT_TRUE(wait.IsCanceled());
    // Cancelling stops only the waiting; the tween itself plays on.
    EXPECT_TRUE(tween.IsPlaying());
}

TEST_F(TweenHelpersTest, MoveXYAndSizeDeltaAxes) {
    auto* go = GameObject::CreateUI("Rect");
    // The z of 7 must survive a move given in x and y alone, just as the width of 100 must survive
    // the height tween.
    go->transform()->SetPosition({0, 0, 7});
    TweenExtensionMethods::DOMoveXY(*go->transform(), {4, 8}, 1);
    auto* rect = go->rectTransform();
    rect->SetSizeDelta({100, 50});
    auto size = TweenExtensionMethods::DOSizeDeltaY(*rect, 150, 1);
    // The tween carries the rect as its target, which is the key by which tweens are killed.
    EXPECT_EQ(size.Target(), rect);
    Frame(1, 0.5);
    Frame(1, 0.5);
    EXPECT_EQ(go->transform()->position(), (Vector3{4, 8, 7}));
    EXPECT_EQ(rect->sizeDelta(), (Vector2{100, 150}));
}

TEST_F(TweenHelpersTest, AShadowFadesItsColoursAlphaOnly) {
    auto* ui = GameObject::CreateUI("Label");
    ui->AddComponent<Image>();
    auto* shadow = ui->AddComponent<Shadow>();
    shadow->SetEffectColor({0.1f, 0.2f, 0.3f, 0.8f});
    // Linear easing makes the halfway value simple: 0.8 * 0.5 = 0.4. The default easing would
    // already be 0.75 of the way and leave 0.2.
    auto fade = TweenExtensionMethods::DOFade(*shadow, 0.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(fade.Target(), shadow);
    Frame(1, 0.5);
    EXPECT_NEAR(shadow->effectColor().a, 0.4f, 1e-5f);
    Frame(1, 0.5);
    EXPECT_EQ(shadow->effectColor(), (Color{0.1f, 0.2f, 0.3f, 0.0f}));
    // A destroyed shadow ends the tween without touching freed memory.
    auto again = TweenExtensionMethods::DOFade(*shadow, 1.0f, 1.0f);
    // The tween has been created but has not stepped yet, so the next frame is the first time it
    // could reach the destroyed shadow.
    DestroyImmediate(shadow);
    Frame(1, 0.5);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenHelpersTest, FadesChangeOnlyAlphaAndColourTweensEveryChannel) {
    auto* ui = GameObject::CreateUI("Ui");
    auto* image = ui->AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    auto* group = ui->AddComponent<CanvasGroup>();
    auto* spriteGo = GameObject::Create("Sprite");
    auto* sprite = spriteGo->AddComponent<SpriteRenderer>();
    sprite->SetColor({1, 1, 1, 0});

    // Three tweens on three kinds of component run side by side, two of them on the same object,
    // and each must change just its own component.
    DOFade(*image, 0, 1);
    DOFade(*group, 0.25f, 1);
    DOFade(*sprite, 1, 1);
    Frame(1, 0.5);
    EXPECT_NEAR(image->color().a, 0.25f, 1e-5f);  // OutQuad halfway: 0.75 of the way
    EXPECT_FLOAT_EQ(image->color().r, 0.2f);
    Frame(1, 0.5);
    EXPECT_EQ(image->color(), (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_EQ(sprite->color(), (Color{1, 1, 1, 1}));

    DOColor(*image, Color{1, 0, 0, 1}, 1).SetEase(Ease::Linear);
    DOColor(*sprite, Color{0, 0, 1, 0.5f}, 1);
    Frame(1, 0.5);
    // Red runs linearly from 0.2 to 1, so halfway it is 0.6. Alpha, left at 0 by the fade, has to
    // return to 1 by the end, which a tween of red, green and blue alone would miss.
    EXPECT_NEAR(image->color().r, 0.6f, 1e-5f);
    Frame(1, 0.5);
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(sprite->color(), (Color{0, 0, 1, 0.5f}));
}

TEST_F(TweenHelpersTest, TweensAreBoundToTheirComponent) {
    auto* ui = GameObject::CreateUI("Ui");
    auto* image = ui->AddComponent<Image>();
    auto fade = DOFade(*image, 0, 1);
    // The component pointer is the key, and the result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(image), 1);
    EXPECT_FALSE(fade.IsActive());

    auto* group = ui->AddComponent<CanvasGroup>();
    auto groupFade = DOFade(*group, 0, 1);
    bool completed = false;
    groupFade.OnComplete([&] { completed = true; });
    DestroyImmediate(ui);
    // The three frames add up to 1.5 seconds, more than the fade's 1 second, so a tween that had
    // survived would have finished and set the completed flag.
    Frame(3, 0.5);  // killed quietly, the dead group untouched
    EXPECT_FALSE(groupFade.IsActive());
    EXPECT_FALSE(completed);
}

}  // namespace
