#pragma once
// The cats on a finished theme's page chatting: while enabled, one cat after another
// wobbles its scale a few times at random intervals. Disabling stops the loop and sets
// every cat back to its size.
#include <cstdint>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::NonogramGallery {

class NonogramGalleryCatTalkingFxPlayer final : public Engine::Component {
public:
    std::vector<Engine::Transform*> _cats;
    float _positionSpread = 30;
    float _talkIntervalMin = 1.2f, _talkIntervalMax = 3.0f;
    int _tweenCountMin = 2, _tweenCountMax = 5;  // max excluded
    float _tweenDuration = 0.12f;
    float _tweenScaleX = 0.98f, _tweenScaleY = 1.04f;
    std::uint32_t _token = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<void> Loop(std::uint32_t token);
};

}  // namespace GameFeature::NonogramGallery
