/*
 * Keeps a key and a default text while the value itself lives in the store, so copies of a handle
 * address the same entry.
 */
#pragma once
// A handle on a text preference.
#include <string>

namespace Core {

class PrefProperty_String {
public:
    PrefProperty_String() = default;
    PrefProperty_String(std::string key, std::string defaultValue)
        : _key(std::move(key)), _defaultValue(std::move(defaultValue)) {}

    std::string Value() const;
    void SetValue(const std::string& value) const;
    // Each conversion reads the store and builds a new string.
    operator std::string() const { return Value(); }  // NOLINT
    void Delete() const;
    const std::string& Key() const { return _key; }

private:
    std::string _key;
    std::string _defaultValue;
};

}  // namespace Core
