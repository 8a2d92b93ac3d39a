#pragma once
// A typed handle on one integer entry of the preference store. It holds only its key
// and default; every read and write goes to the store, so handles with the same key
// see the same value.
#include <cstdint>
#include <string>

namespace Core {

class PrefProperty_Int {
public:
    PrefProperty_Int() = default;
    PrefProperty_Int(std::string key, std::int32_t defaultValue) : _key(std::move(key)), _defaultValue(defaultValue) {}

    // The stored value, or the default when the key is absent.
    std::int32_t Value() const;
    void SetValue(std::int32_t value) const;
    operator std::int32_t() const { return Value(); }  // NOLINT: reads like the value
    void Delete() const;
    // A handle without a key (the default handle).
    bool IsInvalid() const { return _key.empty(); }
    const std::string& Key() const { return _key; }

private:
    std::string _key;
    std::int32_t _defaultValue = 0;
};

}  // namespace Core
