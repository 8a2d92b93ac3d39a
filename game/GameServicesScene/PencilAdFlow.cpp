/*
 * Plays a rewarded advert and books its pencils in a fixed order: check that the advert can play,
 * play it under the loading indicator, run the transaction, then start the earn effect. Each way
 * out before the last step returns false, and a cancelled advert is the only one of them that
 * shows the player no notice. The flow object and the advert are both used across the wait, so
 * they must outlive the run.
 */
#include "GameServicesScene/PencilAdFlow.h"

#include <optional>

#include "Ads/AdPlayer.h"
#include "Ads/AdsUtils.h"
#include "Core/DebugLogger.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/LoadingIndicator.h"
#include "FrameworkScene/Noticer.h"
#include "GameData/Texts.h"
#include "GameServices/Transactor.h"

namespace GameServicesScene {

namespace {
const Core::DebugLogger Logger("PencilAdFlow");
}  // namespace

PencilAdFlow::PencilAdFlow(std::shared_ptr<GameServices::Transactor> transactor,
                           std::shared_ptr<Framework::LoadingIndicator> loadingIndicator, PencilEarnEffectHook earnEffect)
    : _transactor(std::move(transactor)), _loadingIndicator(std::move(loadingIndicator)), _earnEffect(std::move(earnEffect)) {}

Engine::Task<bool> PencilAdFlow::RunAsync(Ads::IAdProvider& ad, GameBase::Pencil reward, Engine::Vector2 earnEffectPosition) {
    const std::string prefix = "AdPencil" + std::to_string(reward.GetValue()) + "_";
    Framework::FA::Log(prefix + "Begin");
    if (Ads::AdsUtils::CannotPlay(ad)) {
        Framework::FA::Log(prefix + "Failed");
        Framework::Noticer::Show(GameData::Texts::Get(Localization::NotEnoughPencilPopup::Error_AdNotLoadedYet), 0);
        co_return false;
    }

    Ads::PlayAdResult result = Ads::PlayAdResult::Failed;
    {
        // The scope ends with this block, so the indicator is let go before any notice shows; with
        // no indicator the advert plays without one.
        std::optional<Framework::LoadingIndicatorScope> hold;
        if (_loadingIndicator) hold.emplace(_loadingIndicator->Scope());
        result = co_await Ads::AdPlayer::PlayAsync(ad);
    }
    Framework::FA::Log(prefix + "End", "Result", static_cast<std::int32_t>(result));

    if (result == Ads::PlayAdResult::Failed) {
        Framework::Noticer::Show(GameData::Texts::Get(Localization::Common::Noti_TryLater), 0);
        co_return false;
    }
    if (result == Ads::PlayAdResult::Cancelled) co_return false;

    // Taken before the transaction and held until the coroutine returns, so the pause covers both
    // the booking and the start of the effect.
    GameBase::PencilUpdatePauseScope pause;
    if (_earnEffect.PencilUpdateFlag) pause = _earnEffect.PencilUpdateFlag->Pause();
    if (!_transactor->ExecuteAdRewardPencil(reward)) {
        // The player watched the advert: a reward that could not be booked is not
        // dropped without a word.
        Logger.Error("광고 보상을 지급하지 못했습니다: 다른 트랜잭션이 진행 중입니다.");
        Framework::Noticer::Show(GameData::Texts::Get(Localization::Common::Noti_TryLater), 0);
        co_return false;
    }
    if (_earnEffect.PlayPencilEarn) _earnEffect.PlayPencilEarn(reward, earnEffectPosition, EarnMoveDelay);
    co_return true;
}

}  // namespace GameServicesScene
