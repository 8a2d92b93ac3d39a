#pragma once
// The pencil-refill reminder: scheduled when the app loses focus (unless the pencils
// are full), at a comfortable hour, sent by one of the player's closer cats.
#include "Core/DateTime.h"

namespace GameModels {
class UserData;
}

namespace GameServices {

class GameNotificationUtils {
public:
    static constexpr const char* PencilNotificationId = "Pencil";

    static void ReservePencilRefillNotification(const GameModels::UserData& userData);
    // The UTC time moved to local time, at least 1.5 hours from now and between 9:00
    // and 22:00 (an hour before 9 moves forward to the 9 o'clock hour, 22 or later to
    // the 9 o'clock hour of the next day; minutes and seconds stay).
    static Core::DateTime GetComfortableTime(Core::DateTime utc);
    static void DeleteAllNotifications();
};

}  // namespace GameServices
