/*
 * Holds only a key and a default, so SetValue can be const: it changes the store and not the
 * handle.
 */
#pragma once
// A handle on a float preference.
#include <string>

namespace Core {

class PrefProperty_Float {
public:
    PrefProperty_Float() = default;
    PrefProperty_Float(std::string key, float defaultValue) : _key(std::move(key)), _defaultValue(defaultValue) {}

    float Value() const;
    void SetValue(float value) const;
    // Each implicit conversion is a fresh store read, so copy the value to a float when it must
    // stay fixed.
    operator float() const { return Value(); }  // NOLINT
    void Delete() const;
    const std::string& Key() const { return _key; }

private:
    std::string _key;
    float _defaultValue = 0;
};

}  // namespace Core
