#pragma once
// The outside services that hear about the game: analytics (events, a user id, user
// properties), crash reporting (non-fatal reports, a user id, custom keys), a second
// analytics service that is only started, and attribution (advert revenue).
//
// The desktop stand-ins write JSON lines, one record per line, to files in the
// "Analytics" folder of the data folder:
//   "events.jsonl"       {"event": name, "params": {name: value, ...}} and
//                        {"userId": id} / {"userProperty": name, "value": text}
//   "crashes.jsonl"      {"nonFatal": message, "stackTrace": text}, {"userId": id},
//                        {"customKey": name, "value": text}
//   "attribution.jsonl"  {"adRevenue": {"mediation", "currency", "revenue", "network"
//                        [, "placement"]}}
//   "second.jsonl"       {"started": true, "crashReporting": false, ...} (no key)
// Integers are written as JSON integers, floating point as numbers, texts as strings.
// A record that cannot be written is dropped silently: these services never log
// through the engine's log, since the crash reporter listens to it.
//
// Main thread only, except the crash reporter's calls, which any thread may make.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Tasks/Task.h"

namespace Engine {

struct AnalyticsValueParameter {
    std::string Name;
    std::variant<std::int64_t, double, std::string> Value;
};

// What the analytics service's dependency check answers.
enum class AnalyticsDependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* ToString(AnalyticsDependencyStatus status);

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    // Checks (and fixes) what the service needs; answers on a later frame.
    virtual Task<AnalyticsDependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // Makes the default app instance; events before it are dropped.
    virtual void CreateDefaultInstance() = 0;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsValueParameter>& parameters) = 0;
};

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetUserId(std::string_view id) = 0;
    virtual void SetCustomKey(std::string_view name, std::string_view value) = 0;
    // A non-fatal report: an exception's message and stack trace text.
    virtual void LogNonFatal(std::string_view message, std::string_view stackTrace) = 0;
};

struct AdRevenueRecord {
    std::string MediationName;
    std::string CurrencyCode;
    double Revenue = 0;
    std::string NetworkName;
    std::optional<std::string> PlacementName;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SendAdRevenue(const AdRevenueRecord& record) = 0;
};

struct SecondAnalyticsOptions {
    bool CrashReporting = false;
    bool Logging = false;
    bool PerformanceMetrics = false;
};

class ISecondAnalyticsService {
public:
    virtual ~ISecondAnalyticsService() = default;
    virtual void Build(const SecondAnalyticsOptions& options, std::string_view apiKey) = 0;
};

// Appends JSON records to one file, one per line (any thread).
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}
    const std::filesystem::path& Path() const { return _path; }
    // Appends one line; false when it could not be written.
    bool Append(const std::string& jsonLine);
    // Every line of the file (tests and tools); empty when it does not exist.
    static std::vector<std::string> ReadLines(const std::filesystem::path& path);

private:
    std::filesystem::path _path;
    std::mutex _mutex;
};

class JsonLinesAnalyticsService final : public IAnalyticsService {
public:
    explicit JsonLinesAnalyticsService(std::filesystem::path folder);
    // The answer the dependency check gives (tests of a failed start-up).
    void SetDependencyStatus(AnalyticsDependencyStatus status) { _status = status; }
    bool HasDefaultInstance() const { return _instance; }
    const std::filesystem::path& File() const { return _file.Path(); }

    Task<AnalyticsDependencyStatus> CheckAndFixDependenciesAsync() override;
    void CreateDefaultInstance() override { _instance = true; }
    void SetUserId(std::string_view id) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsValueParameter>& parameters) override;

private:
    JsonLinesFile _file;
    AnalyticsDependencyStatus _status = AnalyticsDependencyStatus::Available;
    bool _instance = false;
};

class JsonLinesCrashReporter final : public ICrashReporter {
public:
    explicit JsonLinesCrashReporter(std::filesystem::path folder);
    const std::filesystem::path& File() const { return _file.Path(); }
    void SetUserId(std::string_view id) override;
    void SetCustomKey(std::string_view name, std::string_view value) override;
    void LogNonFatal(std::string_view message, std::string_view stackTrace) override;

private:
    JsonLinesFile _file;
};

class JsonLinesAttributionService final : public IAttributionService {
public:
    explicit JsonLinesAttributionService(std::filesystem::path folder);
    const std::filesystem::path& File() const { return _file.Path(); }
    void SendAdRevenue(const AdRevenueRecord& record) override;

private:
    JsonLinesFile _file;
};

class JsonLinesSecondAnalyticsService final : public ISecondAnalyticsService {
public:
    explicit JsonLinesSecondAnalyticsService(std::filesystem::path folder);
    const std::filesystem::path& File() const { return _file.Path(); }
    // The key itself is a secret of the deployment: only its length is recorded.
    void Build(const SecondAnalyticsOptions& options, std::string_view apiKey) override;

private:
    JsonLinesFile _file;
};

// The services of the current runtime. Each is made on first use as the JSON-lines
// stand-in writing to "<data folder>/Analytics"; tests and the app may replace them.
class AnalyticsServices {
public:
    static std::filesystem::path DefaultFolder();
    static std::shared_ptr<IAnalyticsService> Analytics();
    static std::shared_ptr<ICrashReporter> CrashReporter();
    static std::shared_ptr<IAttributionService> Attribution();
    static std::shared_ptr<ISecondAnalyticsService> SecondAnalytics();
    static void SetAnalytics(std::shared_ptr<IAnalyticsService> service);
    static void SetCrashReporter(std::shared_ptr<ICrashReporter> service);
    static void SetAttribution(std::shared_ptr<IAttributionService> service);
    static void SetSecondAnalytics(std::shared_ptr<ISecondAnalyticsService> service);
};

}  // namespace Engine
