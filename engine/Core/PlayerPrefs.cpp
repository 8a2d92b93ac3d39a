#include "engine/Core/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/Files.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/WallClock.h"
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

// A stored value that does not fit the kind of its section.
struct BadValue {
    std::string Why;
};

std::variant<int, float, std::string, BadValue> ReadInt(const json& v) {
    // Whole numbers only, and only those a signed 32-bit integer holds: 2^32 is not 0.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return BadValue{v.dump() + " does not fit a 32-bit integer"};
        return static_cast<int>(n);
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return BadValue{v.dump() + " does not fit a 32-bit integer"};
        return static_cast<int>(n);
    }
    return BadValue{v.dump() + " is not an integer"};
}

std::variant<int, float, std::string, BadValue> ReadFloat(const json& v) {
    if (v.is_string()) {
        const auto& t = v.get_ref<const std::string&>();
        if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (t == "Infinity") return std::numeric_limits<float>::infinity();
        if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
        return BadValue{v.dump() + " is not a float"};
    }
    if (!v.is_number()) return BadValue{v.dump() + " is not a float"};
    // A number beyond the float range is refused rather than read as infinity.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return BadValue{v.dump() + " is outside the float range"};
    return static_cast<float>(d);
}

std::variant<int, float, std::string, BadValue> ReadString(const json& v) {
    if (!v.is_string()) return BadValue{v.dump() + " is not a text"};
    return v.get<std::string>();
}

// JSON texts may escape UTF-16 surrogates, and a lone one makes the parser refuse the
// whole document. This replaces each lone surrogate escape with U+FFFD and returns the
// numbers (in document order, from 0) of the strings that held one, so that only their
// entries are dropped.
std::vector<std::size_t> MendLoneSurrogates(std::string& text) {
    std::vector<std::size_t> tainted;
    auto hexAt = [&](std::size_t at, unsigned& value) {
        if (at + 4 > text.size()) return false;
        value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            const char c = text[i];
            unsigned d;
            if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
            else return false;
            value = value * 16 + d;
        }
        return true;
    };
    auto isHigh = [](unsigned u) { return u >= 0xD800 && u <= 0xDBFF; };
    auto isLow = [](unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::size_t strings = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            if (c == '"') inString = true;
            continue;
        }
        if (c == '"') {
            inString = false;
            ++strings;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) continue;
        if (text[i + 1] != 'u') {
            ++i;  // a two-character escape
            continue;
        }
        unsigned unit = 0;
        if (!hexAt(i + 2, unit)) continue;  // malformed: the parser reports it
        unsigned next = 0;
        const bool pair = isHigh(unit) && i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u' &&
                          hexAt(i + 8, next) && isLow(next);
        if (pair) {
            i += 11;
        } else if (isHigh(unit) || isLow(unit)) {
            text.replace(i + 2, 4, "fffd");
            if (tainted.empty() || tainted.back() != strings) tainted.push_back(strings);
            i += 5;
        } else {
            i += 5;
        }
    }
    return tainted;
}
}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) { Load(); }

void PreferenceStore::Load() {
    std::error_code ec;
    const auto status = std::filesystem::status(_file, ec);
    if (!std::filesystem::exists(status)) return;
    // Something that is not a file (a folder) is left alone; saving over it fails.
    if (!std::filesystem::is_regular_file(status)) {
        Log::Error("[PreferenceStore] the preference file is not a file, starting empty: " + _file.string());
        return;
    }
    auto text = Files::ReadAllText(_file);
    if (!text) {
        KeepAside("it cannot be read");
        return;
    }
    const std::vector<std::size_t> tainted = MendLoneSurrogates(*text);
    // Strings are counted as the parser meets them, keys and values alike, in the
    // order MendLoneSurrogates counted them; an entry with a mended string is dropped.
    std::size_t stringIndex = 0;
    std::size_t nextTainted = 0;
    std::vector<std::string> droppedForText;  // their keys
    std::string lastKey;
    auto isTainted = [&] {
        const bool hit = nextTainted < tainted.size() && tainted[nextTainted] == stringIndex;
        if (hit) ++nextTainted;
        ++stringIndex;
        return hit;
    };
    json doc;
    try {
        doc = json::parse(*text, [&](int depth, json::parse_event_t event, json& parsed) {
            const bool isString = event == json::parse_event_t::key ||
                                  (event == json::parse_event_t::value && parsed.is_string());
            if (!isString) return true;
            if (event == json::parse_event_t::key) lastKey = parsed.get<std::string>();
            if (!isTainted()) return true;
            if (depth < 2) return true;  // a section name; the section check below reports it
            droppedForText.push_back(lastKey);
            return false;
        });
    } catch (const std::exception& e) {
        KeepAside(std::string("it is not valid JSON (") + e.what() + ")");
        return;
    }
    if (!doc.is_object()) {
        KeepAside("it is not a JSON object");
        return;
    }
    for (const char* section : {"ints", "floats", "strings"}) {
        auto it = doc.find(section);
        if (it == doc.end() || !it->is_object()) {
            KeepAside(std::string("its part \"") + section + "\" is missing or not an object");
            return;
        }
    }
    for (const auto& key : droppedForText)
        Log::Error("[PreferenceStore] dropped the preference \"" + key + "\": it holds a lone UTF-16 surrogate");
    auto readSection = [&](const char* section, auto read) {
        for (auto& [k, v] : doc[section].items()) {
            auto value = read(v);
            if (auto bad = std::get_if<BadValue>(&value)) {
                Log::Error("[PreferenceStore] dropped the preference \"" + k + "\" in " + section + ": " + bad->Why);
                continue;
            }
            std::visit([&](auto& x) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, BadValue>) _values[k] = std::move(x);
            }, value);
        }
    };
    readSection("ints", ReadInt);
    readSection("floats", ReadFloat);
    readSection("strings", ReadString);
}

// Moves an unreadable file to "<name>.unreadable-<UTC time>" so that the next save
// cannot overwrite the only copy of the player's preferences. When it cannot be
// moved, the store does not write the file at all.
void PreferenceStore::KeepAside(const std::string& why) {
    _values.clear();
    const double seconds = WallClock::Current().UtcNowSeconds();
    const std::time_t now = std::isfinite(seconds) && seconds > 0 && seconds < 253402300800.0  // before the year 10000
                                ? static_cast<std::time_t>(seconds)
                                : 0;
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path aside = _file;
        aside += std::string(".unreadable-") + stamp + (n == 0 ? "" : "-" + std::to_string(n));
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(_file, aside, ec);
        if (ec) break;
        Files::SyncFolder(_file.parent_path());
        Log::Error("[PreferenceStore] unreadable preference file kept aside as " + aside.string() + ", starting empty: " +
                   _file.string() + " (" + why + ")");
        return;
    }
    _writeRefused = true;
    Log::Error("[PreferenceStore] unreadable preference file could not be kept aside; it will not be overwritten: " +
               _file.string() + " (" + why + (ec ? "; " + ec.message() : std::string()) + ")");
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
    if (_writeRefused) {
        Log::Error("[PreferenceStore] not writing over the unreadable preference file: " + _file.string());
        return false;
    }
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
