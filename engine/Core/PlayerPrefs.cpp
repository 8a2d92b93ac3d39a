#include "engine/Core/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"

namespace Engine {

using nlohmann::json;

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    auto text = Files::ReadAllText(_file);
    if (!text) return;
    try {
        json doc = json::parse(*text);
        for (auto& [k, v] : doc.at("ints").items()) _values[k] = v.get<int>();
        for (auto& [k, v] : doc.at("floats").items()) _values[k] = v.get<float>();
        for (auto& [k, v] : doc.at("strings").items()) _values[k] = v.get<std::string>();
    } catch (const std::exception& e) {
        _values.clear();
        Log::Error("[PreferenceStore] unreadable preference file, starting empty: " + _file.string() + " (" + e.what() + ")");
    }
}

PreferenceStore::~PreferenceStore() {
    if (_dirty && !_file.empty()) Save();
}

int PreferenceStore::GetInt(const std::string& key, int d) const {
    auto it = _values.find(key);
    if (it == _values.end()) return d;
    if (auto p = std::get_if<int>(&it->second)) return *p;
    return d;
}

float PreferenceStore::GetFloat(const std::string& key, float d) const {
    auto it = _values.find(key);
    if (it == _values.end()) return d;
    if (auto p = std::get_if<float>(&it->second)) return *p;
    return d;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& d) const {
    auto it = _values.find(key);
    if (it == _values.end()) return d;
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    return d;
}

void PreferenceStore::SetInt(const std::string& key, int v) { _values[key] = v; _dirty = true; }
void PreferenceStore::SetFloat(const std::string& key, float v) { _values[key] = v; _dirty = true; }
void PreferenceStore::SetString(const std::string& key, std::string v) { _values[key] = std::move(v); _dirty = true; }
bool PreferenceStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }
void PreferenceStore::DeleteKey(const std::string& key) { _dirty |= _values.erase(key) != 0; }
void PreferenceStore::DeleteAll() { _dirty |= !_values.empty(); _values.clear(); }

bool PreferenceStore::Save() {
    if (_file.empty()) { _dirty = false; return true; }
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (auto& [k, v] : _values) {
        if (auto i = std::get_if<int>(&v)) ints[k] = *i;
        else if (auto f = std::get_if<float>(&v)) floats[k] = *f;
        else strings[k] = std::get<std::string>(v);
    }
    json doc = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
    if (!Files::WriteAtomic(_file, doc.dump(1))) {
        Log::Error("[PreferenceStore] could not write the preference file: " + _file.string());
        return false;
    }
    _dirty = false;
    return true;
}

namespace {
std::shared_ptr<PreferenceStore>& Current() {
    static std::shared_ptr<PreferenceStore> s = std::make_shared<PreferenceStore>();
    return s;
}
}  // namespace

PreferenceStore& PlayerPrefs::Store() { return *Current(); }
void PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_shared<PreferenceStore>();
}
void PlayerPrefs::OpenDefault() { Use(std::make_shared<PreferenceStore>(Paths::DataFolder() / "prefs.json")); }

}  // namespace Engine
