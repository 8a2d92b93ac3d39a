/*
 * Drives the totem: shows the mission state when the zone starts and plays the greeting that moves
 * it on. State lives in the shared context's model. Inject fetches the context, Start paints
 * flowers and glow from the model, and GreetAsync picks a branch from it, runs the transaction and
 * then plays messages and effects. Objects can be destroyed while a coroutine waits, so the
 * coroutines hold checked references and test them before touching their component again. The
 * transactions change the model only after the transactor accepts.
 */
#include "GameFeature.Otherland/OtherlandTotemZone.h"

#include <exception>
#include <utility>

#include "CoreScene/AddressableUtils.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/SfxPlayer.h"
#include "FrameworkScene/SystemContainer.h"
#include "GameBase/Config.h"
#include "GameData/Texts.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/ParticleSystem.h"
#include "engine/Core/Random.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenTask.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::Otherland {

using GameBase::CatType;

namespace {

// A language pack's text with its one placeholder filled; a text whose placeholders do
// not fit is shown as it is.
std::string FormatOne(const std::string& text, const std::string& argument) {
    try {
        return Localization::Formatter::Format(text, argument);
    } catch (const std::exception& e) {
        OtherlandTotemZone::Logger.Warning(std::string("형식이 맞지 않는 문구입니다: ") + e.what());
        return text;
    }
}

}  // namespace

// ---- context ----

bool OtherlandTotemZoneContext::TransactStarted() {
    if (!Model.IsStartable || !Model.TargetCat.HasValue() || !Transactor) return false;
    if (!Transactor->ExecuteTotemMissionStart(Model.TargetCat.Value())) return false;
    // A second call now returns false. The target stays set, so the next greeting lands in the
    // mission-in-progress branch.
    Model.IsStartable = false;
    return true;
}

bool OtherlandTotemZoneContext::TransactCompleted() {
    if (!Model.IsCompletable || !Model.TargetCat.HasValue() || !Transactor) return false;
    // Copied, because the target is cleared below while the cat is still needed.
    const CatType cat = Model.TargetCat.Value();
    if (!Transactor->ExecuteTotemMissionComplete(cat)) return false;
    Model.HappyCats.Set(cat);
    Model.IsCompletable = false;
    // With no target left, the next greeting falls through to the sleeping totem until the model
    // is rebuilt.
    Model.TargetCat = GameBase::OptionalCatType();
    return true;
}

// ---- flower ----

void OtherlandTotemFlower::ShowFlower() {
    if (Bud) Bud->SetActive(false);
    if (Flower) Flower->SetActive(true);
}

void OtherlandTotemFlower::ShowBud() {
    if (Bud) Bud->SetActive(true);
    if (Flower) Flower->SetActive(false);
}

Engine::Task<void> OtherlandTotemFlower::PlayBudToFlowerAsync() {
    // Loading the prefab can take several frames, in which the flower may be destroyed.
    const Engine::Ref<OtherlandTotemFlower> self(this);
    auto load = Core::AddressableUtils::LoadPrefabAsync(OtherlandTotemFlowerBloomFx::Address);
    std::shared_ptr<Engine::Prefab> prefab = co_await load;
    if (!self) co_return;
    // Made a sibling of the flower, so the local position, rotation and scale that Sync copies
    // mean the same for both.
    auto* fx = Engine::Instantiate<OtherlandTotemFlowerBloomFx>(*prefab, transform()->parent());
    const Engine::Ref<OtherlandTotemFlowerBloomFx> fxRef(fx);
    if (fx) fx->Sync(*this);
    // Hidden only after Sync has put the effect's own bud in the same place, so the bud does not
    // seem to vanish. If no effect was created, the flower simply appears.
    if (Bud) Bud->SetActive(false);
    if (Flower) Flower->SetActive(false);
    if (fx) co_await fx->PlayAsync();
    if (!self) co_return;
    // Shown before the effect is removed, so there is no gap between the two. The effect is
    // checked again because it may have gone while playing.
    if (Flower) Flower->SetActive(true);
    if (fxRef) Engine::Destroy(fxRef->gameObject());
}

// ---- bloom effect ----

void OtherlandTotemFlowerBloomFx::Sync(const OtherlandTotemFlower& flower) {
    Engine::Transform* from = flower.transform();
    Engine::Transform* to = transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    // Copies placement, size, sprite and colour from one part of the flower to its counterpart.
    // The colour matters most: the effect's prefab is plain rose, while the flower carries its
    // cat's own tint.
    auto copy = [](Engine::GameObject* source, Engine::Transform* target) {
        if (!source || !target) return;
        target->SetLocalPosition(source->transform()->localPosition());
        target->SetLocalRotation(source->transform()->localRotation());
        target->SetLocalScale(source->transform()->localScale());
        auto* s = dynamic_cast<Engine::RectTransform*>(source->transform());
        auto* t = dynamic_cast<Engine::RectTransform*>(target);
        if (s && t) t->SetSizeDelta(s->sizeDelta());
        auto* si = source->GetComponent<Engine::Image>();
        auto* ti = target->gameObject()->GetComponent<Engine::Image>();
        if (si && ti) {
            ti->SetSprite(si->sprite());
            ti->SetColor(si->color());
        }
    };
    copy(flower.Bud, _bud);
    copy(flower.Flower, _flower);
}

Engine::Task<void> OtherlandTotemFlowerBloomFx::PlayAsync() {
    if (!_bud || !_flower) co_return;
    // The scale to open to is read before it is set to zero, so Sync must have run by now.
    const Engine::Vector3 flowerScale = _flower->localScale();
    _flower->SetLocalScale({0, 0, 1});
    _flower->gameObject()->SetActive(true);
    _bud->gameObject()->SetActive(true);
    // The two tweens run one after the other and share Duration: of 1.2 seconds, the bud takes
    // 0.48 to shrink and the flower 0.72 to open.
    auto shrink = Engine::DOScale(*_bud, 0.0f, Duration * 0.4f).SetEase(Engine::Ease::InBack).SetTarget(_bud);
    co_await Engine::AwaitCompletion(shrink);
    auto open = Engine::DOScale(*_flower, flowerScale, Duration * 0.6f).SetEase(Engine::Ease::OutBack).SetTarget(_flower);
    co_await Engine::AwaitCompletion(open);
}

// ---- bluebird ----

void BluebirdActor::Start() {
    const Engine::Ref<BluebirdActor> self(this);
    // The reference is a parameter and not a capture. Parameters are copied into the coroutine's
    // frame, while captures stay in the lambda object, which is gone once Start returns.
    auto later = [](Engine::Ref<BluebirdActor> self, double wait) -> Engine::Task<void> {
        co_await Engine::Delay(wait);
        if (self) self->Fly();
    };
    // The bird leaves by itself after 2 to 4 seconds: a random value of 0.5 gives 3 seconds.
    later(self, 2.0 + 2.0 * Engine::Random::Value()).Forget();
}

void BluebirdActor::Fly() {
    // The timer, a tap on the bird, a tap on the tree and the greeting can all ask for this. The
    // first one wins, so the flap sounds once, and a hidden bird stays silent.
    if (_isFlying || !gameObject()->activeInHierarchy()) return;
    _isFlying = true;
    if (_animator) {
        _animator->SetTrigger("Fly");
        _animator->SetTrigger("StopJumping");
    }
    Framework::SfxPlayer::SafePlay(FlapSfx);
}

// ---- zone ----

void OtherlandTotemZone::Inject(Engine::InjectContext& context) {
    _context = context.TryResolve<OtherlandTotemZoneContext>();
    _system = context.TryResolve<Framework::SystemContainer>();
}

void OtherlandTotemZone::Start() {
    if (!_context) {
        Logger.Warning("토템 구역의 문맥이 없습니다.");
        // Spares the code below a null pointer. This context has no transactor, so both
        // transactions return false.
        _context = std::make_shared<OtherlandTotemZoneContext>();
    }
    const OtherlandTotemZoneModel& model = _context->Model;
    // The totem glows when a greeting would start or complete a mission. No fade here, since the
    // zone should open in its final look.
    SetEnergetic(model.IsStartable || model.IsCompletable, false);
    for (CatType cat : GameBase::CatTypeUtils::All) {
        OtherlandTotemFlower* flower = GetFlowerForCat(cat);
        if (!flower) continue;
        if (model.HappyCats[cat]) flower->ShowFlower();
        else flower->ShowBud();
    }
    // About one visit in five: a value of 0.15 shows the bird, 0.2 already hides it.
    if (_bluebird) _bluebird->gameObject()->SetActive(Engine::Random::Value() < BluebirdChance);
}

void OtherlandTotemZone::SetEnergetic(bool value, bool animate) {
    _energetic = value;
    if (_totemEnergetic) {
        // A fade still running would go on writing alpha and override the new value.
        Engine::Tweens::Kill(_totemEnergetic);
        if (animate) Engine::DOFade(*_totemEnergetic, value ? 1.0f : 0.0f, 0.6f).SetTarget(_totemEnergetic);
        else _totemEnergetic->SetAlpha(value ? 1.0f : 0.0f);
    }
    // A null override brings back the button's normal sprite.
    if (_helloButton) _helloButton->SetOverrideSprite(value ? _energeticButtonSprite : nullptr);
}

OtherlandTotemFlower* OtherlandTotemZone::GetFlowerForCat(CatType cat) const {
    const auto i = static_cast<std::size_t>(cat);
    // Null for a cat outside the array as well as for an empty slot, so callers check the result.
    return i < _flowers.size() ? _flowers[i] : nullptr;
}

void OtherlandTotemZone::HandleOnClickTree() {
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
    if (_tree) {
        // Completes the running punch before killing it, which puts the tree back at its own
        // scale. Quick taps would otherwise start from a half-scaled tree and let it drift.
        Engine::Tweens::Kill(_tree, true);
        Engine::DOPunchScale(*_tree, {0.02f, 0.02f, 0}, 0.7f, 8, 1).SetEase(Engine::Ease::InCubic).SetTarget(_tree);
    }
    if (_treeLeafParticle) _treeLeafParticle->Emit(Engine::Random::Range(3, 8));
    Framework::SfxPlayer::SafePlay(BushSfx);
    if (_bluebird) _bluebird->Fly();
}

void OtherlandTotemZone::HandleOnClickHelloButton() {
    if (_greeting) return;
    GreetAsync().Forget();
    if (_bluebird) _bluebird->Fly();
}

Engine::Task<void> OtherlandTotemZone::PlayDivineMessage(std::string text) {
    // Without a player this returns at once and the greeting carries on without its message.
    auto player = _context ? _context->DivineMessagePlayer : nullptr;
    if (!player) co_return;
    co_await player->PlayAsync(std::move(text), true);
}

std::string OtherlandTotemZone::GetInProgressDivineMessage(CatType cat) {
    return FormatOne(GameData::Texts::Get(Localization::TotemMessage::ComeBackWhenBoxCompleted),
                     GameData::Texts::GetTotemMessage_BoxNickname(cat));
}

std::string OtherlandTotemZone::GetThanksMessage(CatType cat) {
    return FormatOne(GameData::Texts::Get(Localization::TotemMessage::ThanksForMakingCatHappy), GameData::Texts::GetCatName(cat));
}

Engine::Task<void> OtherlandTotemZone::GreetAsync() {
    const Engine::Ref<OtherlandTotemZone> self(this);
    // A strong copy, since the model reference below must stay valid across the waits even if the
    // zone is destroyed.
    const std::shared_ptr<OtherlandTotemZoneContext> context = _context;
    _greeting = true;
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
    Framework::IBackKeyHandler* handler = Framework::BackKeyHandlerUtils::GetNearestBackKeyHandler(gameObject());
    // Identifies the entry pushed below, so that Restore erases exactly this one.
    const Framework::BackKeyKey key = this;
    // The back key does nothing while the greeting plays, so it cannot close the activity halfway
    // through.
    if (handler) Framework::BackKeyHandlerUtils::PushDoNothing(*handler, key, 0);
    if (_helloButtonContainer) _helloButtonContainer->SetActive(false);
    // The back key and the greeting button come back on every path out.
    struct Restore {
        Engine::Ref<OtherlandTotemZone> Zone;
        Framework::IBackKeyHandler* Handler;
        Framework::BackKeyKey Key;
        ~Restore() {
            // A destroyed zone has no button or flag to put back.
            if (!Zone) return;
            if (Handler) Handler->Erase(Key);
            if (Zone->_helloButtonContainer) Zone->_helloButtonContainer->SetActive(true);
            Zone->_greeting = false;
        }
    } restore{self, handler, key};

    OtherlandTotemZoneModel& model = context->Model;
    if (model.IsStartable && model.TargetCat.HasValue()) {
        const CatType cat = model.TargetCat.Value();
        context->TransactStarted();
        co_await PlayDivineMessage(GetInProgressDivineMessage(cat));
        if (!self) co_return;
        SetEnergetic(false, true);
        co_await Engine::Delay(0.3);
    } else if (model.IsCompletable && model.TargetCat.HasValue()) {
        // Read before the transaction, which clears the target. The flower and the thanks message
        // both need the cat.
        const CatType cat = model.TargetCat.Value();
        OtherlandTotemFlower* flower = GetFlowerForCat(cat);
        const Engine::Ref<OtherlandTotemFlower> flowerRef(flower);
        // Paid before the message and the bloom, so the reward stands even if the player leaves
        // during them.
        const bool paid = context->TransactCompleted();
        if (!paid) {
            // Refused: nothing was paid, so nothing blooms and no gold flies.
            Logger.Warning("토템 임무 완료 거래가 거절되었습니다.");
            co_return;
        }
        co_await PlayDivineMessage(GetThanksMessage(cat));
        if (!self) co_return;
        SetEnergetic(false, true);
        co_await Engine::Delay(0.1);
        {
            // The lock lasts to the end of this block, so input is blocked for the bloom and free
            // again before the gold flies. Without a system container the scope stays empty.
            Framework::InputLock::LockScope input;
            if (_system && _system->InputLock) input = _system->InputLock->Lock();
            if (flowerRef) co_await flowerRef->PlayBudToFlowerAsync();
        }
        if (!self) co_return;
        if (context->EarnEffect) {
            // Used when the flower is missing. Otherwise the gold starts from the flower's
            // position.
            Engine::Vector2 from{540, 960};
            if (flowerRef) {
                const Engine::Vector3 p = flowerRef->transform()->position();
                from = {p.x, p.y};
            }
            // Display only, as the transaction has already paid. It is detached, so the applause
            // starts alongside it.
            context->EarnEffect->PlayAsync(GameBase::Config::TotemMission_GoldReward, from, 0.2f).Forget();
        }
        Framework::SfxPlayer::SafePlay(ApplauseSfx);
        // Restore runs when the coroutine ends, so the greeting button stays hidden for this
        // moment too.
        co_await Engine::Delay(0.6);
    } else if (model.TargetCat.HasValue()) {
        // The mission is already running, so this branch repeats the message from its start and
        // makes no transaction.
        co_await PlayDivineMessage(GetInProgressDivineMessage(model.TargetCat.Value()));
    } else {
        co_await PlayDivineMessage(GameData::Texts::Get(Localization::TotemMessage::Silence));
        // Needs no check of the zone after the wait: the notice does not touch it, and Restore
        // makes its own check.
        Framework::Noticer::Show(GameData::Texts::Get(Localization::TotemMessage::TotemSleep), 0);
    }
}

}  // namespace GameFeature::Otherland
