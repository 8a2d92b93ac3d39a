#pragma once
// A handle on a boolean preference, stored as the integer 1 or 0; only a stored 1
// reads as true.
#include <string>

namespace Core {

class PrefProperty_Bool {
public:
    PrefProperty_Bool() = default;
    PrefProperty_Bool(std::string key, bool defaultValue) : _key(std::move(key)), _defaultValue(defaultValue) {}

    bool Value() const;
    void SetValue(bool value) const;
    operator bool() const { return Value(); }  // NOLINT
    void On() const { SetValue(true); }
    void Off() const { SetValue(false); }
    // Stores the opposite of the current reading and returns the new state.
    bool Toggle() const;
    void Delete() const;
    bool IsInvalid() const { return _key.empty(); }
    const std::string& Key() const { return _key; }

private:
    std::string _key;
    bool _defaultValue = false;
};

}  // namespace Core
