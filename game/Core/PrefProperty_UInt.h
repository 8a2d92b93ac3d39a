#pragma once
// A handle on an unsigned 32-bit preference, stored as the integer with the same 32
// bits (values from 2147483648 up are stored negative).
#include <cstdint>
#include <string>

namespace Core {

class PrefProperty_UInt {
public:
    PrefProperty_UInt() = default;
    PrefProperty_UInt(std::string key, std::uint32_t defaultValue) : _key(std::move(key)), _defaultValue(defaultValue) {}

    std::uint32_t Value() const;
    void SetValue(std::uint32_t value) const;
    operator std::uint32_t() const { return Value(); }  // NOLINT
    void Delete() const;
    bool IsInvalid() const { return _key.empty(); }
    const std::string& Key() const { return _key; }

    static constexpr std::int32_t ToInt(std::uint32_t value) { return static_cast<std::int32_t>(value); }
    static constexpr std::uint32_t ToUInt(std::int32_t value) { return static_cast<std::uint32_t>(value); }

private:
    std::string _key;
    std::uint32_t _defaultValue = 0;
};

}  // namespace Core
