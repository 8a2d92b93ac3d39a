#pragma once
// The preference keys a story script may write. Scripts come from language packs,
// which can be downloaded, so the preference command writes only keys a story needs:
// keys of the stories' own namespace ("Scenario_" followed by letters, digits and
// underscores) and keys a feature allowed in the current runtime. Keys of the game's
// settings (language-pack root, consent stage, language, sound and haptics choices)
// are never written, even when allowed.
#include <set>
#include <string>
#include <string_view>

namespace ScenarioPlayer {

class ScenarioPreferenceAllowList {
public:
    static constexpr std::string_view StoryPrefix = "Scenario_";

    static bool IsAllowed(std::string_view key);
    // Lets stories of the current runtime write this exact key (a protected key stays
    // refused).
    static void Allow(std::string key);
    static void Disallow(std::string_view key);
    static bool IsProtected(std::string_view key);
};

}  // namespace ScenarioPlayer
