// Story scripts may only write the preference keys stories need.
#include <gtest/gtest.h>

#include "ScenarioPlayer/ScenarioPreferenceAllowList.h"

namespace {

using ScenarioPlayer::ScenarioPreferenceAllowList;

TEST(ScenarioPreferenceAllowList, AllowsStoryKeysAndFeatureKeysButNeverSettings) {
    struct Case {
        const char* Key;
        bool Allowed;
    };
    const Case cases[] = {
        {"Scenario_IntroSeen", true},
        {"Scenario_", false},           // the namespace alone
        {"Scenario_a/b", false},        // only letters, digits and underscores
        {"Scenario_x\r", false},
        {"LangPackRoot_1.0.0", false},  // the language-pack root
        {"TOSFlow_Stage", false},       // the consent stage
        {"Sound_Bgm_Mute", false},
        {"Taptic_Enabled", false},
        {"Language", false},
        {"FeatureFlag", false},         // not allowed until a feature allows it
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ScenarioPreferenceAllowList::IsAllowed(c.Key), c.Allowed) << c.Key;

    ScenarioPreferenceAllowList::Allow("FeatureFlag");
    ScenarioPreferenceAllowList::Allow("TOSFlow_Stage");
    EXPECT_TRUE(ScenarioPreferenceAllowList::IsAllowed("FeatureFlag"));
    EXPECT_FALSE(ScenarioPreferenceAllowList::IsAllowed("TOSFlow_Stage"));
    ScenarioPreferenceAllowList::Disallow("FeatureFlag");
    EXPECT_FALSE(ScenarioPreferenceAllowList::IsAllowed("FeatureFlag"));
}

}  // namespace
