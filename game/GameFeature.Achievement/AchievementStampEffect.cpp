/*
 * Runs the claim effect as tweens that are all started in one call and spaced out by their delays:
 * the stamp lands at 0.25 s, the ring spreads from 0.25 to 0.70 s, and the whole group fades from
 * 0.8 to 1.1 s. Each start pose is written directly before its tween is made. The three references
 * come from the template, and a missing one just drops its part of the effect.
 */
#include "GameFeature.Achievement/AchievementStampEffect.h"

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::Achievement {

void AchievementStampEffect::Play(float angle) {
    const Engine::Ref<Engine::GameObject> self(gameObject());
    // Captures a Ref and not this, so the test can still be asked once the object is gone.
    auto alive = [self] { return self.alive(); };
    if (_stamp) {
        Engine::Transform* t = _stamp->transform();
        t->SetLocalEulerAngles({0, 0, angle});
        t->SetLocalScale({StartScale, StartScale, 1});
        Engine::Color c = _stamp->color();
        c.a = 0.2f;
        _stamp->SetColor(c);
        Engine::DOScale(*t, 1.0f, DropSeconds).SetEase(Engine::Ease::InQuad).SetTarget(t, alive);
        Engine::DOFade(*_stamp, 1.0f, DropSeconds).SetTarget(_stamp.get(), alive);
    }
    if (_ring) {
        Engine::Transform* t = _ring->transform();
        t->SetLocalScale({0.8f, 0.8f, 1});
        Engine::Color c = _ring->color();
        c.a = 0;
        _ring->SetColor(c);
        // The ring shows at the impact and spreads out as it fades.
        const Engine::Ref<Engine::Image> ring = _ring;
        Engine::DOScale(*t, RingEndScale, RingSeconds).SetDelay(DropSeconds).SetEase(Engine::Ease::OutQuad).SetTarget(t, alive);
        // Full at the impact (the start value), then gone by the end of the spread.
        Engine::Tweens::To([] { return 1.0f; },
                           [ring](float a) {
                               // The image may have been destroyed since the tween was made.
                               if (!ring) return;
                               Engine::Color col = ring->color();
                               col.a = a;
                               ring->SetColor(col);
                           },
                           0.0f, RingSeconds)
            .SetDelay(DropSeconds)
            .SetTarget(ring.get(), alive);
    }
    if (_group) {
        _group->SetAlpha(1);
        Engine::DOFade(*_group, 0.0f, FadeSeconds).SetDelay(HoldUntilSeconds).SetTarget(_group.get(), alive);
    }
    // An empty tween used as a timer: its value goes nowhere and just the completion matters.
    Engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, LifeSeconds)
        .SetTarget(this, alive)
        .OnComplete([self] {
            if (self) Engine::Destroy(self.get());
        });
}

}  // namespace GameFeature::Achievement
