/*
 * Fades a canvas in through a CanvasGroup added just for the entrance, and holds back the quest
 * message meanwhile. One sequence drives the fade, the release of the message and the removal of
 * the group.
 */
#include "GameFeature.TowerWidgets/TowerWidgetEnterFx.h"

#include "GameFeature.TowerWidgets/QuestWidget.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::TowerWidgets {

void TowerWidgetEnterFx::Play() {
    Engine::GameObject* canvas = _canvas ? _canvas : gameObject();
    auto* group = canvas->AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0);
    // The callbacks run seconds later, when either object may be gone, so they go through refs.
    const Engine::Ref<Engine::CanvasGroup> groupRef(group);
    const Engine::Ref<TowerWidgetEnterFx> self(this);
    if (_questWidget) _questWidget->SetMessagePopBlock(true);
    _sequence.Kill();
    // Times count from Play: alpha rises from 1.5 s to 2.1 s, the message is released at 1.8 s,
    // during the fade, and the group is removed at 5 s, well after alpha has reached 1.
    _sequence = Engine::Tweens::Sequence()
                    .Insert(FadeDelay, Engine::DOFade(*group, 1, FadeSeconds))
                    .InsertCallback(MessageBlockSeconds,
                                    [self] {
                                        if (self && self->_questWidget) self->_questWidget->SetMessagePopBlock(false);
                                    })
                    .InsertCallback(RemoveGroupAfter,
                                    [groupRef] {
                                        if (groupRef) Engine::Destroy(groupRef.get());
                                    })
                    .SetTarget(this, [self] { return static_cast<bool>(self); });
}

void TowerWidgetEnterFx::OnDestroy() { _sequence.Kill(); }

}  // namespace GameFeature::TowerWidgets
