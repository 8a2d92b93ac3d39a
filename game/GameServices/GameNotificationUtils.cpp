/*
 * Works out when the pencils will be full, shifts that moment to a local hour fit for a reminder
 * and registers it under one fixed id. Nothing is registered when TryGetTimeToBeFulfilled returns
 * false.
 */
#include "GameServices/GameNotificationUtils.h"

#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "GameData/Texts.h"
#include "GameModels/CatRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/MobileNotificationManager.h"

namespace GameServices {

void GameNotificationUtils::ReservePencilRefillNotification(const GameModels::UserData& userData) {
    Core::StandardTime full = Core::StandardTime::Zero;
    if (!userData.PencilState->TryGetTimeToBeFulfilled(full)) return;
    const auto sender = userData.CatRepo->RandomCatWithRelationshipAtLeast(GameBase::Relationship::Third);
    // With no cat at Third or above, Normal is the sender; the cat's number also selects the body
    // text.
    const GameBase::CatType cat = sender.HasValue() ? sender.Value() : GameBase::CatType::Normal;
    const std::string title = GameData::Texts::Get(Localization::Notification::Pencil_Title);
    const std::string body = GameData::Texts::Get(Localization::TextSetType::Notification, static_cast<std::uint32_t>(cat));
    MobileNotificationManager::Register(GetComfortableTime(full.ToUtc()), PencilNotificationId, title, body);
}

Core::DateTime GameNotificationUtils::GetComfortableTime(Core::DateTime utc) {
    constexpr std::int64_t Hour = Core::DateTime::TicksPerSecond * 3600;
    Core::DateTime t = Core::Chrono::ToLocal(utc);
    const Core::DateTime now = Core::Chrono::LocalNow();
    // The minimum is applied before the hour checks, which only move the time later, so the 1.5
    // hours still hold afterwards.
    if ((t - now).Ticks < Hour * 3 / 2) t = now.AddTicks(Hour * 3 / 2);
    const int hour = t.Hour();
    // 7:40 gains 2 hours and becomes 9:40; 23:20 gains 33 - 23 = 10 hours and becomes 9:20 the
    // next day.
    if (hour < 9) t = t.AddTicks(Hour * (9 - hour));
    else if (hour >= 22) t = t.AddTicks(Hour * (33 - hour));
    return t;
}

void GameNotificationUtils::DeleteAllNotifications() { MobileNotificationManager::DeleteAllNotifications(); }

}  // namespace GameServices
