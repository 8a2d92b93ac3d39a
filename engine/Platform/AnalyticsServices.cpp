/*
 * Builds one JSON object per call and appends it as a line to the service's own file; no records
 * are held back between calls. The four services differ in the records they build and share
 * JsonLinesFile, which opens, writes and flushes under a lock for each line. The analytics service
 * alone has a gate: until CreateDefaultInstance is called, its user and event records are
 * discarded. The AnalyticsServices getters create a service when it is first asked for and keep it
 * in the runtime's state, where the setters replace it.
 */
#include "engine/Platform/AnalyticsServices.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"
#include "engine/Tasks/FrameWaits.h"

namespace Engine {

namespace {

// A null pointer means the service has not been asked for yet, or was reset; its getter then fills
// it.
struct AnalyticsServicesState {
    std::shared_ptr<IAnalyticsService> Analytics;
    std::shared_ptr<ICrashReporter> Crash;
    std::shared_ptr<IAttributionService> Attribution;
    std::shared_ptr<ISecondAnalyticsService> Second;
};
AnalyticsServicesState& S() { return Runtime::Current().Get<AnalyticsServicesState>(); }

// Texts go into JSON as they are; bytes that are not UTF-8 are replaced rather than
// failing the record.
std::string Dump(const nlohmann::json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// The status is copied into the coroutine, so a later SetDependencyStatus does not change an
// answer already under way, and the service need not outlive the wait.
Task<AnalyticsDependencyStatus> AnswerLater(AnalyticsDependencyStatus status) {
    co_await NextFrame();
    co_return status;
}

}  // namespace

const char* ToString(AnalyticsDependencyStatus status) {
    switch (status) {
        case AnalyticsDependencyStatus::Available: return "Available";
        case AnalyticsDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case AnalyticsDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case AnalyticsDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case AnalyticsDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets
    // compilers warn when a new enumerator lacks a case.
    return "UnavailableOther";
}

bool JsonLinesFile::Append(const std::string& jsonLine) {
    // Held from opening to flushing, so records from two threads cannot mix within a line. The
    // lock belongs to this object: two objects on the same path do not wait for each other.
    std::lock_guard lock(_mutex);
    std::error_code ec;
    // The error code form does not throw, and the code goes unchecked because a missing folder
    // makes the open below fail.
    std::filesystem::create_directories(_path.parent_path(), ec);
    // Append mode keeps the records of earlier runs; binary mode keeps the line end a single byte
    // on every platform.
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    if (!out) return false;
    out << jsonLine << '\n';
    // Some write errors, such as a full disk, show only when the buffer is written out, so the
    // flush comes before the stream's state is returned.
    out.flush();
    return static_cast<bool>(out);
}

std::vector<std::string> JsonLinesFile::ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened fails the first getline and gives an empty list. Reusing the
    // moved-from line is fine, since getline clears it first.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

JsonLinesAnalyticsService::JsonLinesAnalyticsService(std::filesystem::path folder) : _file(std::move(folder) / "events.jsonl") {}

Task<AnalyticsDependencyStatus> JsonLinesAnalyticsService::CheckAndFixDependenciesAsync() { return AnswerLater(_status); }

void JsonLinesAnalyticsService::SetUserId(std::string_view id) {
    if (!_instance) return;
    // A braced pair that starts with a text makes the library build an object rather than an
    // array: id 7 gives {"userId":"7"}.
    _file.Append(Dump({{"userId", std::string(id)}}));
}

void JsonLinesAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (!_instance) return;
    // Plain json sorts its keys by name, and userProperty comes before value anyway, so no ordered
    // type is needed here.
    _file.Append(Dump({{"userProperty", std::string(name)}, {"value", std::string(value)}}));
}

void JsonLinesAnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsValueParameter>& parameters) {
    if (!_instance) return;
    // Parameters keep the order they were given in.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        // The stored type decides the JSON form: the integer 3 is written as 3, the double 3 as
        // 3.0 and the text as "3". A repeated name keeps its first place and takes the last value,
        // so a=1, b=2, a=3 gives {"a":3,"b":2}.
        std::visit([&](const auto& v) { params[p.Name] = v; }, p.Value);
    }
    nlohmann::ordered_json record;
    record["event"] = std::string(name);
    record["params"] = std::move(params);
    // Dump is not used here because it takes plain json, and the conversion would sort the keys
    // and lose the parameters' order.
    _file.Append(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

JsonLinesCrashReporter::JsonLinesCrashReporter(std::filesystem::path folder) : _file(std::move(folder) / "crashes.jsonl") {}

// Unlike the analytics service there is no gate, so reports made early in start-up are kept.
void JsonLinesCrashReporter::SetUserId(std::string_view id) { _file.Append(Dump({{"userId", std::string(id)}})); }

void JsonLinesCrashReporter::SetCustomKey(std::string_view name, std::string_view value) {
    _file.Append(Dump({{"customKey", std::string(name)}, {"value", std::string(value)}}));
}

void JsonLinesCrashReporter::LogNonFatal(std::string_view message, std::string_view stackTrace) {
    _file.Append(Dump({{"nonFatal", std::string(message)}, {"stackTrace", std::string(stackTrace)}}));
}

JsonLinesAttributionService::JsonLinesAttributionService(std::filesystem::path folder)
    : _file(std::move(folder) / "attribution.jsonl") {}

void JsonLinesAttributionService::SendAdRevenue(const AdRevenueRecord& record) {
    nlohmann::ordered_json revenue;
    revenue["mediation"] = record.MediationName;
    revenue["currency"] = record.CurrencyCode;
    revenue["revenue"] = record.Revenue;
    revenue["network"] = record.NetworkName;
    // An absent placement leaves the key out, while an empty text is still written as "".
    if (record.PlacementName) revenue["placement"] = *record.PlacementName;
    nlohmann::ordered_json line;
    line["adRevenue"] = std::move(revenue);
    _file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

JsonLinesSecondAnalyticsService::JsonLinesSecondAnalyticsService(std::filesystem::path folder)
    : _file(std::move(folder) / "second.jsonl") {}

void JsonLinesSecondAnalyticsService::Build(const SecondAnalyticsOptions& options, std::string_view apiKey) {
    nlohmann::ordered_json line;
    line["started"] = true;
    line["crashReporting"] = options.CrashReporting;
    line["logging"] = options.Logging;
    line["performanceMetrics"] = options.PerformanceMetrics;
    line["apiKeyLength"] = apiKey.size();
    // The default dump throws on text that is not UTF-8, but this record holds only booleans, a
    // number and fixed keys.
    _file.Append(line.dump());
}

std::filesystem::path AnalyticsServices::DefaultFolder() { return Paths::DataFolder() / "Analytics"; }

std::shared_ptr<IAnalyticsService> AnalyticsServices::Analytics() {
    auto& s = S();
    // The check and the store are not locked, so the first request belongs on the main thread.
    // Making the service touches no file; the folder appears with the first record.
    if (!s.Analytics) s.Analytics = std::make_shared<JsonLinesAnalyticsService>(DefaultFolder());
    return s.Analytics;
}
std::shared_ptr<ICrashReporter> AnalyticsServices::CrashReporter() {
    auto& s = S();
    if (!s.Crash) s.Crash = std::make_shared<JsonLinesCrashReporter>(DefaultFolder());
    return s.Crash;
}
std::shared_ptr<IAttributionService> AnalyticsServices::Attribution() {
    auto& s = S();
    if (!s.Attribution) s.Attribution = std::make_shared<JsonLinesAttributionService>(DefaultFolder());
    return s.Attribution;
}
std::shared_ptr<ISecondAnalyticsService> AnalyticsServices::SecondAnalytics() {
    auto& s = S();
    if (!s.Second) s.Second = std::make_shared<JsonLinesSecondAnalyticsService>(DefaultFolder());
    return s.Second;
}
// Setting null makes the next getter call build a new JSON-lines service. Callers that kept the
// earlier pointer go on using the old one. The three setters below behave alike.
void AnalyticsServices::SetAnalytics(std::shared_ptr<IAnalyticsService> service) { S().Analytics = std::move(service); }
void AnalyticsServices::SetCrashReporter(std::shared_ptr<ICrashReporter> service) { S().Crash = std::move(service); }
void AnalyticsServices::SetAttribution(std::shared_ptr<IAttributionService> service) { S().Attribution = std::move(service); }
void AnalyticsServices::SetSecondAnalytics(std::shared_ptr<ISecondAnalyticsService> service) { S().Second = std::move(service); }

}  // namespace Engine
