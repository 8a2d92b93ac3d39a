/*
 * Runs a particle system through fixed time steps and checks its counts, motion, seeding and
 * drawing. The fixture stops the system that began on awake, clears it and gives it a fixed seed
 * and a lifetime of 5 s; each test then sets its modules, plays or emits by hand, and steps with
 * Simulate instead of the frame loop. Only the last test renders, to show that particles in world
 * space are drawn where they are.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Animation/ParticleSystem.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace Engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Main().ResetClocks();
        go = GameObject::Create("Fx");
        ps = go->AddComponent<ParticleSystem>();  // plays on awake with an automatic seed
        // The system is already running with a seed of its own at this point. It is stopped and
        // emptied so that the seed set below counts for the next start.
        ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
        ps->main.startLifetime = 5;
    }
    void Run(int steps, float dt = 0.1f) {
        for (int i = 0; i < steps; ++i) ps->Simulate(dt);
    }
    GameObject* go = nullptr;
    ParticleSystem* ps = nullptr;
};

// The burst at 0 gives 5 particles and 0.1 s at 10 a second gives one more, so 6. Emission ends at
// 1.0 s, before the burst at 2.0 is due. The last particles live 0.3 s longer, and the system
// counts as playing until they are gone at 1.3 s.
TEST_F(ParticleSystemTest, RateAndBurstsOverOneCycleThenTheSystemRunsDown) {
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startLifetime = 0.3f;
    ps->emission.rateOverTime = 10;
    ps->emission.bursts = {{0, 5}, {0.5f, 3}, {2.0f, 100}};  // the last lies past the end
    ps->Play();
    EXPECT_TRUE(ps->isEmitting());
    Run(1);
    EXPECT_EQ(ps->particleCount(), 6);  // the first burst and one from the rate
    Run(5);  // 0.6 s
    EXPECT_TRUE(ps->isPlaying());
    Run(4);  // 1.0 s: emission over
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // still alive
    Run(3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, LoopingEmitsAtItsRateAcrossCyclesAndLongSteps) {
    ps->main.duration = 0.25f;
    ps->emission.rateOverTime = 16;
    ps->emission.bursts = {{0, 2}};
    ps->Play();
    Run(8, 0.125f);  // 1 s: 16 from the rate, 2 per cycle from four cycles
    EXPECT_EQ(ps->particleCount(), 24);
    // Clear removes the particles but not the playing state. One long step must then pass through
    // four cycles of 0.25 s and fire the burst of each: 16 + 4 * 2 = 24, the same as in eight
    // short steps.
    ps->Clear();
    ps->Simulate(1.0f);  // the next second in one step
    EXPECT_EQ(ps->particleCount(), 24);
}

TEST_F(ParticleSystemTest, StopPauseAndEmitWhileStopped) {
    ps->emission.rateOverTime = 10;
    ps->Play();
    Run(5);
    // Paused steps neither emit nor reset anything, so the count goes on from 5 to 6 after the
    // resume. A plain Stop ends emission but keeps the living particles, while the clearing Stop
    // below removes them too.
    ps->Pause();
    Run(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Play();  // resumes
    Run(1);
    EXPECT_EQ(ps->particleCount(), 6);
    ps->Stop();
    Run(5);
    EXPECT_EQ(ps->particleCount(), 6);  // alive until their lifetime ends
    EXPECT_FALSE(ps->isEmitting());
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());

    ps->main.startSpeed = 2;
    ps->Emit(3);  // not playing: the particles still move and age
    EXPECT_EQ(ps->particleCount(), 3);
    Run(1);
    EXPECT_NEAR(ps->Particles()[0].remainingLifetime, 4.9f, 1e-5f);
    EXPECT_GT(ps->Particles()[0].velocity.Magnitude(), 1.99f);
}

TEST_F(ParticleSystemTest, GravityShapesAndLimits) {
    ps->main.startSpeed = 0;
    ps->main.gravityModifier = 1;
    ps->shape.enabled = false;
    ps->Emit(1);
    // Ten steps are 1 s, which gives a speed of 9.81 downwards. The exact fall is 4.905; stepping
    // at 0.1 s gives about 4.4 or 5.4 depending on whether position or velocity moves first, so
    // the bound is a loose 4.
    Run(10);
    EXPECT_NEAR(ps->Particles()[0].velocity.y, -9.81f, 1e-3f);
    EXPECT_LT(ps->Particles()[0].position.y, -4.0f);
    ps->Clear();
    ps->main.gravityModifier = 0;

    ps->main.startSpeed = 1;
    ps->shape.enabled = true;
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = 2;
    ps->Emit(200);
    // Position and velocity lie on one line when their cross product x * vy - y * vx is zero.
    for (const auto& p : ps->Particles()) {
        EXPECT_LE(p.position.Magnitude(), 2.0001f);
        // Outward: the velocity points along the position.
        EXPECT_NEAR(p.position.x * p.velocity.y - p.position.y * p.velocity.x, 0.0f, 1e-4f);
    }
    ps->Clear();
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 30;
    ps->Emit(200);
    // The cone opens around +y. At speed 1 a particle tilted by the full 30 degrees still has a y
    // velocity of cos 30, about 0.866, so none may be below that.
    for (const auto& p : ps->Particles()) EXPECT_GE(p.velocity.y, std::cos(30 * 3.14159265f / 180) - 1e-4f);
    ps->Clear();
    ps->main.maxParticles = 10;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, ParticlesCanBeReadAndWrittenBack) {
    // Red and blue both have no green, so a mix of the two has none either, whatever the random
    // draw.
    ps->main.startColor = MinMaxColor(Color::red(), Color::blue());
    ps->main.startSize = MinMaxFloat(0.1f, 0.3f);
    ps->Emit(4);
    std::vector<Particle> buffer(10);
    ASSERT_EQ(ps->GetParticles(buffer), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(buffer[static_cast<size_t>(i)].startSize, 0.1f);
        EXPECT_LE(buffer[static_cast<size_t>(i)].startSize, 0.3f);
        EXPECT_EQ(buffer[static_cast<size_t>(i)].startColor.g, 0.0f);
    }
    buffer[0].position = {5, 5, 0};
    buffer[1].remainingLifetime = 0;  // dropped
    // Only the 4 filled entries are passed, not the whole buffer of 10. The one with no lifetime
    // left is dropped and the others keep their order.
    ps->SetParticles(std::span<const Particle>(buffer.data(), 4));
    ASSERT_EQ(ps->particleCount(), 3);
    EXPECT_EQ(ps->Particles()[0].position.x, 5.0f);
}

// Each run stops with a clear and plays again, which starts the random sequence over from the
// seed. An automatic seed is drawn from the global Random, so setting that to the same state
// before each run makes those runs repeat as well.
TEST_F(ParticleSystemTest, SeedsMakeRunsRepeatable) {
    auto positions = [&] {
        ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->shape.shapeType = ParticleSystemShapeType::Box;
        ps->Play();
        ps->Emit(5);
        std::vector<float> xs;
        for (const auto& p : ps->Particles()) xs.push_back(p.position.x);
        return xs;
    };
    auto first = positions();
    EXPECT_EQ(positions(), first);
    ps->useAutoRandomSeed = true;
    Random::InitState(99);
    auto a = positions();
    Random::InitState(99);
    EXPECT_EQ(positions(), a);
    EXPECT_NE(a, first);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhenTheSystemMoves) {
    ps->main.startSpeed = 0;
    ps->shape.enabled = false;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    go->transform()->SetPosition({3, 0, 0});
    ps->Emit(1);
    go->transform()->SetPosition({-3, 0, 0});
    EXPECT_NEAR(ps->Particles()[0].position.x, 3.0f, 1e-5f);

    // Drawn where it is in the world: a dot of size 1 at x = 3, and a new one at x = -3.
    auto renderer = Renderer::CreateOffscreen(64, 64);
    ASSERT_TRUE(renderer);
    Screen::SetResolution(64, 64);
    auto* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // The view is 16 units high on 64 pixels. A particle at x = 3 is therefore 12 pixels right of
    // the centre column 32, and a dot of size 1 is 4 pixels wide.
    cam->SetOrthographicSize(8);  // 4 px a unit
    cam->SetBackgroundColor(Color::black());
    auto first = ps->Particles()[0];
    first.startSize = 1;
    ps->SetParticles(std::span<const Particle>(&first, 1));
    // Start values reach only particles emitted afterwards: the one written back stays white and
    // the new one is green.
    ps->main.startSize = 1;
    ps->main.startColor = Color::green();
    ps->Emit(1);
    RenderPipeline::RenderCamera(*renderer, *cam);
    auto px = renderer->ReadPixels();
    EXPECT_EQ(px->PixelFromTop(32 + 12, 32), Color32(255, 255, 255));
    EXPECT_EQ(px->PixelFromTop(32 - 12, 32), Color32(0, 255, 0));
    EXPECT_EQ(px->PixelFromTop(32, 32), Color32(0, 0, 0));
}

}  // namespace
