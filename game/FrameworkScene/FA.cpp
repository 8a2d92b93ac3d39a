#include "FrameworkScene/FA.h"
#include "engine/Core/Runtime.h"

#include <array>
#include <exception>

#include "Core/DebugLogger.h"

namespace Framework {

namespace {

const Core::DebugLogger g_logger("FA");

// Everything FA keeps between events, in one place.
struct FAState {
    std::shared_ptr<IAnalyticsSink> Sink;
    // The event being built on the shared buffer; empty when the buffer is free.
    std::string LoggingEvent;
    bool Marked = false;
    // Raised whenever the mark is released, so that copies of a builder that already
    // gave the mark back can never release a later event's mark.
    std::uint64_t Generation = 1;
    // Live builders holding the current mark (the one begun and its copies).
    int Holders = 0;
    std::array<AnalyticsParameter, FA::SharedBufferSlots> SharedBuffer;
    // Position k holds an array of exactly k parameters.
    std::array<std::vector<AnalyticsParameter>, FA::MaxParameters + 1> SharedParamSet;
    bool ParamSetMade = false;
    std::string RawDeviceId;
    std::string HashedDeviceId;
};

FAState& State() {
    FAState& state = Engine::Runtime::Current().Get<FAState>();
    if (!state.ParamSetMade) {
        for (std::size_t k = 0; k < state.SharedParamSet.size(); ++k) state.SharedParamSet[k].resize(k);
        state.ParamSetMade = true;
    }
    return state;
}

void ReleaseMark(FAState& s) {
    s.Marked = false;
    s.LoggingEvent.clear();
    s.Holders = 0;
    ++s.Generation;
}

// Replaces every occurrence of the raw device id in a text by the hashed id.
void ScrubDeviceId(std::string_view eventName, AnalyticsParameter& p) {
    const FAState& s = State();
    if (s.RawDeviceId.empty()) return;
    auto* text = std::get_if<std::string>(&p.Value);
    if (!text || text->find(s.RawDeviceId) == std::string::npos) return;
    for (std::size_t at = text->find(s.RawDeviceId); at != std::string::npos;
         at = text->find(s.RawDeviceId, at + s.HashedDeviceId.size())) {
        text->replace(at, s.RawDeviceId.size(), s.HashedDeviceId);
    }
    g_logger.Error(std::string("분석 이벤트에 기기 ID 원문이 들어갈 뻔했습니다: ") + std::string(eventName) + " / " +
                   p.Name);
}

template <class F>
void CallSink(F&& call) {
    auto sink = State().Sink;  // the sink may replace itself
    if (!sink) return;
    try {
        call(*sink);
    } catch (const std::exception& e) {
        g_logger.Exception(e);
    }
}

}  // namespace

// --- the sink kept in memory

void InMemoryAnalyticsSink::LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) {
    Events.push_back({std::string(eventName), {parameters.begin(), parameters.end()}});
    ArrayLengths.push_back(parameters.size());
}

void InMemoryAnalyticsSink::LogEvent(std::string_view eventName) { Events.push_back({std::string(eventName), {}}); }

void InMemoryAnalyticsSink::LogEvent(std::string_view eventName, std::string_view parameterName, std::int64_t value) {
    Events.push_back({std::string(eventName), {{std::string(parameterName), value}}});
}

// --- the builder

FA::FA(std::string eventName, bool owner, std::uint64_t generation)
    : _eventName(std::move(eventName)), _owner(owner), _generation(generation) {
    if (!_owner) _buffer = std::make_shared<std::vector<AnalyticsParameter>>(SharedBufferSlots);
    Retain();
}

FA FA::Begin(std::string eventName) {
    FAState& s = State();
    if (s.Marked) {
        g_logger.Error("이미 다른 이벤트를 로깅 중입니다: " + s.LoggingEvent);
        return FA(std::move(eventName), false, 0);
    }
    s.Marked = true;
    s.LoggingEvent = eventName;
    s.Holders = 0;
    return FA(std::move(eventName), true, s.Generation);
}

bool FA::HoldsMark() const { return _owner && _generation == State().Generation && State().Marked; }

void FA::Retain() {
    if (HoldsMark()) ++State().Holders;
}

void FA::Release() {
    if (!HoldsMark()) return;
    FAState& s = State();
    // The last copy of a build that never logged: give the shared buffer back.
    if (--s.Holders <= 0) ReleaseMark(s);
}

FA::FA(const FA& other)
    : _eventName(other._eventName), _buffer(other._buffer), _length(other._length), _owner(other._owner),
      _generation(other._generation) {
    Retain();
}

FA::FA(FA&& other) noexcept
    : _eventName(std::move(other._eventName)), _buffer(other._buffer), _length(other._length), _owner(other._owner),
      _generation(other._generation) {
    // The moved-from builder stays a holder until it goes, like a copy.
    Retain();
}

FA& FA::operator=(const FA& other) {
    if (this == &other) return *this;
    FA copy(other);
    return *this = std::move(copy);
}

FA& FA::operator=(FA&& other) noexcept {
    if (this == &other) return *this;
    Release();
    _eventName = std::move(other._eventName);
    _buffer = other._buffer;
    _length = other._length;
    _owner = other._owner;
    _generation = other._generation;
    Retain();
    return *this;
}

FA::~FA() { Release(); }

void FA::Put(AnalyticsParameter parameter) {
    // A builder whose event already went out writes nowhere: the shared buffer may hold
    // another event's parameters by now.
    if (_owner ? !HoldsMark() : (!_buffer || _buffer->empty())) {
        g_logger.Error("이미 로깅한 이벤트입니다: " + _eventName);
        return;
    }
    if (_length >= MaxParameters) {
        g_logger.Error("이벤트 파라미터는 15개까지입니다. 버려진 파라미터: " + _eventName + " / " + parameter.Name);
        return;
    }
    if (_owner) {
        State().SharedBuffer[static_cast<std::size_t>(_length)] = std::move(parameter);
    } else {
        (*_buffer)[static_cast<std::size_t>(_length)] = std::move(parameter);
    }
    ++_length;
}

FA FA::Add(std::string_view name, std::int32_t value) {
    Put({std::string(name), static_cast<std::int64_t>(value)});
    return *this;
}

FA FA::Add(std::string_view name, double value) {
    Put({std::string(name), value});
    return *this;
}

FA FA::Add(std::string_view name, std::string_view value) {
    Put({std::string(name), std::string(value)});
    return *this;
}

FA FA::Add(std::string_view name, bool value) {
    Put({std::string(name), static_cast<std::int64_t>(value ? 1 : 0)});
    return *this;
}

FA FA::Add(const std::pair<FAParameterInt, FAParameterInt>& parameters) {
    Put({parameters.first.Name, static_cast<std::int64_t>(parameters.first.Value)});
    Put({parameters.second.Name, static_cast<std::int64_t>(parameters.second.Value)});
    return *this;
}

void FA::Log() {
    FAState& s = State();
    const auto count = static_cast<std::size_t>(_length);
    if (_owner) {
        if (!HoldsMark()) {
            g_logger.Error("이미 로깅한 이벤트입니다: " + _eventName);
            return;
        }
        std::vector<AnalyticsParameter>& array = s.SharedParamSet[count];
        for (std::size_t i = 0; i < count; ++i) {
            array[i] = s.SharedBuffer[i];
            ScrubDeviceId(_eventName, array[i]);
        }
        // The mark goes back whatever the sink does.
        struct Releaser {
            FAState& S;
            ~Releaser() { ReleaseMark(S); }
        } releaser{s};
        CallSink([&](IAnalyticsSink& sink) { sink.LogEvent(_eventName, std::span<const AnalyticsParameter>(array)); });
        return;
    }
    if (!_buffer || _buffer->empty()) {
        g_logger.Error("이미 로깅한 이벤트입니다: " + _eventName);
        return;
    }
    std::vector<AnalyticsParameter> array(_buffer->begin(), _buffer->begin() + static_cast<std::ptrdiff_t>(count));
    for (auto& p : array) ScrubDeviceId(_eventName, p);
    // A private buffer belongs to this build alone: once sent, its copies log nothing.
    _buffer->clear();
    _buffer.reset();
    CallSink([&](IAnalyticsSink& sink) { sink.LogEvent(_eventName, std::span<const AnalyticsParameter>(array)); });
}

void FA::Log(std::string_view eventName) {
    CallSink([&](IAnalyticsSink& sink) { sink.LogEvent(eventName); });
}

void FA::Log(std::string_view eventName, std::string_view parameterName, std::int32_t value) {
    CallSink([&](IAnalyticsSink& sink) { sink.LogEvent(eventName, parameterName, static_cast<std::int64_t>(value)); });
}

void FA::SetSink(std::shared_ptr<IAnalyticsSink> sink) { State().Sink = std::move(sink); }

std::shared_ptr<IAnalyticsSink> FA::Sink() { return State().Sink; }

void FA::SetDeviceId(std::string rawId, std::string hashedId) {
    State().RawDeviceId = std::move(rawId);
    State().HashedDeviceId = std::move(hashedId);
}

std::string_view FA::LoggingEvent() { return State().LoggingEvent; }


}  // namespace Framework
