/*
 * Decides whether a story may write a preference key. The protected prefixes are tested first,
 * then the story namespace, and last the exact keys that Allow stored in the current runtime.
 */
#include "ScenarioPlayer/ScenarioPreferenceAllowList.h"

#include <array>

#include "engine/Core/Runtime.h"

namespace ScenarioPlayer {

namespace {

// The transparent comparison lets a string_view be looked up without building a string.
struct AllowedKeys {
    std::set<std::string, std::less<>> Keys;
};
AllowedKeys& State() { return Engine::Runtime::Current().Get<AllowedKeys>(); }

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Prefixes of the settings that outside input must never change.
constexpr std::array<std::string_view, 7> ProtectedPrefixes = {
    "LangPackRoot", "TOSFlow_Stage", "Language", "Sound_", "Taptic_", "SavePath", "UserData",
};

}  // namespace

bool ScenarioPreferenceAllowList::IsProtected(std::string_view key) {
    // This is a prefix match, so "Language" also covers a key such as "LanguageX". A key shorter
    // than the prefix does not match.
    for (std::string_view p : ProtectedPrefixes)
        if (key.substr(0, p.size()) == p) return true;
    return false;
}

bool ScenarioPreferenceAllowList::IsAllowed(std::string_view key) {
    // Tested before the stored keys, so Allow cannot open a protected key.
    if (key.empty() || IsProtected(key)) return false;
    // The prefix alone is not a story key; at least one character must follow. A bad character
    // refuses the key at once, as in "Scenario_a-b", even if that key was allowed.
    if (key.size() > StoryPrefix.size() && key.substr(0, StoryPrefix.size()) == StoryPrefix) {
        for (char c : key)
            if (!IsKeyChar(c)) return false;
        return true;
    }
    // No state in this runtime means no extra key was allowed, so the answer is no.
    const auto* state = Engine::Runtime::FindCurrent<AllowedKeys>();
    return state && state->Keys.count(key) != 0;
}

void ScenarioPreferenceAllowList::Allow(std::string key) { State().Keys.insert(std::move(key)); }

void ScenarioPreferenceAllowList::Disallow(std::string_view key) {
    auto& keys = State().Keys;
    if (auto it = keys.find(key); it != keys.end()) keys.erase(it);
}

}  // namespace ScenarioPlayer
