/*
 * Gives each test a small game runtime driven entirely by hand. SetUp fills the engine's global
 * slots first (screen size, asset folders, clock, sound player, effect canvas) and then builds the
 * models and the effect that use them. Wallet and Pencils are shared with Values, and Values and
 * Flag with Effect, so a change a test makes through one pointer is seen by the others. Time
 * passes only when a test calls Frames or moves Clock itself.
 */
#pragma once
// A runtime with an effect canvas, the UI atlas, a wall clock that stands still until a
// test moves it, the displayed values over a wallet and a pencil state, the earn
// effects' templates and a recording sound player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "CoreScene/CanvasFactory.h"
#include "CoreScene/CanvasRegistry.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameModels/Wallet.h"
#include "GameServicesScene/EarnEffectTemplates.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Screen.h"
#include "engine/Core/WallClock.h"

namespace CurrencyTest {

class RecordingSfx final : public Framework::ISfxPlayer {
public:
    void LoadAndPlayAsync(const std::string& address) override { Played.push_back(address); }
    int Count(const std::string& address) const {
        // A comparison yields 0 or 1, so the sum is the number of exact matches; an address that
        // was not played gives 0.
        int n = 0;
        for (const auto& a : Played) n += a == address;
        return n;
    }
    std::vector<std::string> Played;
};

class CurrencyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1080, 1920);
        Engine::Paths::SetAssetsFolder(ZEL_ASSETS_DIR);
        Engine::Paths::SetGeneratedAssetsFolder(ZEL_GENERATED_ASSETS_DIR);
        Clock = std::make_shared<Engine::ManualWallClock>(1.8e9);
        Engine::WallClock::Set(Clock);
        Sfx = std::make_shared<RecordingSfx>();
        Framework::SfxPlayer::SetInstance(Sfx);
        Canvas = Core::CanvasFactory::Create(100);
        Core::CanvasRegistry::RegisterCanvas(Core::CanvasType::Effect, Canvas);
        // Starts with 100 gold, so the first coin counted up shows 101. Wallet and Pencils must
        // exist before Values, and Values and Flag before Effect, since each constructor receives
        // the earlier pointers.
        Wallet = std::make_shared<GameModels::Wallet>(100, 0, 0);
        Pencils = std::make_shared<GameModels::PencilState>(std::uint16_t(8), Core::StandardTime::Zero);
        Values = std::make_shared<GameModels::DisplayValues>(Wallet, Pencils);
        Flag = std::make_shared<GameBase::PencilUpdateFlag>();
        GameServices::EarnEffectTemplates::Register();
        Effect = std::make_shared<GameServices::MoneyEarnEffect>(Values, Flag);
    }
    // The clock slot is global, so the manual clock is taken out before the next test.
    void TearDown() override { Engine::WallClock::Set(nullptr); }

    // Frames of dt seconds; the wall clock moves with them.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the step, so code run in this frame already reads the frame's
            // end time from Now().
            Clock->Advance(dt);
            Engine::FrameLoop::Main().Step(dt);
        }
    }
    Core::StandardTime Now() const { return Core::Chrono::Now(); }

    std::shared_ptr<Engine::ManualWallClock> Clock;
    std::shared_ptr<RecordingSfx> Sfx;
    Engine::RectTransform* Canvas = nullptr;
    std::shared_ptr<GameModels::Wallet> Wallet;
    std::shared_ptr<GameModels::PencilState> Pencils;
    std::shared_ptr<GameModels::DisplayValues> Values;
    std::shared_ptr<GameBase::PencilUpdateFlag> Flag;
    std::shared_ptr<GameServices::MoneyEarnEffect> Effect;
};

}  // namespace CurrencyTest
