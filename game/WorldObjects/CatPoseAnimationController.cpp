/*
 * Holds a cat's current pose and passes its sequences and weights to a looper that drives the
 * clip. Both ways of posing go through Hold, which sets the definition, the sequences and the
 * lift; PlayPose then starts the loop, while SetPose moves the clip directly. Tint, alpha and
 * fades act on the clip alone and leave the pose untouched.
 */
#include "WorldObjects/CatPoseAnimationController.h"

#include "Core/Exceptions.h"
#include "WorldObjects/SwfClipUtils.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Scene/Transform.h"

namespace WorldObjects {

Engine::VectorClip* CatPoseAnimationController::Clip() const {
    return _swfClipController ? _swfClipController->clip() : nullptr;
}

void CatPoseAnimationController::Hold(const CatPoseDef& def) {
    // The looper is created on the first pose and reused afterwards, so it keeps the clip
    // controller that was set at that time.
    if (!_randomSequenceLooper) _randomSequenceLooper = std::make_unique<Framework::SwfRandomSequenceLooper>(_swfClipController);
    _currentPoseDef = def;
    _randomSequenceLooper->SetSequences(def.SequenceNames, def.Weights);
    // The whole local position is overwritten, x and z included. Any other placement of the cat
    // belongs on its parent.
    transform()->SetLocalPosition({0, GameBase::CatPoseUtils::GetOffsetY(def.Type), 0});
}

void CatPoseAnimationController::PlayPose(const CatPoseDef& def) {
    Hold(def);
    _randomSequenceLooper->Play();
}

void CatPoseAnimationController::PlayPose(GameBase::CatPoseType pose) { PlayPose(CatPoseConfig::Instance().Item(pose)); }

void CatPoseAnimationController::SetPose(GameBase::CatPoseType pose, std::string_view sequence, int frame) {
    Hold(CatPoseConfig::Instance().Item(pose));
    if (Engine::VectorClip* clip = Clip()) {
        // The frame is applied only if the clip accepts the sequence. Otherwise the pose and lift
        // have changed but the clip's frame is not touched.
        if (clip->SetSequence(sequence)) clip->SetCurrentFrame(frame);
    }
}

std::string CatPoseAnimationController::Sequence() const {
    Engine::VectorClip* clip = Clip();
    return clip ? clip->sequence() : std::string();
}

Engine::Color CatPoseAnimationController::Tint() const {
    Engine::VectorClip* clip = Clip();
    return clip ? clip->tint() : Engine::Color::white();
}

void CatPoseAnimationController::SetTint(Engine::Color tint) {
    if (Engine::VectorClip* clip = Clip()) clip->SetTint(tint);
}

float CatPoseAnimationController::Alpha() const { return Tint().a; }

void CatPoseAnimationController::SetAlpha(float alpha) {
    Engine::VectorClip* clip = Clip();
    if (!clip) return;
    // Alpha is a part of the tint, so the present colour is read first and written back with only
    // its alpha replaced.
    Engine::Color t = clip->tint();
    t.a = alpha;
    clip->SetTint(t);
}

Engine::Tweener<float> CatPoseAnimationController::DOFadeIn(float duration) {
    Engine::VectorClip* clip = Clip();
    // A fade has to return a tween, so a missing clip throws here, whereas SetTint and SetAlpha
    // quietly do nothing.
    if (!clip) throw Core::InvalidOperationException("the cat has no clip to fade");
    return SwfClipUtils::DOFadeIn(*clip, duration);
}

Engine::Tweener<float> CatPoseAnimationController::DOFadeOut(float duration) {
    Engine::VectorClip* clip = Clip();
    if (!clip) throw Core::InvalidOperationException("the cat has no clip to fade");
    return SwfClipUtils::DOFadeOut(*clip, duration);
}

void CatPoseAnimationController::OnDestroy() {
    if (_randomSequenceLooper) _randomSequenceLooper->DisposeWithoutStop();
}

}  // namespace WorldObjects
