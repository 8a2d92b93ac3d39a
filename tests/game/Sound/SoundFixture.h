/*
 * Gives sound tests a base class that supplies assets on demand, steps time by hand and collects
 * logged errors. A test first registers builders for the addresses it needs, then triggers a load
 * and steps frames so that the result can arrive. The builders write into the fixture as they run:
 * Loads counts the runs by address and Mixer keeps the mixer that was built. SetUp and TearDown
 * bracket this with a log listener that fills Errors.
 */
#pragma once
// Sound tests run on the silent backend (it records every voice) with definitions made
// in code and registered as addressable builders, so each test chooses its clips.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkScene/Audio/AudioMaster.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/AssetError.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "support/TestRuntime.h"

namespace SoundTest {

// Only name, length and pitch vary between test clips; the other tone settings are fixed here.
inline std::shared_ptr<Engine::AudioClip> Tone(const std::string& name, float seconds, float hz = 440) {
    return Engine::AudioClip::CreateTone(name, Engine::ToneShape::Sine, hz, seconds, 0.5f, 0, 8000);
}

// The builders and the log listener capture this, so nothing may load through them once the
// fixture is gone.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        // Keeps errors and exceptions and drops lower levels, so a test can check Errors without
        // noise from warnings.
        _logId = Engine::Log::AddListener([this](const Engine::LogLine& l) {
            if (l.Level == Engine::LogLevel::Error || l.Level == Engine::LogLevel::Exception) Errors.push_back(l.Text);
        });
    }
    void TearDown() override { Engine::Log::RemoveListener(_logId); }

    // The mixer at "AudioMaster": the game's layout, or a load that fails.
    void ProvideMixer(bool loads = true) {
        // Mixer stays null until this builder runs, and also when it throws.
        Engine::Addressables::RegisterBuilder<Engine::AudioMixer>(Framework::SoundAssets::MixerAddress, [this, loads] {
            if (!loads) throw Engine::AssetError("no mixer");
            Mixer = Engine::AudioMixer::CreateDefault();
            return Mixer;
        });
    }
    // Sets the master up and lets the mixer arrive.
    void ReadyMaster() {
        ProvideMixer();
        Framework::AudioMaster::EnsureSetUp();
        Frames(1);
        // A fatal failure inside a helper ends the helper alone; the calling test body runs on.
        ASSERT_TRUE(Framework::AudioMaster::IsInitialized());
    }
    void AddSfx(const std::string& address, float seconds, float delay = 0, float startTime = 0) {
        // The arguments are captured by value because the builder runs later, at load time.
        Engine::Addressables::RegisterBuilder<Framework::SfxDef>(address, [this, address, seconds, delay, startTime] {
            ++Loads[address];
            auto def = std::make_shared<Framework::SfxDef>(address);
            def->Clip = Tone(address, seconds);
            def->Delay = delay;
            def->StartTime = startTime;
            return def;
        });
    }
    void AddFailingSfx(const std::string& address) {
        // The return type is spelled out because a body that just throws would deduce void. The
        // count goes up before the throw, so failed attempts are counted too.
        Engine::Addressables::RegisterBuilder<Framework::SfxDef>(address, [this, address]() -> std::shared_ptr<Framework::SfxDef> {
            ++Loads[address];
            throw Engine::AssetError("broken clip");
        });
    }

    static void Frames(int n, double dt = 1.0 / 60) { Engine::FrameLoop::Main().StepFrames(n, dt); }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s at 1/60 gives 30 frames, and
    // 0.02 s is 1.2 frames and gives 1.
    static void Seconds(double s, double dt = 1.0 / 60) { Frames(static_cast<int>(s / dt + 0.5), dt); }
    // Dereferences the pointer at once, so the silent backend must be the active one.
    static Engine::SilentAudioBackend& Silent() { return *Engine::AudioSystem::Silent(); }
    bool Logged(const std::string& part) const {
        for (const auto& e : Errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<Engine::AudioMixer> Mixer;
    std::map<std::string, int> Loads;
    std::vector<std::string> Errors;

private:
    Engine::Log::ListenerId _logId = 0;
};

}  // namespace SoundTest
