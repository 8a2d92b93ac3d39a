#pragma once
// The tower entered from the title with the wall clock in the test's hands, launches
// that keep the saved record (the next start of the game), and a tower with several
// cats on their floors.
#include <memory>

#include "../NonogramStart/TowerFixture.h"
#include "Core/Chrono.h"
#include "GameBase/CatType.h"
#include "GameModels/CatRepo.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameServices/Transactor.h"
#include "engine/Core/Random.h"
#include "engine/Core/WallClock.h"
#include "support/TestRuntime.h"

// Every draw the same: Value() gives the value, Range() its lowest number.
class FixedRandom final : public Engine::IRandomSource {
public:
    explicit FixedRandom(float value) : Fixed(value) {}
    int Range(int min, int) override { return min; }
    float Value() override { return Fixed; }
    float Fixed;
};

class ChoreFixture : public TowerFixture {
protected:
    static constexpr double Start = 1700000000;  // a fixed UTC moment

    void SetUp() override {
        TowerFixture::SetUp();
        Clock = std::make_shared<Engine::ManualWallClock>(Start);
        Engine::WallClock::Set(Clock);
        EnterTowerFromTitle();
        StepSeconds(1);
    }

    // The next launch: a fresh runtime over the same folders and the same clock time.
    void Relaunch() {
        StepSeconds(0.5);  // the save of the last change
        const double now = Clock->UtcNowSeconds();
        ZelTest::RestartTestRuntime();
        Clock = std::make_shared<Engine::ManualWallClock>(now);
        Engine::WallClock::Set(Clock);
        Engine::Paths::SetDataFolder(Root / "data");
        Engine::Paths::SetCacheFolder(Root / "cache");
        Engine::Screen::SetResolution(1080, 1920);
        Engine::FrameLoop::Main().Add(Engine::FramePhase::Input, [] { Engine::Input::Update(); }, -1000);
        Engine::TouchManager::Install();
        Engine::Tasks::SetUnhandledExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Failures.emplace_back(ex.what());
            }
        });
        EnterTowerFromTitle();
        StepSeconds(1);
    }

    std::shared_ptr<GameModels::UserData> User() { return Get<GameModels::UserData>(); }

    // Cats added until the record has the count, each with some bond; the tower is
    // rebuilt with their floors by a relaunch.
    void OwnCats(int count) {
        auto transactor = Get<GameServices::Transactor>();
        for (GameBase::CatType cat : GameBase::CatTypeUtils::AllInUnlockOrder) {
            if (User()->CatRepo->Count() >= count) break;
            if (!User()->CatRepo->Has(cat)) ASSERT_TRUE(transactor->ExecuteDebugAddCat(cat));
        }
        StepSeconds(1.5);
        Relaunch();
    }
    void SetPencils(int count) {
        auto& state = *User()->PencilState;
        const int now = state.Pencil().Raw();
        if (count > now) state.ForceAdd(GameBase::Pencil(count - now));
        if (count < now) state.ForceSpend(GameBase::Pencil(now - count), Core::Chrono::Now());
    }
    void GiveBond() {
        for (int i = 0; i < User()->CatRepo->Count(); ++i) (*User()->CatRepo)[i].Relationship = GameBase::Relationship::First;
    }

    std::shared_ptr<Engine::ManualWallClock> Clock;
};
