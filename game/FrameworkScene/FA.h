#pragma once
// The analytics event builder. Every analytics event of the game goes through FA:
//
//     FA::Begin("NonogramGame_Exit").Add("Level", 12).Add("Mode", "Tower").Log();
//
// Begin takes the shared parameter buffer (the "mark" names the event being built on
// it), each Add puts one typed parameter in the next slot and returns a copy of the
// builder so that calls chain, and Log hands the event name with exactly the counted
// parameters to the analytics sink in one call. The shared path allocates nothing but
// the parameter values themselves: the buffer and one array per parameter count
// (0 to 15) are made once and reused, so a sink must be done with the array when its
// call returns.
//
// What the builder guarantees:
// - At most MaxParameters (15) parameters per event; a further Add logs an error and
//   drops that parameter (the event still goes out with the first fifteen).
// - A Begin while another event is being built logs an error naming that event and
//   builds on a private buffer; both events reach the sink with their own parameters,
//   and only the builder that holds the mark releases it, so a nested event never
//   frees the outer event's buffer for a third one.
// - A build that never reaches Log (a throw between Begin and Log) releases the mark
//   when the last copy of its builder goes, so later events use the shared path again.
// - A builder logs once: logging it (or a copy of it) again after its event went out
//   logs an error and sends nothing, since the shared buffer may already hold another
//   event's parameters.
// - No raw device id: a text that contains the registered raw device id (in a
//   parameter value) is sent with the hashed id in its place, and an error is logged.
//
// Main thread only: the mark and the shared arrays are unguarded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Framework {

// One parameter as the analytics service takes it: a 64-bit integer, a 64-bit float or
// a text, under a name.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::int64_t, double, std::string> Value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// What the analytics service offers the builder: an event with an array of parameters
// (exactly as many as the event has), an event alone, and an event with one integer.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) = 0;
    virtual void LogEvent(std::string_view eventName) = 0;
    virtual void LogEvent(std::string_view eventName, std::string_view parameterName, std::int64_t value) = 0;
};

// Keeps every event it is given, in order (tests and the developer's event monitor).
class InMemoryAnalyticsSink final : public IAnalyticsSink {
public:
    struct Event {
        std::string Name;
        std::vector<AnalyticsParameter> Parameters;
        bool operator==(const Event&) const = default;
    };
    void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) override;
    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, std::string_view parameterName, std::int64_t value) override;

    std::vector<Event> Events;
    // The length of each parameter array as it was handed over.
    std::vector<std::size_t> ArrayLengths;
};

struct FAParameterInt {
    std::string Name;
    std::int32_t Value = 0;
    FAParameterInt(std::string name, std::int32_t value) : Name(std::move(name)), Value(value) {}
};
struct FAParameterBool {
    std::string Name;
    bool Value = false;
    FAParameterBool(std::string name, bool value) : Name(std::move(name)), Value(value) {}
};
struct FAParameterDouble {
    std::string Name;
    double Value = 0;
    FAParameterDouble(std::string name, double value) : Name(std::move(name)), Value(value) {}
};
struct FAParameterString {
    std::string Name;
    std::string Value;
    FAParameterString(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
};

class FA {
public:
    static constexpr int MaxParameters = 15;
    static constexpr int SharedBufferSlots = 32;

    // A builder for the event. Takes the shared buffer unless another event holds it.
    [[nodiscard]] static FA Begin(std::string eventName);

    FA(const FA& other);
    FA(FA&& other) noexcept;
    FA& operator=(const FA& other);
    FA& operator=(FA&& other) noexcept;
    ~FA();

    // Each puts one parameter in the next slot, counts it on this builder and returns a
    // copy of it; the last builder returned is the one to log. Integers are widened to
    // 64 bits, truth values are sent as the integer 1 or 0.
    FA Add(std::string_view name, std::int32_t value);
    FA Add(std::string_view name, double value);
    FA Add(std::string_view name, std::string_view value);
    FA Add(std::string_view name, const char* value) { return Add(name, std::string_view(value ? value : "")); }
    FA Add(std::string_view name, const std::string& value) { return Add(name, std::string_view(value)); }
    FA Add(std::string_view name, bool value);
    FA Add(const FAParameterInt& parameter) { return Add(parameter.Name, parameter.Value); }
    FA Add(const FAParameterDouble& parameter) { return Add(parameter.Name, parameter.Value); }
    FA Add(const FAParameterString& parameter) { return Add(parameter.Name, std::string_view(parameter.Value)); }
    FA Add(const FAParameterBool& parameter) { return Add(parameter.Name, parameter.Value); }
    FA Add(const std::pair<FAParameterInt, FAParameterInt>& parameters);

    // Sends the event with the counted parameters and releases the mark when this
    // builder holds it.
    void Log();

    const std::string& EventName() const { return _eventName; }
    int Length() const { return _length; }

    // An event without parameters, and one with a single integer; neither touches the
    // mark.
    static void Log(std::string_view eventName);
    static void Log(std::string_view eventName, std::string_view parameterName, std::int32_t value);

    // The sink events go to (none: events are dropped).
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);
    static std::shared_ptr<IAnalyticsSink> Sink();
    // The device's raw id and the hashed id that stands for it in events. An empty raw
    // id turns the check off.
    static void SetDeviceId(std::string rawId, std::string hashedId);
    // The name of the event being built on the shared buffer, or empty when it is free.
    static std::string_view LoggingEvent();

private:
    FA(std::string eventName, bool owner, std::uint64_t generation);
    void Put(AnalyticsParameter parameter);
    bool HoldsMark() const;
    void Retain();
    void Release();

    std::string _eventName;
    // The private buffer of a builder begun while another event was being built; none
    // for a builder on the shared buffer.
    std::shared_ptr<std::vector<AnalyticsParameter>> _buffer;
    int _length = 0;
    bool _owner = false;            // built on the shared buffer under the mark
    std::uint64_t _generation = 0;  // the mark's generation it was begun under
};

}  // namespace Framework
