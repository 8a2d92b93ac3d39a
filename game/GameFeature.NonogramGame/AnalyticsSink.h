#pragma once
// Analytics events with typed parameters, and where they go. An event is a name and
// its parameters in the order appended; truth values travel as 1 or 0. The level's
// logger writes to an IAnalyticsSink: MemoryAnalyticsSink keeps events (tests, the
// demonstration), FrameworkAnalyticsSink forwards the names to the framework's seam
// until the analytics services take events with parameters.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace GameFeature::NonogramGame {

struct AnalyticsEvent {
    using Value = std::variant<std::int64_t, double, std::string>;
    std::string Name;
    std::vector<std::pair<std::string, Value>> Params;

    AnalyticsEvent& Add(std::string name, std::int64_t v) {
        Params.emplace_back(std::move(name), v);
        return *this;
    }
    AnalyticsEvent& Add(std::string name, int v) { return Add(std::move(name), static_cast<std::int64_t>(v)); }
    AnalyticsEvent& Add(std::string name, bool v) { return Add(std::move(name), static_cast<std::int64_t>(v ? 1 : 0)); }
    AnalyticsEvent& Add(std::string name, double v) {
        Params.emplace_back(std::move(name), v);
        return *this;
    }
    AnalyticsEvent& Add(std::string name, std::string v) {
        Params.emplace_back(std::move(name), std::move(v));
        return *this;
    }
    // The integer parameter of that name (the first), or fallback.
    std::int64_t Int(const std::string& name, std::int64_t fallback = -1) const;
    std::vector<std::string> ParamNames() const;
};

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Log(const AnalyticsEvent& event) = 0;
};

class MemoryAnalyticsSink final : public IAnalyticsSink {
public:
    void Log(const AnalyticsEvent& event) override { Events.push_back(event); }
    std::vector<AnalyticsEvent> Events;
};

class FrameworkAnalyticsSink final : public IAnalyticsSink {
public:
    void Log(const AnalyticsEvent& event) override;
};

}  // namespace GameFeature::NonogramGame
