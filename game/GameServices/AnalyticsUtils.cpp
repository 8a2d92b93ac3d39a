/*
 * Brings up the analytics and crash-report services, then passes identities and error lines to
 * them. InitializeAsync awaits the dependency check, creates the instance, turns error reporting
 * on, sends the ids held in AnalyticsUtilsState and sets _isInitialized, which switches the id
 * setters from holding to sending. Separately, OnLogLine filters log lines through the
 * CrashLoggerState switch and ShouldReport, and posts what is left to the main thread. Both states
 * belong to the current Engine::Runtime.
 */
#include "GameServices/AnalyticsUtils.h"

#include <atomic>

#include "Core/DebugLogger.h"
#include "Framework/MarketUtils.h"
#include "engine/Core/Application.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/AnalyticsServices.h"

namespace GameServices {

namespace {
struct AnalyticsUtilsState {
    bool _isInitialized = false;
    // Emptied once sent, so running the start-up again does not send an old id a second time.
    std::optional<std::string> _reservedUserId;
    std::optional<std::string> _reservedSocialId;
};
AnalyticsUtilsState& S() { return Engine::Runtime::Current().Get<AnalyticsUtilsState>(); }
const Core::DebugLogger Logger("AnalyticsUtils");

// Read by the log listener on any thread: atomics only.
struct CrashLoggerState {
    std::atomic<bool> _enabled{false};
    // Stays true after DisableLogging, so that switching reporting on again does not add a second
    // listener.
    bool _subscribed = false;
    // 0 stands for no listener, which OnRuntimeShutdown tests before removing it.
    Engine::Log::ListenerId Listener = 0;
    Engine::Application::ListenerId Quitting = 0;
    void OnRuntimeShutdown() {
        if (Listener) Engine::Log::RemoveListener(Listener);
        Listener = 0;
    }
};
CrashLoggerState& C() { return Engine::Runtime::Current().Get<CrashLoggerState>(); }

void ApplyUserId(const std::string& id) {
    Engine::AnalyticsServices::Analytics()->SetUserId(id);
    Engine::AnalyticsServices::CrashReporter()->SetUserId(id);
}

void ApplySocialId(const std::string& id) {
    Engine::AnalyticsServices::Analytics()->SetUserProperty("SocialId", id);
    Engine::AnalyticsServices::CrashReporter()->SetCustomKey("SocialId", id);
}

void SetupUserProperties() {
    // Only the hashed id leaves the device.
    const std::string deviceId = Framework::TestDeviceId::Get();
    Engine::AnalyticsServices::Analytics()->SetUserProperty("DeviceId", deviceId);
    Engine::AnalyticsServices::CrashReporter()->SetCustomKey("DeviceId", deviceId);
    auto& s = S();
    if (s._reservedUserId) {
        ApplyUserId(*s._reservedUserId);
        s._reservedUserId.reset();
    }
    if (s._reservedSocialId) {
        ApplySocialId(*s._reservedSocialId);
        s._reservedSocialId.reset();
    }
}

void OnLogLine(const Engine::LogLine& line) {
    // Drops the line when no CrashLoggerState can be found, before anything is read through the
    // pointer.
    auto* state = Engine::Runtime::FindCurrent<CrashLoggerState>();
    if (!state || !state->_enabled.load(std::memory_order_relaxed)) return;
    if (!CrashReportErrorLogger::ShouldReport(static_cast<int>(line.Level), line.Text)) return;
    try {
        Engine::Tasks::PostToMainThread([text = line.Text] {
            Engine::AnalyticsServices::CrashReporter()->LogNonFatal(text, "");
        });
    } catch (...) {
        // The runtime is ending: the line cannot be reported any more.
    }
}
}  // namespace

Engine::Task<void> AnalyticsUtils::InitializeAsync() {
    auto check = Engine::AnalyticsServices::Analytics()->CheckAndFixDependenciesAsync();
    const Engine::AnalyticsDependencyStatus status = co_await check;
    if (status != Engine::AnalyticsDependencyStatus::Available) {
        Logger.Error(std::string("Could not resolve all Firebase dependencies: ") + Engine::ToString(status));
        // Leaves the flag false and the held ids in place: later ids are still held, and another
        // call can go on to apply them.
        co_return;
    }
    Engine::AnalyticsServices::Analytics()->CreateDefaultInstance();
    CrashReportErrorLogger::EnableLogging();
    // Nothing suspends between sending the held ids and setting the flag, so other code on this
    // thread cannot put an id into the reserve after it was emptied.
    SetupUserProperties();
    S()._isInitialized = true;
}

bool AnalyticsUtils::IsInitialized() { return S()._isInitialized; }

void AnalyticsUtils::SetUserId(std::uint32_t saveId) {
    const std::string id = std::to_string(saveId);
    if (S()._isInitialized) ApplyUserId(id);
    else S()._reservedUserId = id;
}

void AnalyticsUtils::SetSocialId(const std::string& socialId) {
    if (S()._isInitialized) ApplySocialId(socialId);
    else S()._reservedSocialId = socialId;
}

std::optional<std::string> AnalyticsUtils::ReservedUserId() { return S()._reservedUserId; }
std::optional<std::string> AnalyticsUtils::ReservedSocialId() { return S()._reservedSocialId; }

void CrashReportErrorLogger::EnableLogging() {
    auto& c = C();
    c._enabled.store(true);
    if (c._subscribed) return;
    c._subscribed = true;
    c.Listener = Engine::Log::AddListener(&OnLogLine);
    // Quitting only clears the switch; the log listener itself is removed in OnRuntimeShutdown.
    c.Quitting = Engine::Application::AddQuittingListener([] { DisableLogging(); });
}

void CrashReportErrorLogger::DisableLogging() { C()._enabled.store(false); }

bool CrashReportErrorLogger::IsEnabled() { return C()._enabled.load(); }

bool CrashReportErrorLogger::ShouldReport(int logLevel, std::string_view text) {
    if (logLevel != static_cast<int>(Engine::LogLevel::Error)) return false;
    // substr stops at the end of a short text, so a line shorter than the prefix compares unequal
    // and does not throw. The counts 6 and 24 must equal the lengths of the literals, or the
    // comparison could never match.
    if (text.substr(0, 6) == "[EGL] ") return false;
    if (text.substr(0, 24) == "Releasing render texture") return false;
    return true;
}

}  // namespace GameServices
