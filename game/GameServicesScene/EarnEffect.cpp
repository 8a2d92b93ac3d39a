/*
 * Plays a stream of particles from a screen point to a target. PlayWithArrivalAsync creates them
 * one by one and gives each a ParticleChain: scatter, pause, flight, then the callback. Objects
 * can be destroyed during any wait, so the coroutines hold Refs and look the object up again after
 * resuming. The flight asks the TargetPositionProvider for the goal at each step, and so follows a
 * target that moves. Only the last chain is awaited; the earlier ones run on their own.
 */
#include "GameServicesScene/EarnEffect.h"

#include <cmath>
#include <numbers>

#include "Core/DebugLogger.h"
#include "CoreScene/CanvasRegistry.h"
#include "FrameworkScene/SfxPlayer.h"
#include "TimelineUtils/TimelineHaptics.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenTask.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameServices {

namespace {
Core::DebugLogger Logger() { return Core::DebugLogger("EarnEffect"); }

// Shared by all copies of one provider, so every particle of a stream sees the same last known
// position.
struct LastPosition {
    Engine::Ref<Engine::Transform> Target;
    Engine::Vector2 Last{0, 0};
};
}  // namespace

TargetPositionProvider TargetPositionProvider::FromTransform(Engine::Transform* target) {
    auto state = std::make_shared<LastPosition>();
    state->Target = Engine::Ref<Engine::Transform>(target);
    // Read once at creation, so that a target destroyed before the first query still leaves a real
    // position. A null target leaves (0, 0).
    if (target) state->Last = {target->position().x, target->position().y};
    return TargetPositionProvider([state] {
        if (Engine::Transform* t = state->Target.get()) state->Last = {t->position().x, t->position().y};
        return state->Last;
    });
}

Engine::GameObject* EarnEffect::InstantiateOneParticle(const Engine::Prefab& particleTemplate, Engine::Vector2 hudPosition) {
    Engine::GameObject* particle = Engine::Instantiate(particleTemplate, Core::CanvasRegistry::Effect());
    Engine::Vector3 p = particle->transform()->position();
    particle->transform()->SetPosition({hudPosition.x, hudPosition.y, p.z});
    // The image starts transparent so that the fade has something to cover; a particle without an
    // Image is simply visible at once.
    if (auto* image = particle->GetComponent<Engine::Image>()) {
        Engine::Color c = image->color();
        c.a = 0;
        image->SetColor(c);
        Engine::DOFade(*image, 1.0f, 0.3f);
    }
    Framework::SfxPlayer::SafePlay("Sfx_Bbong");
    return particle;
}

float EarnEffect::TranslateProgressX(float progress, float previousProgress) {
    auto s = [](float t) { return 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f); };
    const float rest = 1.0f - s(previousProgress);
    // Near the end nothing is left to divide by, so the step goes all the way to the target.
    return rest <= 1e-6f ? 1.0f : (s(progress) - s(previousProgress)) / rest;
}

// The same scheme with a cubic curve. At half time y has covered 0.125 of its way and x about
// 0.293, which is what bends the path.
float EarnEffect::TranslateProgressY(float progress, float previousProgress) {
    auto c = [](float t) { return t * t * t; };
    const float rest = 1.0f - c(previousProgress);
    return rest <= 1e-6f ? 1.0f : (c(progress) - c(previousProgress)) / rest;
}

Engine::Task<void> EarnEffectPlayerUtils::ShootParticleToRandomDirectionAsync(Engine::Ref<Engine::GameObject> particle,
                                                                             float duration) {
    const int angle = Engine::Random::Range(0, 360);
    const int distance = Engine::Random::Range(120, 150);
    Engine::GameObject* go = particle.get();
    // Without a RectTransform the scatter is skipped, and the chain goes on to its pause and
    // flight.
    if (!go || !go->rectTransform()) co_return;
    Engine::RectTransform& rect = *go->rectTransform();
    const float rad = static_cast<float>(angle) * std::numbers::pi_v<float> / 180.0f;
    // The end is fixed here from the present position: an angle of 90 and a distance of 120 move
    // the particle by about (0, 120).
    const Engine::Vector2 end =
        rect.anchoredPosition() + Engine::Vector2{std::cos(rad), std::sin(rad)} * static_cast<float>(distance);
    Engine::Tween tween = Engine::DOAnchorPos(rect, end, duration).SetEase(Engine::Ease::OutCubic);
    co_await Engine::AwaitCompletion(tween);
}

Engine::Task<void> EarnEffect::MoveOneParticleAsync(Engine::Ref<Engine::GameObject> particle, float duration,
                                                    TargetPositionProvider target,
                                                    std::shared_ptr<const Engine::Prefab> pangFx) {
    Engine::GameObject* go = particle.get();
    if (!go) co_return;
    // Taken before the flight, as the arrival effect needs the parent after the wait.
    Engine::Ref<Engine::Transform> parent(go->transform()->parent());
    Engine::Ref<Engine::Transform> moving(go->transform());
    auto progress = std::make_shared<float>(0.0f);
    Engine::Tween flight = Engine::Tweens::To([progress] { return *progress; },
                                              [progress, moving, target](float v) {
                                                  // The previous progress must be read before it is
                                                  // overwritten, since both step fractions are
                                                  // computed from the old and new values together.
                                                  const float u = *progress;
                                                  *progress = v;
                                                  Engine::Transform* t = moving.get();
                                                  if (!t) return;
                                                  const Engine::Vector3 p = t->position();
                                                  const Engine::Vector2 goal = target();
                                                  const float fx = EarnEffect::TranslateProgressX(v, u);
                                                  const float fy = EarnEffect::TranslateProgressY(v, u);
                                                  t->SetPosition({p.x + (goal.x - p.x) * fx, p.y + (goal.y - p.y) * fy, p.z});
                                              },
                                              1.0f, duration)
                               .SetEase(Engine::Ease::Linear)
                               .SetTarget(go->transform(), [moving] { return static_cast<bool>(moving); });
    co_await Engine::AwaitCompletion(flight);
    Engine::GameObject* arrived = particle.get();
    if (!arrived) co_return;
    Framework::SfxPlayer::SafePlay("Sfx_CoinEarn");
    if (const auto& haptics = TimelineUtils::TimelineHaptics::Get()) haptics->Impact(TimelineUtils::ImpactFeedback::Light);
    // Not awaited: the caller's callback runs while the particle is still shrinking. The Ref is
    // checked again at the end because something else may have destroyed the particle meanwhile.
    Engine::DOScale(*arrived->transform(), 0.0f, 0.15f).SetEase(Engine::Ease::Linear).OnComplete([particle] {
        if (Engine::GameObject* g = particle.get()) Engine::Destroy(g);
    });
    if (pangFx && parent) {
        // Placed under the parent and not under the particle, which would shrink it and take it
        // along when destroyed.
        Engine::GameObject* pang = Engine::Instantiate(*pangFx, parent.get());
        pang->transform()->SetPosition(arrived->transform()->position());
    }
}

namespace {
// The parameters are taken by value because a forgotten chain outlives the loop pass that started
// it; references would dangle.
Engine::Task<void> ParticleChain(Engine::Ref<Engine::GameObject> particle, int index, int count, TargetPositionProvider target,
                                 float moveDelay, ReachCallback onReach, std::shared_ptr<const Engine::Prefab> pangFx) {
    co_await EarnEffectPlayerUtils::ShootParticleToRandomDirectionAsync(particle, 0.3f);
    co_await Engine::Delay(moveDelay);
    // Each flight lasts 0.05 s longer than the one before, on top of the 0.08 s between starts.
    // With no move delay, particle 2 starts at 0.16 and lands at 0.16 + 0.3 + 1.0 = 1.46 s.
    co_await EarnEffect::MoveOneParticleAsync(particle, 0.9f + 0.05f * static_cast<float>(index), target, pangFx);
    // Called even when the particle is gone, so a callback that counts arrivals still gets its
    // step; it must accept a null particle.
    if (onReach) onReach(particle.get(), count, index);
}
}  // namespace

Engine::Task<void> EarnEffect::PlayAsync(std::shared_ptr<const Engine::Prefab> particleTemplate, int count,
                                         Engine::Vector2 hudCenter, TargetPositionProvider target, float moveDelay,
                                         ReachCallback onReach) {
    return PlayWithArrivalAsync(std::move(particleTemplate), count, hudCenter, std::move(target), moveDelay,
                                std::move(onReach), nullptr);
}

Engine::Task<void> EarnEffect::PlayWithArrivalAsync(std::shared_ptr<const Engine::Prefab> particleTemplate, int count,
                                                    Engine::Vector2 hudCenter, TargetPositionProvider target,
                                                    float moveDelay, ReachCallback onReach,
                                                    std::shared_ptr<const Engine::Prefab> pangFx) {
    if (count <= 0 || !particleTemplate) co_return;
    for (int i = 0; i < count; ++i) {
        Engine::Ref<Engine::GameObject> particle(InstantiateOneParticle(*particleTemplate, hudCenter));
        Engine::Task<void> chain = ParticleChain(particle, i, count, target, moveDelay, onReach, pangFx);
        // The last particle has the latest start and the longest flight, so waiting for it alone
        // covers the stream. A count of 1 goes straight to the awaited branch.
        if (i != count - 1) {
            chain.Forget();
            co_await Engine::Delay(0.08);
            continue;
        }
        try {
            co_await chain;
        } catch (const std::exception& e) {
            // Catches failures of the last chain, including those thrown by its callback; the task
            // then ends normally, without the closing pause.
            Logger().Exception(e);
            co_return;
        }
        // Leaves time for the 0.15 s shrink of the last particle to finish before the task
        // completes.
        co_await Engine::Delay(0.3);
    }
}

}  // namespace GameServices
