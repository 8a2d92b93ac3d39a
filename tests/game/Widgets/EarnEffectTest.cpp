// Earn effects: the count-up in step with the particles, the pencil refill's pause
// released on every path, the fallback widget kept up for the whole stream, and the
// refill daemon across an app pause.
#include "CurrencyFixture.h"

#include <cmath>

#include "Core/Second.h"
#include "GameServices/PencilUpdateDaemon.h"
#include "GameServicesScene/EarnEffect.h"
#include "GameServicesScene/MoneyEarnEffectInstaller.h"
#include "engine/DI/DiContainer.h"
#include "GameUIBase/MoneyWidgetTemplates.h"
#include "GameUIBase/MoneyWidgets.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

using namespace GameUIBase;
using GameServices::EarnEffect;

namespace CurrencyTest {
namespace {

// Adds the fallback widgets and a log of every change of the shown gold, stamped with the test's
// own elapsed time. Tests must advance time through Run rather than Frames when they read Elapsed
// or GoldTimes.
class EarnEffectTest : public CurrencyFixture {
protected:
    void SetUp() override {
        // The base comes first because Canvas, Values and Pencils, used below, are created there.
        CurrencyFixture::SetUp();
        // A fixed seed makes the random particle directions the same on every run.
        Engine::Random::InitState(4242);
        MoneyWidgetTemplates::CreateFallbackWidgets(Canvas, Values, Pencils);
        Sub = Values->OnGoldChanged.Subscribe([this](const GameModels::GoldChange& c) {
            GoldTimes.push_back(Elapsed);
            GoldShown.push_back(c.Value.Raw());
        });
    }
    void Run(double seconds) {
        const double dt = 1.0 / 100;
        // The small tolerance absorbs the rounding error of adding 0.01 repeatedly; without it, a
        // sum just below the target would run one frame too many.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            // Counted before the frame runs, so a gold change inside the frame is stamped with the
            // frame's end time.
            Elapsed += dt;
            Frames(1, dt);
        }
    }
    Engine::DisposablePtr Sub;
    double Elapsed = 0;
    std::vector<double> GoldTimes;
    std::vector<int> GoldShown;
};

TEST_F(EarnEffectTest, FiveGoldCountUpOneByOneInStepWithTheParticles) {
    GoldWidget* widget = MoneyWidgetTemplates::CreateGoldWidget(Canvas, {1, 1}, {-200, -100}, Values);
    Wallet->PlusGold(GameBase::Gold(5));  // the transaction comes first
    // The wallet already holds 105 while the shown value still starts from 100; the particles
    // close that gap one coin at a time.
    Engine::Task<void> task = Effect->PlayAsync(GameBase::Gold(5), {540, 960}, 0.0f);
    EXPECT_EQ(Sfx->Count("Sfx_Bbong"), 1) << "the first particle appears at once";
    Run(1.0);
    EXPECT_EQ(Sfx->Count("Sfx_Bbong"), 5) << "five particles 0.08 s apart";
    // Arrivals are expected at 1.20, 1.33, 1.46, 1.59 and 1.72 s. The task ends 0.3 s after the
    // last one, at about 2.02 s, so it is still running at 1.95 s and finished at 2.05 s.
    Run(0.95);  // 1.95 s
    ASSERT_EQ(GoldShown.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GoldShown[static_cast<size_t>(i)], 101 + i);
        EXPECT_NEAR(GoldTimes[static_cast<size_t>(i)], 1.2 + 0.13 * i, 0.03) << "particle " << i;
    }
    EXPECT_FALSE(task.IsCompleted()) << "0.3 s after the last arrival";
    Run(0.1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(widget->Text->text(), "105");
    EXPECT_EQ(Values->Gold.Raw(), Wallet->Gold().Raw()) << "the shown gold meets the wallet";
    EXPECT_EQ(Sfx->Count("Sfx_CoinEarn"), 5);
    Run(0.5);
    EXPECT_EQ(Canvas->transform()->childCount(), 2) << "only the widgets are left: particles and pops are gone";
}

TEST_F(EarnEffectTest, ParticlesLandOnTheTargetEvenWhenItMovesAndFlyToTheLastPositionWhenItIsDestroyed) {
    GoldWidget* widget = MoneyWidgetTemplates::CreateGoldWidget(Canvas, {0.5f, 0.5f}, {0, 0}, Values);
    auto* particle = Engine::GameObject::CreateUI("Particle", Canvas);
    particle->transform()->SetPosition({100, 100, 0});
    Engine::Transform* anchor = widget->EffectAnchor();
    auto target = GameServices::TargetPositionProvider::FromTransform(anchor);
    Engine::Task<void> flight = EarnEffect::MoveOneParticleAsync(Engine::Ref<Engine::GameObject>(particle), 0.5f, target);
    Run(0.25);
    anchor->SetPosition(anchor->position() + Engine::Vector3{50, -40, 0});
    // Copied now, because the anchor goes away with the widget and must not be read after that.
    const Engine::Vector3 moved = anchor->position();
    // Needed before the destruction: the provider can only fall back on a position it has read,
    // and without these frames that would be the one from before the move.
    Run(0.05);  // the flight reads the moved target
    Engine::DestroyImmediate(widget->gameObject());
    // The flight lasts 0.5 s and 0.30 s have passed, so this takes it to 0.55 s, just past its
    // end.
    Run(0.25);
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_NEAR(particle->transform()->position().x, moved.x, 0.01f);
    EXPECT_NEAR(particle->transform()->position().y, moved.y, 0.01f);
    EXPECT_FLOAT_EQ(EarnEffect::TranslateProgressX(1, 0.999f), 1.0f);
    EXPECT_FLOAT_EQ(EarnEffect::TranslateProgressY(1, 1), 1.0f) << "no division by zero at the end";
}

TEST_F(EarnEffectTest, APencilStreamPausesTheRefillUntilTheLastArrivalAndResumesItOnce) {
    MoneyWidgetTemplates::CreatePencilWidget(Canvas, {1, 1}, {-200, -200}, Values, Pencils);
    Engine::Task<void> task = Effect->PlayAsync(GameBase::Pencil(3), {540, 960}, 0.2f);
    // The pause is taken when the call is made, not when the first particle appears after the 0.2
    // s delay.
    EXPECT_TRUE(Flag->IsPaused());
    int shown = Values->Pencil.Raw();
    // Arrivals fall at 1.40, 1.53 and 1.66 s. This stops at 1.61 s, with two landed, and the next
    // 0.1 s brings in the third.
    Run(1.2 + 0.2 + 0.13 * 2 - 0.05);
    EXPECT_EQ(Values->Pencil.Raw(), shown + 2);
    EXPECT_TRUE(Flag->IsPaused()) << "still paused before the third arrival";
    Run(0.1);
    EXPECT_EQ(Values->Pencil.Raw(), shown + 3);
    EXPECT_FALSE(Flag->IsPaused()) << "resumed by the third arrival";
    Run(0.5);
    EXPECT_TRUE(task.IsCompleted());
    // One more balanced pause and release, made after the task has ended; a hold left over from
    // the stream would keep the flag paused here.
    auto extra = Flag->Pause();
    extra.Dispose();
    EXPECT_FALSE(Flag->IsPaused()) << "resumed exactly once: the counter is back at 0";
}

TEST_F(EarnEffectTest, NoPencilsTakeNoPauseAndAnAbandonedStreamStillResumes) {
    Engine::Task<void> none = Effect->PlayAsync(GameBase::Pencil(0), {540, 960}, 0.0f);
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_FALSE(Flag->IsPaused()) << "an amount of 0 does not pause the refill";
    {
        // The scope needs a name: an unnamed result would be destroyed at the end of the statement
        // and resume the refill before the check.
        auto scope = Effect->PausePencilUpdate();
        EXPECT_TRUE(Flag->IsPaused());
    }
    EXPECT_FALSE(Flag->IsPaused()) << "the pause scope resumes when it goes";
    {
        Engine::Task<void> stream = Effect->PlayAsync(GameBase::Pencil(4), {540, 960}, 0.0f);
        // At 0.5 s no particle has landed yet, as the first arrival is due at 1.2 s, so the pause
        // is still held when the particles are destroyed.
        Run(0.5);
        EXPECT_TRUE(Flag->IsPaused());
        // Every particle is taken away mid-flight (a scene change): the stream still ends.
        for (int i = Canvas->transform()->childCount() - 1; i >= 0; --i) {
            // The loop runs from the last child down because destroying a child removes it from
            // the list and shifts the ones after it. The name check spares the widgets on the same
            // canvas.
            Engine::GameObject* child = Canvas->transform()->GetChild(i)->gameObject();
            if (child->GetName() == "PencilParticle") Engine::DestroyImmediate(child);
        }
        // Takes the time to 2.5 s, past the point where an undisturbed stream of four would have
        // ended, at about 1.9 s.
        Run(2.0);
        EXPECT_TRUE(stream.IsCompleted());
    }
    EXPECT_FALSE(Flag->IsPaused()) << "the pause is given back on every path";
}

TEST_F(EarnEffectTest, TheFallbackWidgetStaysUpForTheWholeOfALongStream) {
    FallbackMoneyWidgetController* fallback = MoneyWidgetRegistry::FallbackGoldWidgetController();
    Wallet->PlusGold(GameBase::Gold(20));
    Engine::Task<void> task = Effect->PlayAsync(GameBase::Gold(20), {540, 960}, 0.0f);
    // The last of 20 arrives at about 1.2 + 0.13 x 19 = 3.67 s, beyond the 1.92 s hold.
    double lowest = 1;
    // Samples the alpha every 0.1 s up to 3.8 s, just after the last landing. Samples up to 0.2 s
    // are left out, so the widget may still be appearing then.
    for (int i = 0; i < 38; ++i) {
        Run(0.1);
        if (Elapsed > 0.2) lowest = std::min(lowest, double(fallback->GetComponent<Engine::CanvasGroup>()->alpha()));
    }
    EXPECT_EQ(GoldShown.size(), 20u);
    EXPECT_NEAR(lowest, 1.0, 1e-3) << "visible until the last particle has landed";
    Run(0.4);
    EXPECT_TRUE(task.IsCompleted());
    // Leaves time for the hold and the fade after the last coin; the holder count must also be
    // back at 0, or something would still be keeping the widget up.
    Run(2.2);
    EXPECT_NEAR(fallback->GetComponent<Engine::CanvasGroup>()->alpha(), 0.0f, 1e-3) << "and gone after the stream";
    EXPECT_EQ(fallback->HolderCount(), 0);
}

TEST_F(EarnEffectTest, ScatterDistancesLieBetween120And149) {
    for (int i = 0; i < 40; ++i) {
        auto* particle = Engine::GameObject::CreateUI("P", Canvas);
        Engine::Task<void> shot =
            GameServices::EarnEffectPlayerUtils::ShootParticleToRandomDirectionAsync(Engine::Ref<Engine::GameObject>(particle), 0.3f);
        // 0.4 s of frames for a 0.3 s shot, so the particle has come to rest before its distance
        // is measured.
        Frames(40, 0.01);
        ASSERT_TRUE(shot.IsCompleted());
        const Engine::Vector2 p = particle->rectTransform()->anchoredPosition();
        const float d = std::sqrt(p.x * p.x + p.y * p.y);
        // The bounds are widened by 0.01 because the distance is recomputed from rounded float
        // coordinates.
        EXPECT_GE(d, 119.99f);
        EXPECT_LT(d, 149.01f);
        Engine::DestroyImmediate(particle);
    }
}

// Uses the plain fixture, without the fallback widgets and the gold log.
class PencilDaemonTest : public CurrencyFixture {};

TEST_F(PencilDaemonTest, RefillsOnceASecondSkipsPausedTicksAndCatchesUpAfterAnAppPause) {
    *Pencils = GameModels::PencilState(7, Now() + Core::Second(1));
    // Replacing the pencil state does not by itself update the shown value, so the two are brought
    // in line by hand here and after each later change.
    Values->SetPencil(Pencils->Pencil());
    PencilWidget* widget = MoneyWidgetTemplates::CreatePencilWidget(Canvas, {1, 1}, {-200, -200}, Values, Pencils);
    GameServices::PencilUpdateDaemon daemon(Pencils, *Values, *Flag);
    Frames(1, 0.5);
    EXPECT_EQ(Pencils->Pencil().Raw(), 7) << "the first tick comes a second after construction";
    Frames(3, 0.5);
    EXPECT_EQ(Pencils->Pencil().Raw(), 8);
    EXPECT_EQ(Values->Pencil.Raw(), 8);
    EXPECT_EQ(widget->Count->text(), "8");
    EXPECT_FALSE(widget->Timer->gameObject()->activeSelf());
    Frames(3, 1.0);
    EXPECT_EQ(Values->Pencil.Raw(), 8) << "at the maximum a tick adds nothing";

    // Paused: refill times pass and nothing is added; the next tick after resuming adds all.
    Pencils->ForceSpend(GameBase::Pencil(3), Now());
    Values->SetPencil(Pencils->Pencil());
    {
        auto pause = Flag->Pause();
        // With one refill per 900 s, two fall due at 1800 s. The three paused ticks pass that time
        // and leave the count at 5; the first tick after the pause adds both, giving 7.
        Clock->Advance(1800.5);
        Frames(3, 1.0);
        EXPECT_EQ(Pencils->Pencil().Raw(), 5);
    }
    Frames(1, 1.0);
    EXPECT_EQ(Pencils->Pencil().Raw(), 7);
    EXPECT_EQ(Values->Pencil.Raw(), 7);

    // The app in the background for an hour: no frames, the wall clock moves on.
    struct Case {
        int Start;
        int After;
    } cases[] = {{2, 6}, {6, 8}};
    // The first refill is due after 900 s and the rest at 900 s intervals, so 3601 s cover four.
    // From 2 that gives 6; from 6 it would give 10, but the count stops at 8.
    for (const auto& c : cases) {
        *Pencils = GameModels::PencilState(static_cast<std::uint16_t>(c.Start), Now() + Core::Second(900));
        Values->SetPencil(Pencils->Pencil());
        Clock->Advance(3601);
        // Clock and frame are moved separately here: Frames(1, 3601) would do the same, while a
        // step alone would leave the wall clock, and so the refills, behind.
        Engine::FrameLoop::Main().Step(3601);  // the first frame after the pause
        EXPECT_EQ(Pencils->Pencil().Raw(), c.After) << "from " << c.Start;
        EXPECT_EQ(Values->Pencil.Raw(), c.After);
    }
    daemon.Dispose();
    Pencils->ForceSpend(GameBase::Pencil::One, Now());
    // More than five refill intervals pass, so a daemon still running would have brought the count
    // back to 8.
    Clock->Advance(5000);
    Frames(3, 1.0);
    EXPECT_EQ(Pencils->Pencil().Raw(), 7) << "a disposed daemon does nothing";
}

}  // namespace
}  // namespace CurrencyTest

namespace CurrencyTest {
namespace {

TEST_F(EarnEffectTest, TheInstallerBindsTheEffectOverTheContainersValuesAndFlag) {
    Engine::DiContainer container;
    container.BindInstance(Values);
    container.BindInstance(Flag);
    GameServices::MoneyEarnEffectInstaller installer;
    container.Install(installer);
    auto effect = container.Resolve<GameServices::MoneyEarnEffect>();
    ASSERT_NE(effect, nullptr);
    // Compares pointers, not contents: the effect must share the bound objects, or its count-up
    // and its pauses would not reach the rest of the game.
    EXPECT_EQ(effect->_displayValues, Values);
    EXPECT_EQ(effect->_pencilUpdateFlag, Flag);
    EXPECT_EQ(container.Resolve<GameServices::MoneyEarnEffect>(), effect) << "one instance";
}

}  // namespace
}  // namespace CurrencyTest
