// The purchase animation's particles: each flies from where it was first seen to a
// random point of the target rectangle and arrives when its life ends; a timeline's
// control clip starts, steps and stops the controller.
#include <gtest/gtest.h>

#include <memory>

#include "../Core/ScriptedRandom.h"
#include "GameFeature.InteriorShop/InteriorBoughtParticleController.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"

namespace {

using GameFeature::InteriorShop::InteriorBoughtParticleController;

struct ParticleScene {
    Engine::GameObject* Root = Engine::GameObject::Create("Root");
    Engine::ParticleSystem* System = nullptr;
    Engine::RectTransform* Target = nullptr;
    InteriorBoughtParticleController* Controller = nullptr;

    ParticleScene() {
        auto* psGo = Engine::GameObject::Create("Particles", Root->transform());
        psGo->transform()->SetPosition({1, 2, 0});
        System = psGo->AddComponent<Engine::ParticleSystem>();
        System->main.playOnAwake = false;
        System->main.startSpeed = 0;
        System->main.startLifetime = 2;
        System->emission.enabled = false;
        auto* targetGo = Engine::GameObject::CreateUI("Target", Root->transform());
        Target = targetGo->rectTransform();
        Target->SetSizeDelta({4, 2});
        Target->SetPosition({11, 7, 0});
        Controller = Root->AddComponent<InteriorBoughtParticleController>();
        Controller->_particleSystem = System;
        Controller->_targetTransform = Target;
    }
    Engine::Vector3 Position(int i) const { return System->Particles().at(static_cast<std::size_t>(i)).position; }
};

TEST(InteriorBoughtParticle, EachParticleFliesFromWhereItWasSeenToItsPointOfTheTarget) {
    ParticleScene scene;
    auto random = std::make_shared<CoreTest::ScriptedRandom>();
    Engine::Random::SetSource(random);
    scene.Controller->OnControlTimeStart();
    // The target's place in the particle system's space.
    EXPECT_NEAR(scene.Controller->TargetPos().x, 10, 1e-4);
    EXPECT_NEAR(scene.Controller->TargetPos().y, 5, 1e-4);

    scene.System->Emit(1);
    scene.System->Simulate(0.5f);  // a quarter of its life gone before it is first seen
    const Engine::Vector3 seenAt = scene.Position(0);
    random->Floats = {1.0f, 0.0f};  // the right edge and the bottom of the target
    scene.Controller->SetTime(0);
    EXPECT_EQ(scene.Controller->RecordedCount(), 1u);
    EXPECT_NEAR(scene.Position(0).x, seenAt.x, 1e-4) << "not moved when first seen";
    EXPECT_NEAR(scene.Position(0).y, seenAt.y, 1e-4);

    // Half of the rest of its life: half way; no new draw for a particle already seen.
    scene.System->Simulate(0.75f);
    scene.Controller->SetTime(123);
    EXPECT_NEAR(scene.Position(0).x, (seenAt.x + 12) / 2, 1e-3);
    EXPECT_NEAR(scene.Position(0).y, (seenAt.y + 4) / 2, 1e-3);
    EXPECT_FLOAT_EQ(scene.Position(0).z, 0);
    EXPECT_EQ(random->ValueCalls, 2);

    // A second particle born now gets its own point: the target's centre.
    random->Floats = {0.5f, 0.5f};
    scene.System->Emit(1);
    scene.Controller->SetTime(0);
    EXPECT_EQ(scene.Controller->RecordedCount(), 2u);
    scene.System->Simulate(0.745f);
    scene.Controller->SetTime(0);
    EXPECT_NEAR(scene.Position(0).x, 12, 0.05) << "arrives as its life ends";
    EXPECT_NEAR(scene.Position(0).y, 4, 0.05);
    // The newcomer, 0.745 s into its 2 s life, has gone 37 % of its way to the centre (10, 5).
    const Engine::Vector3 second = scene.Position(1);
    EXPECT_GT(second.x, 3.2f);
    EXPECT_LT(second.x, 4.2f);

    scene.Controller->OnControlTimeStop();
    EXPECT_EQ(scene.Controller->RecordedCount(), 0u);
    Engine::Random::SetSource(nullptr);
}

TEST(InteriorBoughtParticle, ProgressRuleAndTheControlClip) {
    using Info = InteriorBoughtParticleController::ParticleInfo;
    struct Case {
        float startProgress, progress, expectedX;
    };
    // From x 0 to x 10: progress since first seen, clamped; a particle seen at the very
    // end of its life stays where it was.
    const Case cases[] = {{0, 0.5f, 5}, {0.5f, 0.75f, 5}, {0.5f, 0.25f, 0}, {0.2f, 1.5f, 10}, {1, 1, 0}};
    for (const auto& c : cases) {
        const Info info{{0, 0, 3}, c.startProgress, {10, 0}};
        const Engine::Vector3 p = InteriorBoughtParticleController::PositionAt(info, c.progress);
        EXPECT_NEAR(p.x, c.expectedX, 1e-4) << c.startProgress << " " << c.progress;
        EXPECT_FLOAT_EQ(p.z, 0);
    }

    GameFeature::InteriorShop::InteriorBoughtParticleControlTrack::Register();
    ParticleScene scene;
    auto timeline = Engine::TimelineAsset::FromJson(
        R"({"duration": 2, "tracks": [{"name": "Particles", "type": "InteriorBoughtParticleControlTrack",
            "clips": [{"start": 0.5, "duration": 1}]}]})",
        "Bought");
    ASSERT_NE(timeline, nullptr);
    auto* director = scene.Root->AddComponent<Engine::PlayableDirector>();
    director->SetTimeUpdateMode(Engine::DirectorUpdateMode::Manual);
    director->SetPlayableAsset(timeline);
    director->SetGenericBinding(timeline->GetOutputTracks().at(0), scene.Controller);
    director->Play();
    director->Tick(0.25);
    EXPECT_FALSE(scene.Controller->IsRunning());
    scene.System->Emit(3);
    director->Tick(0.5);
    EXPECT_TRUE(scene.Controller->IsRunning());
    EXPECT_EQ(scene.Controller->RecordedCount(), 3u);
    director->Tick(1.0);
    EXPECT_FALSE(scene.Controller->IsRunning()) << "the clip ended";
    EXPECT_EQ(scene.Controller->RecordedCount(), 0u);
    // Stopping the director inside the clip stops the controller too.
    director->SetTime(0.8);
    director->Tick(0.01);
    ASSERT_TRUE(scene.Controller->IsRunning());
    director->Stop();
    EXPECT_FALSE(scene.Controller->IsRunning());
}

}  // namespace
