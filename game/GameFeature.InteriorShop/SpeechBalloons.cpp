/*
 * Turns selections in the interior shop into timed speech. A box or interior selection reaches the
 * controller through the event bus, the text provider builds one or two lines, and the controller
 * waits out each line's delay before it hands the line to a balloon. Controller and balloon each
 * keep an integer token: starting or hiding raises it, and a coroutine that wakes to a different
 * value quits without touching what its successor has set up. Inject has to come before Awake,
 * since Awake subscribes only if it finds the context.
 */
#include "GameFeature.InteriorShop/SpeechBalloons.h"

#include "GameData/InteriorTable.h"
#include "GameData/Tables.h"
#include "GameData/Texts.h"
#include "GameFeature.InteriorShop/InteriorShopContext.h"
#include "GameModels/CatModel.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"

namespace GameFeature::InteriorShop {

using Keys = ::Localization::InteriorShop;

// ---- lines ----

std::string SpeechBalloonTextProvider::GetDefaultSpeechText(const GameData::InteriorTable& table,
                                                            const GameBase::InteriorBitField& owned) {
    // Ownership is compared as a whole set: a single missing interior is enough for the first
    // line, and only the complete set for this cat type gets the line with the cat's name.
    if (!(owned == table[owned.CatType].AllInteriors)) return GameData::Texts::Get(Keys::SpeechBalloon_WantStuff);
    return Localization::Formatter::Format(GameData::Texts::Get(Keys::SpeechBalloon_GotAllStuff),
                                           GameData::Texts::GetCatName(owned.CatType));
}

SpeechDef SpeechBalloonTextProvider::GetDefaultSpeech(const GameData::InteriorTable& table, const GameBase::InteriorBitField& owned) {
    return SpeechDef(GetDefaultSpeechText(table, owned), 0.2f, 0);
}

void SpeechBalloonTextProvider::CreateTalkAboutInterior(const GameData::InteriorTable& table, GameBase::InteriorKey key, bool locked,
                                                        const GameBase::InteriorBitField& owned, std::vector<SpeechDef>& output) {
    // A locked interior gives two lines: the first is held for 2 seconds, then the default speech
    // follows after its own 0.2 second delay. An unlocked one gives a single line with no hold.
    // Lines are appended, so the caller clears the buffer first.
    if (locked) {
        output.emplace_back(GameData::Texts::Get(Keys::SpeechBalloon_NotYetStocked), 0.2f, 2.0f);
        output.push_back(GetDefaultSpeech(table, owned));
    } else {
        output.emplace_back(GameData::Texts::GetInteriorFlavorText(key), 0.2f, 0);
    }
}

SpeechDef SpeechBalloonTextProvider::GetTutorialSpeech() {
    return SpeechDef(GameData::Texts::Get(Keys::SpeechBalloon_Tutorial), 0.3f, 0);
}

// ---- one balloon ----

void SpeechBalloonPresenter::Awake() {
    transform()->SetLocalScale({0, 0, 0});
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
    if (_talkText) _talkText->Cleanup();
}

void SpeechBalloonPresenter::OnDisable() { ++_token; }
void SpeechBalloonPresenter::OnDestroy() {
    ++_token;
    StopTweens();
}

bool SpeechBalloonPresenter::IsShown() const { return _canvasGroup ? _canvasGroup->alpha() > 0.01f : false; }

void SpeechBalloonPresenter::StopTweens() {
    Engine::Tweens::Kill(transform());
    if (_canvasGroup) Engine::Tweens::Kill(_canvasGroup);
}

namespace {
Engine::Tweener<float> FadeGroup(Engine::CanvasGroup& group, float to, float seconds) {
    Engine::Ref<Engine::CanvasGroup> ref(&group);
    return Engine::Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; }, [ref](float a) { if (ref) ref->SetAlpha(a); }, to, seconds)
        .SetTarget(&group, [ref] { return static_cast<bool>(ref); });
}
}  // namespace

Engine::Task<void> SpeechBalloonPresenter::TalkAsync(SpeechDef line) {
    if (!_talkText || !_talkText->gameObject()->activeInHierarchy()) co_return;
    Engine::Ref<SpeechBalloonPresenter> self(this);
    HideImmediate();
    // Read after HideImmediate, which raises the token itself: a value taken earlier would already
    // be stale, and the check after typing would end this talk before its hold. The pop then grows
    // from the 0.7 scale set there to 1.
    const int token = _token;
    if (_canvasGroup) FadeGroup(*_canvasGroup, 1, 0.15f);
    Engine::DOScale(*transform(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack, 1.3f);
    auto typing = _talkText->TypeTextAsync(line.Text, 0.2f);
    co_await typing;
    if (!self || _token != token) co_return;
    co_await Engine::Delay(line.HoldDuration);
}

Engine::Task<void> SpeechBalloonPresenter::HideTalkAsync() {
    Engine::Ref<SpeechBalloonPresenter> self(this);
    // Raising the token ends a talk still typing here; keeping the new value lets this hide notice
    // a talk that starts during the 0.15 second fade, whose text and scale the reset below would
    // otherwise wipe.
    const int token = ++_token;
    StopTweens();
    if (_talkText) _talkText->Freeze();
    if (_canvasGroup) {
        auto fade = FadeGroup(*_canvasGroup, 0, 0.15f);
        co_await Engine::Delay(0.15);
    }
    if (!self || _token != token) co_return;
    transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
    if (_talkText) _talkText->Cleanup();
}

void SpeechBalloonPresenter::HideImmediate() {
    ++_token;
    StopTweens();
    if (_talkText) _talkText->Cleanup();
    transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
}

// ---- controller ----

void SpeechBalloonController::Inject(Engine::InjectContext& context) {
    if (!_context) _context = context.TryResolve<InteriorShopContext>();
    if (!_interiorTable) _interiorTable = &GameData::Tables::Instance().Interior;
}

void SpeechBalloonController::Awake() {
    if (!_interiorTable) _interiorTable = &GameData::Tables::Instance().Interior;
    if (!_context || !_context->EventBus) return;
    Engine::Ref<SpeechBalloonController> self(this);
    _context->EventBus->OnSelectBox = [self](const GameModels::CatModel& cat) {
        if (self) self->HandleOnSelectBox(cat);
    };
    _context->EventBus->OnSelectInterior = [self](GameBase::InteriorKey key, GameBase::InteriorOwnState state) {
        if (self) self->HandleOnSelectInterior(key, state);
    };
}

void SpeechBalloonController::OnDestroy() {
    ++_token;
    StopTalkMotion();
}

void SpeechBalloonController::PlayTalkMotion() {
    if (!_carpenterTalkAnimation) return;
    StopTalkMotion();
    Engine::DOPunchScale(*_carpenterTalkAnimation, {0.06f, -0.06f, 0}, 0.5f, 4, 1);
}

void SpeechBalloonController::StopTalkMotion() {
    if (!_carpenterTalkAnimation) return;
    Engine::Tweens::Kill(_carpenterTalkAnimation);
    // Killing a punch midway can leave the scale off, so it goes back to 1 and the next punch
    // starts from there.
    _carpenterTalkAnimation->SetLocalScale({1, 1, 1});
}

void SpeechBalloonController::HandleOnSelectBox(const GameModels::CatModel& cat) {
    _catModel = cat;
    // Forgetting the last interior lets the same one be remarked on again after a box has been
    // selected.
    _lastSelectedInterior.reset();
    TalkAsync(SpeechBalloonTextProvider::GetDefaultSpeech(*_interiorTable, cat.InteriorInven.Expose())).Forget();
}

void SpeechBalloonController::HandleOnSelectInterior(GameBase::InteriorKey key, GameBase::InteriorOwnState state) {
    if (_lastSelectedInterior && *_lastSelectedInterior == key) return;
    _lastSelectedInterior = key;
    _speechBuffer.clear();
    const GameBase::InteriorBitField owned = _catModel ? _catModel->InteriorInven.Expose() : GameBase::InteriorBitField(key.CatType());
    SpeechBalloonTextProvider::CreateTalkAboutInterior(*_interiorTable, key, state == GameBase::InteriorOwnState::Locked, owned,
                                                       _speechBuffer);
    // The lines are copied into the coroutine's by-value parameter, so the next selection can
    // clear the buffer while this talk is still running. One token covers both lines.
    TalkAsync(_speechBuffer, IssueToken()).Forget();
}

Engine::Task<void> SpeechBalloonController::TalkAsync(std::vector<SpeechDef> lines, int token) {
    Engine::Ref<SpeechBalloonController> self(this);
    for (SpeechDef& line : lines) {
        co_await TalkAsync(std::move(line), token);
        if (!self || _token != token) co_return;
    }
}

Engine::Task<void> SpeechBalloonController::TalkAsync(SpeechDef line) { return TalkAsync(std::move(line), IssueToken()); }

Engine::Task<void> SpeechBalloonController::TalkAsync(SpeechDef line, int token) {
    if (_speechBalloons.empty()) co_return;
    Engine::Ref<SpeechBalloonController> self(this);
    const int n = static_cast<int>(_speechBalloons.size());
    // With two balloons and index 0, balloon 0 hides and balloon 1 speaks; at index 1 the roles
    // swap. With one balloon old and new are the same, so the hide is skipped and the balloon's
    // own TalkAsync resets it.
    SpeechBalloonPresenter* oldBalloon = _speechBalloons[static_cast<std::size_t>(_speechIndex % n)];
    SpeechBalloonPresenter* newBalloon = _speechBalloons[static_cast<std::size_t>((_speechIndex + 1) % n)];
    ++_speechIndex;
    if (oldBalloon && oldBalloon != newBalloon) {
        oldBalloon->HideTalkAsync().Forget();
        oldBalloon->transform()->SetAsFirstSibling();
    }
    StopTalkMotion();
    co_await Engine::Delay(line.Delay);
    if (!self || _token != token) co_return;
    PlayTalkMotion();
    Engine::Ref<SpeechBalloonPresenter> balloon(newBalloon);
    if (balloon) co_await balloon->TalkAsync(std::move(line));
}

void SpeechBalloonController::HideImmediate() {
    // Without the new token, a talk still waiting out its delay would open a balloon after
    // everything was hidden.
    ++_token;
    for (SpeechBalloonPresenter* b : _speechBalloons)
        if (b) b->HideImmediate();
}

}  // namespace GameFeature::InteriorShop
