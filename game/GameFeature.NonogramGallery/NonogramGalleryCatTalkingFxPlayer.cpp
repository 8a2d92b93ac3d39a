/*
 * Scatters the cats when enabled, then runs an endless coroutine that makes them wobble in turn.
 * The token ties each loop to one enabling: OnEnable and OnDisable both raise it, and a loop
 * holding an older value ends after its current wait.
 */
#include "GameFeature.NonogramGallery/NonogramGalleryCatTalkingFxPlayer.h"

#include <cmath>

#include "engine/Core/Random.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"

namespace GameFeature::NonogramGallery {

void NonogramGalleryCatTalkingFxPlayer::OnEnable() {
    for (Engine::Transform* cat : _cats) {
        // A random point inside the circle of the spread.
        const float angle = Engine::Random::Value() * 6.2831853f;
        // The square root spreads the points evenly over the area; without it they would crowd the
        // centre. A draw of 0.25 with a spread of 30 gives radius 15.
        const float radius = _positionSpread * std::sqrt(Engine::Random::Value());
        cat->SetLocalPosition({radius * std::cos(angle), radius * std::sin(angle), 0});
    }
    ++_token;
    if (!_cats.empty()) Loop(_token).Forget();
}

void NonogramGalleryCatTalkingFxPlayer::OnDisable() {
    ++_token;
    for (Engine::Transform* cat : _cats) {
        // Killed before the reset, or a running tween would overwrite the scale again.
        Engine::Tweens::Kill(cat);
        cat->SetLocalScale({1, 1, 1});
    }
}

Engine::Task<void> NonogramGalleryCatTalkingFxPlayer::Loop(std::uint32_t token) {
    const Engine::Ref<NonogramGalleryCatTalkingFxPlayer> self(this);
    int i = Engine::Random::Range(0, static_cast<int>(_cats.size()));
    for (;;) {
        const float wait = _talkIntervalMin + (_talkIntervalMax - _talkIntervalMin) * Engine::Random::Value();
        co_await Engine::Delay(wait);
        // The reference catches a destroyed player, the token one that was disabled, even if
        // enabled again during the wait.
        if (!self || _token != token) co_return;
        const int n = Engine::Random::Range(_tweenCountMin, _tweenCountMax);
        // Each wobble is two half-length passes, so the even count ends at the starting scale.
        // With n = 3 and 0.12 seconds, six passes of 0.06 take 0.36, the same time as the wait
        // below.
        Engine::DOScale(*_cats[static_cast<std::size_t>(i)], Engine::Vector3(_tweenScaleX, _tweenScaleY, 0), _tweenDuration * 0.5f)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(2 * n, Engine::LoopType::Yoyo);
        i = (i + 1) % static_cast<int>(_cats.size());
        co_await Engine::Delay(_tweenDuration * static_cast<float>(n));
        if (!self || _token != token) co_return;
    }
}

}  // namespace GameFeature::NonogramGallery
