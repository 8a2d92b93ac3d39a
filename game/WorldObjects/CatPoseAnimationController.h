#pragma once
// The pose and animation loop of a cat: holds one pose at a time, lifts the cat by
// the pose's height above its anchor and lets a random sequence looper play the
// pose's sequences by weight, endlessly.
#include <memory>
#include <string>
#include <string_view>

#include "GameBase/CatPose.h"
#include "WorldObjects/CatPoseConfig.h"
#include "FrameworkScene/SwfRandomSequenceLooper.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class VectorClipController;
class VectorClip;
}  // namespace Engine

namespace WorldObjects {

class CatPoseAnimationController : public Engine::Component {
public:
    // Set on the template.
    Engine::VectorClipController* _swfClipController = nullptr;

    // Holds the definition, lifts the cat to (0, the pose's lift, 0) and restarts the
    // loop with a fresh pick.
    void PlayPose(const CatPoseDef& def);
    // The table's definition of the pose (CatPoseConfig::Instance).
    void PlayPose(GameBase::CatPoseType pose);
    // Puts the cat at an exact point of an animation: the pose is held and the lift
    // applied as PlayPose does, then the clip shows the sequence at the frame; the
    // loop is not restarted (when that sequence ends, the next pick is from the pose).
    void SetPose(GameBase::CatPoseType pose, std::string_view sequence, int frame);

    GameBase::CatPoseType Pose() const { return _currentPoseDef.Type; }
    // The clip's current sequence (empty without a clip).
    std::string Sequence() const;
    Engine::Color Tint() const;
    void SetTint(Engine::Color tint);
    float Alpha() const;
    void SetAlpha(float alpha);
    Engine::Tweener<float> DOFadeIn(float duration);
    Engine::Tweener<float> DOFadeOut(float duration);

    const Framework::SwfRandomSequenceLooper* Looper() const { return _randomSequenceLooper.get(); }

protected:
    void OnDestroy() override;

private:
    Engine::VectorClip* Clip() const;
    void Hold(const CatPoseDef& def);

    CatPoseDef _currentPoseDef;
    std::unique_ptr<Framework::SwfRandomSequenceLooper> _randomSequenceLooper;
};

}  // namespace WorldObjects
