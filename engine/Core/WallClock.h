#pragma once
// The wall clock, injectable so that tests are exact. Times are seconds since the
// Unix epoch (UTC) with a fractional part.
#include <memory>

namespace Engine {

class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual double UtcNowSeconds() const = 0;
    // Offset of the local zone from UTC in seconds at the given UTC time, daylight
    // saving included.
    virtual int LocalOffsetSeconds(double utcSeconds) const = 0;
    // Offset of the local zone's standard time (no daylight saving) from UTC.
    virtual int StandardOffsetSeconds() const = 0;
    // Seconds of a monotonic clock since the process started.
    virtual double MonotonicSeconds() const = 0;
};

// The machine's clock and time zone.
class SystemWallClock final : public IWallClock {
public:
    double UtcNowSeconds() const override;
    int LocalOffsetSeconds(double utcSeconds) const override;
    int StandardOffsetSeconds() const override;
    double MonotonicSeconds() const override;
};

// A clock that stands still until it is set or advanced (tests).
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(double utcSeconds = 0, int standardOffset = 0) : _now(utcSeconds), _offset(standardOffset) {}
    double UtcNowSeconds() const override { return _now; }
    int LocalOffsetSeconds(double) const override { return _offset + _dst; }
    int StandardOffsetSeconds() const override { return _offset; }
    double MonotonicSeconds() const override { return _mono; }
    void Set(double utcSeconds) { _now = utcSeconds; }
    void Advance(double seconds) { _now += seconds; _mono += seconds; }
    void SetStandardOffset(int seconds) { _offset = seconds; }
    void SetDaylightExtra(int seconds) { _dst = seconds; }

private:
    double _now;
    int _offset;
    int _dst = 0;
    double _mono = 0;
};

class WallClock {
public:
    static const IWallClock& Current();
    // Null restores the system clock.
    static void Set(std::shared_ptr<IWallClock> clock);
};

}  // namespace Engine
