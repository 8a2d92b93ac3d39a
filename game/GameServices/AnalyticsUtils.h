#pragma once
// Starts the analytics and crash-reporting services and feeds them identities. The
// user id and the sign-in id given before the start-up succeeded are held back (the
// last of each) and applied when it does. The device id they get is the hashed one.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Tasks/Task.h"

namespace GameServices {

class AnalyticsUtils {
public:
    // Checks the analytics service's dependencies; on success makes the default
    // instance, switches crash logging on and sets the user properties.
    static Engine::Task<void> InitializeAsync();
    static bool IsInitialized();
    static void SetUserId(std::uint32_t saveId);
    static void SetSocialId(const std::string& socialId);
    // The held-back ids (tests).
    static std::optional<std::string> ReservedUserId();
    static std::optional<std::string> ReservedSocialId();
};

// Turns error lines of the game's log into non-fatal crash reports while switched on.
// Only lines of the error type are reported, not warnings, assertions, plain lines or
// logged exceptions, and not lines beginning "[EGL] " or "Releasing render texture".
// The log's listener may run on any thread: it only reads the switch and hands the
// line to the main loop, which sends the report in its next Tasks phase.
class CrashReportErrorLogger {
public:
    static void EnableLogging();
    static void DisableLogging();
    static bool IsEnabled();
    // Whether a line of this type and text is one to report.
    static bool ShouldReport(int logLevel, std::string_view text);
};

}  // namespace GameServices
