/*
 * Keeps one sound-effect player per runtime in a slot that Inst reads and that SetInstance,
 * Initialize and Dispose change. Inst falls back to a silent player while the slot is empty, so
 * callers need no null check.
 */
#include "FrameworkScene/SfxPlayer.h"

#include <exception>

#include "Core/DebugLogger.h"
#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "engine/Core/Runtime.h"

namespace Framework {

namespace {
// The player installed in the current runtime.
struct Installed {
    std::shared_ptr<ISfxPlayer> Player;
};
std::shared_ptr<ISfxPlayer>& Slot() { return Engine::Runtime::Current().Get<Installed>().Player; }
const Core::DebugLogger g_logger("SfxPlayer");
}  // namespace

ISfxPlayer& SfxPlayer::Inst() {
    static SilentSfxPlayer silent;  // keeps nothing: one serves every runtime
    auto& p = Slot();
    return p ? *p : static_cast<ISfxPlayer&>(silent);
}

void SfxPlayer::SetInstance(std::shared_ptr<ISfxPlayer> player) { Slot() = std::move(player); }

void SfxPlayer::SafePlay(const std::string& address) {
    try {
        Inst().LoadAndPlayAsync(address);
    } catch (const std::exception& e) {
        g_logger.Error("효과음을 재생할 수 없습니다: " + address);
        g_logger.Exception(e);
    }
}

void SfxPlayer::Initialize() {
    auto& slot = Slot();
    // Only an SfxPlayerInstance is disposed; for another kind of player put in by SetInstance, the
    // slot just drops its reference.
    if (auto* old = dynamic_cast<SfxPlayerInstance*>(slot.get())) old->Dispose();
    slot = std::make_shared<SfxPlayerInstance>();
}

void SfxPlayer::Dispose() {
    auto* installed = Engine::Runtime::FindCurrent<Installed>();
    // Null when this runtime holds no slot; there is nothing to dispose then.
    if (!installed) return;
    if (auto* p = dynamic_cast<SfxPlayerInstance*>(installed->Player.get())) p->Dispose();
    installed->Player.reset();
}

}  // namespace Framework
