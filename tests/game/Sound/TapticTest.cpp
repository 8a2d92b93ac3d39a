/*
 * Checks which haptic calls reach the device, both from direct Taptic calls and from a UIFeedback
 * component on a button. The desktop device appends a text for each call to a list, which the
 * tests clear between steps and compare whole. The button test also counts the sound player's
 * pooled sources, to show that the haptics switch does not silence the click sound.
 */
#include "SoundFixture.h"

#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Selectable.h"

using namespace Framework;
using SoundTest::SoundFixture;
using Type = UIFeedback::TapticFeedbackType;

namespace {

class TapticTest : public SoundFixture {
protected:
    // Returns the device's own list by reference, so clear() empties the real record. The cast
    // throws std::bad_cast if another kind of device is installed.
    static std::vector<std::string>& Calls() { return dynamic_cast<DesktopHapticDevice&>(Taptic::Device()).Calls; }
};

TEST_F(TapticTest, TheDesktopReportsNoSupportAndRecordsEveryKindOfCall) {
    EXPECT_FALSE(Taptic::IsSupport());
    EXPECT_TRUE(Taptic::Enabled()) << "a fresh install has haptics on";
    // Each feedback type and what reaches the device.
    const std::pair<Type, const char*> cases[] = {
        {Type::None, nullptr},           {Type::Light, "Impact:0"},        {Type::Medium, "Impact:1"},
        {Type::Heavy, "Impact:2"},       {Type::Success, "Notification:0"}, {Type::Warning, "Notification:1"},
        {Type::Error, "Notification:2"}, {Type::Selection, "Selection"},
    };
    for (auto [type, call] : cases) {
        // Cleared for each case, so the comparison below sees the call of this type alone. A null
        // call marks None, which must leave the list empty.
        Calls().clear();
        UIFeedback::Give(type);
        if (call) EXPECT_EQ(Calls(), std::vector<std::string>{call});
        else EXPECT_TRUE(Calls().empty());
    }
}

TEST_F(TapticTest, SwitchedOffNothingReachesTheDeviceAndTheChoiceSurvivesARestart) {
    // The test holds the store itself, so the saved choice outlives the runtime restart and can be
    // handed to the new runtime.
    auto store = std::make_shared<Engine::PreferenceStore>();
    Engine::PlayerPrefs::Use(store);
    Taptic::SetEnabled(false);
    Taptic::Impact(ImpactFeedback::Heavy);
    Taptic::Notification(NotificationFeedback::Error);
    Taptic::Selection();
    EXPECT_TRUE(Calls().empty());
    ZelTest::RestartTestRuntime();
    Engine::PlayerPrefs::Use(store);
    EXPECT_FALSE(Taptic::Enabled());
    Taptic::SetEnabled(true);
    // A call after switching back on shows that the earlier silence came from the setting and not
    // from a dead device.
    Taptic::Selection();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Selection"});
}

TEST_F(TapticTest, UIFeedbackOnAButton) {
    ReadyMaster();
    SfxPlayer::Initialize();
    // The pool can be inspected only through the concrete player type.
    auto* player = dynamic_cast<SfxPlayerInstance*>(&SfxPlayer::Inst());
    auto* go = Engine::GameObject::CreateUI("Button");
    auto* button = go->AddComponent<Engine::Button>();
    auto* fb = go->AddComponent<UIFeedback>();
    fb->PointerDownImpactFeedback = Type::Warning;
    fb->PointerClickImpactFeedback = Type::Selection;
    fb->PointerClickSfx = std::make_shared<SfxDef>("Click");
    fb->PointerClickSfx->Clip = SoundTest::Tone("Click", 0.2f);
    Engine::PointerEventData e;
    fb->OnPointerDown(e);
    fb->OnPointerClick(e);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Notification:1", "Selection"}));
    EXPECT_EQ(player->PoolSize(), 1u);

    // Haptics off: the sound still plays.
    Calls().clear();
    Taptic::SetEnabled(false);
    // No frame has run since the first click, so its 0.2 s clip still holds the first source and
    // this click needs a second one. That is why the pool grows to 2.
    fb->OnPointerClick(e);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(player->PoolSize(), 2u);

    // A button that is not interactable gives neither.
    Taptic::SetEnabled(true);
    button->SetInteractable(false);
    // Half a second is 30 frames, longer than the 0.2 s clips, so both sources have ended. If one
    // were playing after the next click, that click would have started it.
    Seconds(0.5);
    fb->OnPointerDown(e);
    fb->OnPointerClick(e);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(player->PoolSource(0)->isPlaying());
    EXPECT_FALSE(player->PoolSource(1)->isPlaying());
}

}  // namespace
