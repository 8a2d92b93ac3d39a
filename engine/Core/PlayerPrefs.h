#pragma once
// The key-value preference store: signed 32-bit integers, 32-bit floats and texts
// under text keys. One key holds one value of one kind; writing another kind under
// the key replaces it. Save() writes the file atomically; the store also saves when
// it is closed (replaced, or when its runtime ends).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Engine {

class PreferenceStore {
public:
    // An in-memory store that never touches a file.
    PreferenceStore() = default;
    // Opens the store kept in `file`; a missing file starts empty. A file that cannot
    // be read or is not a preference file is renamed to "<file>.unreadable-<UTC time>"
    // (logged) before anything is written, and the store starts empty; a value of the
    // wrong kind or outside its type's range drops only its own key (logged).
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file when anything changed since the last save. False on failure.
    bool Save();
    bool Dirty() const { return _dirty; }
    const std::filesystem::path& File() const { return _file; }

private:
    void Load();
    void KeepAside(const std::string& why);

    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value> _values;
    std::filesystem::path _file;
    bool _dirty = false;
    bool _writeRefused = false;  // an unreadable file could not be moved aside
};

// Static access to the current store, in the spirit of the engine's preference API.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue = 0) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, std::string value) { Store().SetString(key, std::move(value)); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // The current store; an in-memory one until Use() is called.
    static PreferenceStore& Store();
    // Replaces the current store (the old one saves itself when it is dropped).
    static void Use(std::shared_ptr<PreferenceStore> store);
    // Opens the store file "prefs.json" in the data folder.
    static void OpenDefault();
};

}  // namespace Engine
