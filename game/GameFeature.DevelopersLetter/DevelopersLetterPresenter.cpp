/*
 * Drives the letter popup: it shows whether the reward was claimed, draws a rule line for each
 * line of text, turns between two pages, pays the reward once and logs opening and closing.
 * Injection has to come before Awake, which reads the claimed flag and builds the logger that
 * OnEnable and OnDisable use. A claim sets _isRewardClaimed, which blocks a second claim and lets
 * closing the letter lead to the rating prompt. Work that outlasts a wait runs in detached
 * coroutines, which hold weak references or their own copies because the letter can be destroyed
 * meanwhile.
 */
#include "GameFeature.DevelopersLetter/DevelopersLetterPresenter.h"

#include <algorithm>
#include <cmath>

#include "Core/Chrono.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/InputLock.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameBase/Config.h"
#include "GameData/Texts.h"
#include "GameModels/FlagList.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "GameServicesScene/AnalyticsParamFactory.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "GameUIBase/MoneyWidgets.h"
#include "InAppRating/InAppRatingManager.h"
#include "Localization/TextKeys.h"
#include "TimelineUtils/TimelineHaptics.h"
#include "engine/Core/Screen.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::DevelopersLetter {

using Framework::FA;
using F = GameServicesScene::AnalyticsParamFactory;
using Keys = Localization::DevelopersLetter;

// --- analytics ---

Core::DateTime DevelopersLetterEventLogger::LocalNow() { return Core::Chrono::LocalNow(); }

// Whole seconds, rounded down: 59.9 gives 59. A clock set back while the letter was open would
// give a negative span, which is reported as 0.
int DevelopersLetterEventLogger::ElapsedSeconds(Core::DateTime opened, Core::DateTime closed) {
    const double seconds = (closed - opened).TotalSeconds();
    return seconds <= 0 ? 0 : static_cast<int>(std::floor(seconds));
}

void DevelopersLetterEventLogger::LogPopupOpen(Core::DateTime now) {
    // The time is kept even without user data; only the event itself is skipped.
    _openTime = now;
    if (!_userData) return;
    const GameModels::UserData& u = *_userData;
    FA fa = F::Add(FA::Begin("DevelopersLetter_PopupOpen"), u,
                   {&F::GamePlayTime, &F::Gold, &F::CatCount, &F::NonogramNormalLevel, &F::NonogramHardLevel, &F::MissionCompleteCount});
    fa.Add("RewardClaimed", GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*u.FlagList) ? "True" : "False").Log();
}

void DevelopersLetterEventLogger::LogPopupClosed(Core::DateTime now) {
    // A close without a recorded opening reports 0 seconds. The time is cleared afterwards, so
    // that a later close cannot measure from an old opening.
    const int elapsed = _openTime ? ElapsedSeconds(*_openTime, now) : 0;
    _openTime.reset();
    if (!_userData) return;
    const bool claimed = GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*_userData->FlagList);
    FA::Begin("DevelopersLetter_PopupClosed").Add("RewardClaimed", claimed ? "True" : "False").Add("ElapsedTime", elapsed).Log();
}

// --- the letter ---

void DevelopersLetterPresenter::Inject(Engine::InjectContext& context) {
    // The input lock and the earn effect may be missing, and later code tests for them. The user
    // data and the transactor are asked for with Resolve, as the letter cannot pay without them.
    _inputLock = context.TryResolve<Framework::InputLock>();
    _userData = context.Resolve<GameModels::UserData>();
    _transactor = context.Resolve<GameServices::Transactor>();
    _earnEffect = context.TryResolve<GameServices::MoneyEarnEffect>();
}

void DevelopersLetterPresenter::Awake() {
    // OnEnable and OnDisable do nothing until this is set, so no opening or closing is logged with
    // a logger that has no user data yet.
    _awake = true;
    if (_goldRewardText) _goldRewardText->SetText("X" + std::to_string(GameBase::Config::DevelopersLetter_GoldReward.Raw()));
    if (_pencilRewardText)
        _pencilRewardText->SetText("X" + std::to_string(GameBase::Config::DevelopersLetter_PencilReward.Raw()));
    // The claimed state is read from the saved flags once, here; from then on the member is kept
    // up to date by the claim handler.
    _isRewardClaimed = _userData && GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*_userData->FlagList);
    if (_rewardReceivedGroup) _rewardReceivedGroup->SetActive(_isRewardClaimed);
    if (_rewardClaimText) _rewardClaimText->SetText(GameData::Texts::Get(_isRewardClaimed ? Keys::Button_ReceivedReward : Keys::Button_ClaimReward));
    if (_isRewardClaimed) ShowClaimed();
    _eventLogger = DevelopersLetterEventLogger(_userData);
}

void DevelopersLetterPresenter::ShowClaimed() {
    if (!_rewardClaimButton) return;
    _rewardClaimButton->SetInteractable(false);
    // The locked picture is set only if the button's graphic is an Image and a sprite was given;
    // otherwise the button is merely disabled.
    if (auto* image = dynamic_cast<Engine::Image*>(_rewardClaimButton->targetGraphic()); image && _lockedSprite)
        image->SetSprite(_lockedSprite);
}

void DevelopersLetterPresenter::Start() { RuleLinesAsync().Forget(); }

Engine::Task<void> DevelopersLetterPresenter::RuleLinesAsync() {
    // Taken before the wait: it turns false if the letter is destroyed during that frame, and
    // members are reached only after testing it.
    const Engine::Ref<DevelopersLetterPresenter> self(this);
    // One frame so that the paragraphs are laid out.
    co_await Engine::NextFrame();
    if (!self) co_return;
    self->InstantiateLines(self->_page1Paragraphs, self->_page1LineParent.get());
    self->InstantiateLines(self->_page2Paragraphs, self->_page2LineParent.get());
}

void DevelopersLetterPresenter::InstantiateLines(const std::vector<Engine::Ref<Engine::Text>>& paragraphs,
                                                 Engine::Transform* parent) {
    // Places one copy of the line template for each laid-out line of each paragraph. Only y is
    // changed; x and z stay as the template has them.
    if (!parent || !_lineTemplate) return;
    const float width = static_cast<float>(std::max(1, Engine::Screen::width()));
    const float height = static_cast<float>(std::max(1, Engine::Screen::height()));
    // Units of the 1080 x 1920 layout per screen pixel, taking the larger ratio: a 720 x 1280
    // screen gives 1.5, and a 1080 x 2400 one gives 1 (from 1 and 0.8). The floor of 1 on width
    // and height avoids dividing by zero.
    const float scale = std::max(1080.0f / width, 1920.0f / height);
    for (const auto& paragraph : paragraphs) {
        if (!paragraph) continue;
        const Engine::TextLayout& layout = paragraph->GetTextInfo();
        const float y0 = paragraph->gameObject()->transform()->localPosition().y;
        for (const Engine::TextLineInfo& line : layout.lines) {
            Engine::GameObject* go = Engine::Instantiate(*_lineTemplate, parent);
            Engine::Vector3 p = go->transform()->localPosition();
            p.y = LineY(y0, scale, line.top, line.height);
            go->transform()->SetLocalPosition(p);
        }
    }
}

void DevelopersLetterPresenter::OnEnable() {
    if (!_awake) return;
    _eventLogger.LogPopupOpen();
    // The rating is prepared while the letter is open, because TryPopAppRating on closing goes
    // ahead only if it is ready by then.
    InAppRating::InAppRatingManager::Prepare();
}

void DevelopersLetterPresenter::OnDisable() {
    if (!_awake) return;
    _eventLogger.LogPopupClosed();
    TryPopAppRating();
}

void DevelopersLetterPresenter::OnDestroy() {
    // Stops a page turn still under way, so its callback does not go on to work with the pages of
    // a destroyed letter.
    if (_pageTween) _pageTween.Kill(false);
}

namespace {
// One hold of the input lock that may outlive the letter: it holds the lock weakly, so
// a scene that goes away first takes the lock (and its hold) with it.
class WeakInputHold {
public:
    explicit WeakInputHold(const std::shared_ptr<Framework::InputLock>& lock) : _lock(lock) {
        if (lock) lock->Set();
    }
    // A move hands over the single hold and leaves the source empty, so the Set is matched by one
    // Unset. Copying is forbidden because each copy would undo it again.
    WeakInputHold(WeakInputHold&& other) noexcept : _lock(std::move(other._lock)) { other._lock.reset(); }
    WeakInputHold(const WeakInputHold&) = delete;
    WeakInputHold& operator=(const WeakInputHold&) = delete;
    WeakInputHold& operator=(WeakInputHold&&) = delete;
    ~WeakInputHold() { Release(); }
    void Release() {
        // Does nothing if the lock is already gone. Resetting the pointer makes a second Release,
        // such as the destructor's, harmless.
        if (auto lock = _lock.lock()) lock->Unset();
        _lock.reset();
    }

private:
    std::weak_ptr<Framework::InputLock> _lock;
};

// The hold is passed by value, so it lives in the coroutine and not in the letter being closed. It
// is released before the prompt so that input is free again by then, and its destructor covers a
// failed wait.
Engine::Task<void> PromptAppRatingAsync(WeakInputHold hold) {
    co_await Engine::Delay(0.1);
    hold.Release();
    InAppRating::InAppRatingManager::Prompt();
    InAppRating::InAppRatingManager::Purge();
}
}  // namespace

void DevelopersLetterPresenter::TryPopAppRating() {
    // The prompt is meant for players who took the reward, now or on an earlier visit, and only if
    // the rating is ready.
    if (!_isRewardClaimed || !InAppRating::InAppRatingManager::IsPrepared()) return;
    PromptAppRatingAsync(WeakInputHold(_inputLock)).Forget();
}

void DevelopersLetterPresenter::SwitchPage() {
    // A tap while the sequence is still playing is ignored, since a second fold would work on the
    // same page.
    if (_pageTween && _pageTween.IsPlaying()) return;
    if (!_pageFront || !_pageBack) return;
    // The later sibling is drawn on top, so the page with the higher index is the one in front.
    Engine::RectTransform* front = _pageFront->GetSiblingIndex() > _pageBack->GetSiblingIndex() ? _pageFront.get() : _pageBack.get();
    const Engine::Ref<DevelopersLetterPresenter> self(this);
    const float half = PageTurnSeconds / 2;
    // The page in front folds away, the pages swap, the new front unfolds.
    _pageTween = Engine::Tweens::Sequence();
    _pageTween.Append(Engine::DOScaleX(*front, 0.0f, half).SetEase(Engine::Ease::InQuad));
    _pageTween.AppendCallback([self, front] {
        if (!self) return;
        // The old front ended its fold at zero width. It gets its full size back before it goes
        // behind, so it can be seen there while the new page unfolds and on the next turn.
        front->SetLocalScale({1, 1, 1});
        self->SwapPage();
        Engine::RectTransform* now = self->_pageFront->GetSiblingIndex() > self->_pageBack->GetSiblingIndex()
                                         ? self->_pageFront.get()
                                         : self->_pageBack.get();
        // The new front starts at zero width, so that it unfolds from the line where the other
        // page vanished.
        now->SetLocalScale({0, 1, 1});
        Engine::DOScaleX(*now, 1.0f, self->PageTurnSeconds / 2).SetEase(Engine::Ease::OutQuad).SetTarget(now);
    });
    // The sequence also gets a test of whether the letter still exists, as it can outlast it.
    _pageTween.SetTarget(this, [self] { return static_cast<bool>(self); });
    Framework::SfxPlayer::SafePlay(_sfxPageTurn);
    if (const auto& haptics = TimelineUtils::TimelineHaptics::Get()) haptics->Impact(TimelineUtils::ImpactFeedback::Light);
}

void DevelopersLetterPresenter::SwapPage() {
    if (!_pageFront || !_pageBack) return;
    const int a = _pageFront->GetSiblingIndex();
    const int b = _pageBack->GetSiblingIndex();
    // The page behind takes the front one's index, which puts it on top. With indices 2 and 3, the
    // page at 2 moves to 3 and the other slides down to 2.
    if (a < b) _pageFront->SetSiblingIndex(b);
    else _pageBack->SetSiblingIndex(a);
}

void DevelopersLetterPresenter::HandleOnClickClaimReward() {
    if (_isRewardClaimed || !_transactor) return;
    // The transaction goes first: if it is refused, the button, the text and the flag stay as they
    // were. What follows is display only, so closing the letter during the animation does not undo
    // the claim.
    if (!_transactor->ExecuteDevelopersLetterClaimReward()) return;
    _isRewardClaimed = true;
    if (_rewardReceivedGroup) _rewardReceivedGroup->SetActive(true);
    if (_rewardClaimText) _rewardClaimText->SetText(GameData::Texts::Get(Keys::Button_ReceivedReward));
    ShowClaimed();
    PlayReceiveRewardAsync().Forget();
}

namespace {
// An anchor that is missing or already destroyed gives the fallback, so callers can pass the last
// known position.
Engine::Vector2 PositionOf(const Engine::Ref<Engine::Transform>& anchor, Engine::Vector2 fallback) {
    if (!anchor) return fallback;
    const Engine::Vector3 p = anchor->position();
    return {p.x, p.y};
}

// One visibility hold on a fallback money widget, released on every path.
class FallbackHold {
public:
    explicit FallbackHold(GameUIBase::FallbackMoneyWidgetController* controller) : _controller(controller) {
        if (_controller) _controller->SetVisible();
    }
    FallbackHold(const FallbackHold&) = delete;
    FallbackHold& operator=(const FallbackHold&) = delete;
    ~FallbackHold() { Release(); }
    void Release() {
        // The widget may have been destroyed during the hold, so the reference is tested. Clearing
        // it afterwards keeps the destructor from taking back the visibility twice.
        if (_controller) _controller->UnsetVisible();
        _controller = nullptr;
    }

private:
    Engine::Ref<GameUIBase::FallbackMoneyWidgetController> _controller;
};
}  // namespace

Engine::Task<void> DevelopersLetterPresenter::PlayReceiveRewardAsync() {
    // Anchors and effect are copied before the first wait and no member is used after it, so the
    // animation can go on when the letter is gone. Pencils start at 0.2 s, gold at 0.7 s, and the
    // widgets are let go at 3.2 s.
    const Engine::Ref<Engine::Transform> goldAnchor = _goldEarnEffectAnchor;
    const Engine::Ref<Engine::Transform> pencilAnchor = _pencilEarnEffectAnchor;
    Engine::Vector2 goldFrom = PositionOf(goldAnchor, {540, 960});
    Engine::Vector2 pencilFrom = PositionOf(pencilAnchor, {540, 960});
    const std::shared_ptr<GameServices::MoneyEarnEffect> effect = _earnEffect;
    FallbackHold goldHold(GameUIBase::MoneyWidgetRegistry::FallbackGoldWidgetController());
    FallbackHold pencilHold(GameUIBase::MoneyWidgetRegistry::FallbackPencilWidgetController());

    co_await Engine::Delay(0.2);
    if (effect) {
        auto pause = effect->PausePencilUpdate();
        // The anchor may have moved during the wait, so its position is read again; if it is gone,
        // the earlier position stays.
        pencilFrom = PositionOf(pencilAnchor, pencilFrom);
        // The lambda captures nothing and takes all it needs by value. It is a temporary that dies
        // with this statement, so captures would dangle after its first wait, while parameters
        // live on in the coroutine.
        [](std::shared_ptr<GameServices::MoneyEarnEffect> e, Engine::Vector2 from,
           GameBase::PencilUpdatePauseScope held) -> Engine::Task<void> {
            co_await e->PlayAsync(GameBase::Config::DevelopersLetter_PencilReward, from, 0.2f);
            // Drops the pause as soon as the pencils have landed, so the pencil display can update
            // again.
            held = {};
        }(effect, pencilFrom, std::move(pause))
            .Forget();
    }
    co_await Engine::Delay(0.5);
    if (effect) {
        goldFrom = PositionOf(goldAnchor, goldFrom);
        effect->PlayAsync(GameBase::Config::DevelopersLetter_GoldReward, goldFrom, 0.5f).Forget();
    }
    // Keeps the money widgets visible for 2.5 s more, as the gold flight is not awaited. An
    // exception before this point would release them through their destructors.
    co_await Engine::Delay(2.5);
    goldHold.Release();
    pencilHold.Release();
    Framework::SfxPlayer::SafePlay("Sfx_Applause");
}

}  // namespace GameFeature::DevelopersLetter
