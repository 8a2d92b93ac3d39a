#pragma once
// The sound-effect player the framework plays through. Until the game's player is
// installed in the current Engine::Runtime, a silent one stands in. A missing or unplayable clip is the player's
// concern: it must never fail its caller.
#include <memory>
#include <string>

namespace Framework {

class SfxDef;

class ISfxPlayer {
public:
    virtual ~ISfxPlayer() = default;
    // Loads the sound definition at the address and plays it once, detached.
    virtual void LoadAndPlayAsync(const std::string& address) = 0;
    // Plays a definition already loaded (null logs an error); nothing by default.
    virtual void Play(const std::shared_ptr<SfxDef>& def) {}
};

class SilentSfxPlayer final : public ISfxPlayer {
public:
    void LoadAndPlayAsync(const std::string&) override {}
};

class SfxPlayer {
public:
    static ISfxPlayer& Inst();
    // Null restores the silent player.
    static void SetInstance(std::shared_ptr<ISfxPlayer> player);
    // Plays through Inst(), logging (never passing on) a failure of the player.
    static void SafePlay(const std::string& address);
    // Installs the game's effect player (SfxPlayerInstance, Audio/SfxPlayerInstance.h)
    // and, on Dispose, disposes it and restores the silent one.
    static void Initialize();
    static void Dispose();
};

}  // namespace Framework
