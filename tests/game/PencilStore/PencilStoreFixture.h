#pragma once
// The tower entered from the title with a wall clock that moves only when told, a
// simulated advert service whose outcome the test sets, and the analytics events kept
// in memory.
#include <memory>
#include <string>
#include <vector>

#include "../NonogramStart/TowerFixture.h"
#include "Ads/AdInitializer.h"
#include "Ads/AdRegistry.h"
#include "Ads/AdsUtils.h"
#include "Ads/WaterfallAdProvider.h"
#include "FrameworkScene/FA.h"
#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/SystemContainer.h"
#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "GameModels/PencilState.h"
#include "GameModels/UserData.h"
#include "GameModels/UserPref.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/WallClock.h"
#include "engine/Platform/AdMediationService.h"
#include "engine/Scene/GameObject.h"

class PencilStoreFixture : public TowerFixture {
protected:
    // 2027-01-10 14:59:00 UTC; the local zone is UTC+9, so it is 23:59 local.
    static constexpr double StartUtc = 1799593140.0;
    static constexpr int Offset = 9 * 3600;

    void SetUp() override {
        TowerFixture::SetUp();
        Launch();
    }
    // The next launch after ZelTest::RestartTestRuntime: the same folders (kept), the
    // engine's input and failure handler again, and the tower entered from the title.
    void Relaunch() {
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
            } catch (...) {
                Failures.emplace_back("?");
            }
        });
        Launch();
    }
    void Launch() {
        Engine::PlayerPrefs::OpenDefault();  // the preference file in the data folder, as the game opens it
        Clock = std::make_shared<Engine::ManualWallClock>(StartUtc, Offset);
        Engine::WallClock::Set(Clock);
        Ads = std::make_shared<Engine::SimulatedAdMediationService>();
        Ads->SetLoadSeconds(0.1);
        Ads->SetAdSeconds(1);
        Engine::AdMediation::SetService(Ads);
        EnterTowerFromTitle();
        // The advert start-up of the shell (deferred, and not run in tests) registers the
        // mediation source in the rewarded waterfall.
        auto adStart = Ads::AdInitializer::InitializeAsync();
        StepSeconds(0.5);
        Framework::Noticer::Initialize();  // the toasts
        Sink = std::make_shared<Framework::InMemoryAnalyticsSink>();
        Framework::FA::SetSink(Sink);
        User = Get<GameModels::UserData>();
        Pref = Get<GameModels::UserPref>();
    }
    void TearDown() override {
        TowerFixture::TearDown();
        Engine::WallClock::Set(nullptr);
    }

    Engine::GameObject* Open(const std::string& address, Engine::InjectArgs args = {}) {
        auto opening = Get<Framework::SystemContainer>()->PopupOpener->OpenAsync(address, std::move(args));
        StepSeconds(0.5);
        EXPECT_TRUE(opening.IsCompleted());
        return opening.IsCompletedSuccessfully() ? opening.Result() : nullptr;
    }
    // The count with a refill due in 15 minutes (the wall clock stands still meanwhile).
    void SetPencils(int n) {
        *User->PencilState = GameModels::PencilState(static_cast<std::uint16_t>(n), Core::StandardTime(Core::Chrono::Now().Value() + 900u));
    }
    int Pencils() const { return User->PencilState->Pencil().GetValue(); }
    std::vector<std::string> EventNames(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : Sink->Events)
            if (e.Name.rfind(prefix, 0) == 0) out.push_back(e.Name);
        return out;
    }
    // The value of a parameter of the last event of that name (-1 when missing).
    std::int64_t LastParam(const std::string& event, const std::string& name) const {
        for (auto it = Sink->Events.rbegin(); it != Sink->Events.rend(); ++it) {
            if (it->Name != event) continue;
            for (const auto& p : it->Parameters)
                if (p.Name == name && std::holds_alternative<std::int64_t>(p.Value)) return std::get<std::int64_t>(p.Value);
        }
        return -1;
    }
    // Steps until the advert source has a valid advert (or a few seconds passed).
    void WaitAdvertLoaded() {
        auto& ad = Ads::AdRegistry::RewardedVideo();
        for (int i = 0; i < 240 && !Ads::AdsUtils::CanPlay(ad); ++i) {
            Ads::AdsUtils::LoadImmediateIfNecessary(ad);
            Step();
        }
        ASSERT_TRUE(Ads::AdsUtils::CanPlay(ad));
    }
    static bool Shown(Engine::GameObject* go) { return go && go->activeInHierarchy(); }

    std::shared_ptr<Engine::ManualWallClock> Clock;
    std::shared_ptr<Engine::SimulatedAdMediationService> Ads;
    std::shared_ptr<Framework::InMemoryAnalyticsSink> Sink;
    std::shared_ptr<GameModels::UserData> User;
    std::shared_ptr<GameModels::UserPref> Pref;
};
