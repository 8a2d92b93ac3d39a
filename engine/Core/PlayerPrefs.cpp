#include "engine/Core/PlayerPrefs.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Runtime.h"

namespace Engine {

using nlohmann::json;

namespace {
// JSON has no NaN or infinity: such floats are written as these texts.
json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}
float NonFiniteFromText(const std::string& t) {
    if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (t == "Infinity") return std::numeric_limits<float>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
    throw std::invalid_argument("not a float: " + t);
}
}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
    auto text = Files::ReadAllText(_file);
    if (!text) return;
    try {
        json doc = json::parse(*text);
        for (auto& [k, v] : doc.at("ints").items()) _values[k] = v.get<int>();
        for (auto& [k, v] : doc.at("floats").items()) _values[k] = v.is_string() ? NonFiniteFromText(v.get<std::string>()) : v.get<float>();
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
        else if (auto f = std::get_if<float>(&v)) floats[k] = FloatToJson(*f);
        else strings[k] = std::get<std::string>(v);
    }
    json doc = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
    // Bytes that are not UTF-8 (in a key or a text) are written as U+FFFD rather than
    // making the writer throw.
    std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace);
    if (!Files::WriteAtomic(_file, text)) {
        Log::Error("[PreferenceStore] could not write the preference file: " + _file.string());
        return false;
    }
    _dirty = false;
    return true;
}

namespace {
// The store of one runtime; it saves itself when the runtime ends.
struct PrefsState {
    static constexpr int RuntimeRank = 100;
    std::shared_ptr<PreferenceStore> Store = std::make_shared<PreferenceStore>();
};
std::shared_ptr<PreferenceStore>& Current() { return Runtime::Current().Get<PrefsState>().Store; }
}  // namespace

PreferenceStore& PlayerPrefs::Store() { return *Current(); }
void PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_shared<PreferenceStore>();
}
void PlayerPrefs::OpenDefault() { Use(std::make_shared<PreferenceStore>(Paths::DataFolder() / "prefs.json")); }

}  // namespace Engine
