// The app shell: the title's start-up frames and the tap that loads the tower, bad input
// at start-up (a corrupt save, a broken downloaded language pack, tables that fail their
// checks), the veil of a tower reload, the project-wide services shared by every scene,
// the game event bus cleared on each tower load, and the roof's placement and cats.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App/GameScenes.h"
#include "App/GameServiceContainer.h"
#include "App/SaveSystemContainer.h"
#include "App/SceneLoader.h"
#include "App/SceneReloader.h"
#include "App/SceneTransition.h"
#include "App/StartupHooks.h"
#include "App/TitlePresenter.h"
#include "App/TitleUtils.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/InputLock.h"
#include "GameBase/SaveFlag.h"
#include "GameBase/SceneNames.h"
#include "GameData/TableDataException.h"
#include "GameData/Tables.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/SaveSystem.h"
#include "GameServices/SessionStore.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include "Localization/LangPackLocator.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Core/Random.h"
#include "support/TestRuntime.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/ProjectContext.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace fs = std::filesystem;

namespace {

// Tests drive time by hand: nothing moves until Step or StepSeconds runs the main frame loop, so
// each check sits on a known frame. The fixture points the engine at a fresh folder, records music
// requests by name, and reaches the title and the tower through their live instances.
class AppShellTest : public ::testing::Test {
public:
    // BadInputAtStartUpIsShownAndNeverCostsProgress also calls this by hand for each of its cases,
    // so it has to stand being run more than once per test. Music is not emptied here and keeps
    // the names of earlier runs.
    void SetUp() override {
        _root = ZelTest::FreshTestFolder("test-appshell");
        fs::create_directories(_root / "data");
        Engine::Paths::SetDataFolder(_root / "data");
        Engine::Paths::SetCacheFolder(_root / "cache");
        // The name is copied into a string, so the list stays valid however long the caller's view
        // lives.
        App::StartupHooks::Current().Audio.PlayMusic = [this](std::string_view a) { Music.emplace_back(a); };
    }
    void TearDown() override {
        // The error_code overload reports a failed removal instead of throwing out of TearDown,
        // and the result is ignored.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    static void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(dt);
    }
    // Adding a half rounds to the nearest whole frame, so a product landing just under a whole
    // number does not lose one: 0.45 s gives 27 frames, 1.2 s gives 72.
    static void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // Registers and asks for the scene without stepping; the caller steps the frame loop before it
    // reads the title's state.
    void StartTitle() {
        App::GameScenes::Register();
        App::GameScenes::LoadTitle();
    }
    // Looked up afresh on each call, so it follows the title of the current runtime after a
    // restart. A missing title throws and fails the test with a message instead of dereferencing
    // null.
    static App::TitlePresenter& Title() {
        App::TitlePresenter* p = App::TitlePresenter::Instance();
        if (!p) throw std::runtime_error("no title");
        return *p;
    }
    // The text counts as shown only while its parent object is active, so an empty result means
    // either no text or a hidden notice.
    static std::string StatusText() {
        Engine::Text* t = Title()._statusText;
        return t && t->transform()->parent()->gameObject()->activeSelf() ? t->text() : std::string();
    }
    // A record with gold, written as the store writes it, then copied into the archive.
    std::shared_ptr<GameModels::UserData> ArchiveGoodRecord(std::uint16_t gold) {
        auto record = GameModels::UserData::CreateNewbie(Core::StandardTime(1'700'000'000u));
        record->Wallet->SetGold(GameBase::Gold(gold));
        // The record is written beside the data folder, not to the default save path, so a test
        // can fill the archive and still decide by itself what the live save contains.
        const std::string tmp = (_root / "good.bin").string();
        GameServices::UserDataIO::SaveAsIs(tmp, *record);
        GameServices::UserDataArchive::Archive(tmp, GameServices::UserDataIO::GetDefaultArchiveDir(),
                                               GameServices::UserDataArchiveMode::Copy, false);
        return record;
    }
    // The parent folders are made first because a stream does not create them. Binary mode keeps
    // the bytes exactly as given, and the temporary stream closes at the end of its statement, so
    // the file is complete on return.
    void WriteFile(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The loop returns in its first pass: the container of the first live scene context, or null
    // when there is none. The pointer is borrowed from that context and must not be used once its
    // scene is gone.
    static Engine::DiContainer* TowerContainer() {
        for (Engine::SceneContext* c : Engine::SceneContext::LiveContexts()) return &c->Container();
        return nullptr;
    }

    fs::path _root;
    // Names passed to PlayMusic in call order. Tests compare the whole list, so an extra start
    // fails as well as a missing one.
    std::vector<std::string> Music;
};

TEST_F(AppShellTest, TitleAcceptsTapsOnItsThirdFrameAndATapLoadsTheTowerOnce) {
    StartTitle();
    Step();  // the first frame: record, texts, tables
    Title().HandleOnClick();
    EXPECT_FALSE(Title().IsLoading()) << "taps in the first two frames do nothing";
    Step();
    // Readiness is checked after this frame too, which pins it to the third frame and no earlier.
    Title().HandleOnClick();
    EXPECT_FALSE(Title().IsReady());
    EXPECT_FALSE(Title().IsLoading());
    Step();
    ASSERT_TRUE(Title().IsReady());
    EXPECT_EQ(Music, std::vector<std::string>{"Bgm_TowerScene"}) << "the tower music starts on the title";
    EXPECT_EQ(Title()._tapText->text(), "Tap to start");
    EXPECT_EQ(StatusText(), "") << "a first launch has nothing to report";

    // The project-wide bindings the title adds.
    Engine::DiContainer& project = Engine::ProjectContext::Container();
    // The path is bound as a plain string, so the id is needed to tell it from other strings.
    EXPECT_EQ(*project.Resolve<std::string>("SavePath"), GameServices::UserDataIO::GetDefaultDataPath());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);

    Title().HandleOnClick();
    ASSERT_TRUE(Title().IsLoading());
    Title().HandleOnClick();  // a second tap changes nothing
    // These 30 frames carry the load to its end; the checks below need both the scene and a
    // finished load task.
    StepSeconds(0.5);
    ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    EXPECT_TRUE(Title().LoadTask().IsCompletedSuccessfully());
    EXPECT_EQ(Music.size(), 1u) << "the first load from the title changes no music";

    // The tower's composition: the record and its parts, the save system, the bus and
    // the game services; the project-wide services are the same instances.
    Engine::DiContainer* tower = TowerContainer();
    ASSERT_NE(tower, nullptr);
    // This compares pointers, not contents: the tower must work on the very record the title
    // loaded, or changes made in one would not reach the other.
    EXPECT_EQ(tower->Resolve<GameModels::UserData>(), Title().UserData());
    EXPECT_EQ(tower->Resolve<GameModels::CatRepo>(), Title().UserData()->CatRepo);
    EXPECT_NE(tower->Resolve<GameServices::SaveSystem>(), nullptr);
    EXPECT_NE(tower->Resolve<GameServices::GameEventBus>(), nullptr);
    EXPECT_NE(tower->Resolve<App::GameServiceContainer>()->CameraOwnership, nullptr);
    EXPECT_NE(tower->Resolve<App::SceneReloader>(), nullptr);
    for (auto* c : {tower}) {
        // The end of this test sets the flag through the project container and expects the tower
        // to save, which works only if both containers hold the same flag.
        EXPECT_EQ(c->Resolve<GameBase::SaveFlag>(), project.Resolve<GameBase::SaveFlag>());
        EXPECT_EQ(c->Resolve<Framework::InterruptionLock>(), project.Resolve<Framework::InterruptionLock>());
        EXPECT_EQ(c->Resolve<Framework::InputLock>(), project.Resolve<Framework::InputLock>());
        EXPECT_EQ(c->Resolve<GameServices::SessionStore>(), project.Resolve<GameServices::SessionStore>());
    }
    // The title canvas goes 1.5 s after the tap.
    Engine::GameObject* canvas = Title()._canvas->gameObject();
    // The Ref is taken while the canvas still lives, because the raw pointer cannot tell later
    // whether its object was destroyed.
    Engine::Ref<Engine::GameObject> canvasRef = canvas;
    // With the 0.5 s already stepped, this is 1.7 s after the tap, past the 1.5 s at which the
    // canvas goes.
    StepSeconds(1.2);
    EXPECT_FALSE(canvasRef.alive());

    // The record is written by the tower's save system once it is dirty.
    project.Resolve<GameBase::SaveFlag>()->IsDirty = true;
    Step(2);
    EXPECT_TRUE(fs::exists(GameServices::UserDataIO::GetDefaultDataPath()));
}

// Each case runs the same start-up on a restarted runtime and differs only in what Arrange puts in
// place before the title loads. A record must be there in every case, even when the tables stop
// the game from starting.
TEST_F(AppShellTest, BadInputAtStartUpIsShownAndNeverCostsProgress) {
    struct Case {
        // Used for more than the trace: a text containing "corrupt save" switches on the archive
        // check at the end of the loop, so rewording it can drop that check without a failure.
        const char* What;
        std::function<void(AppShellTest&)> Arrange;
        const char* Notice;  // a part of the expected notice
        bool Ready;
        // A new game holds 0 gold, so 321 can only come from the archived record; that is how a
        // restore is told from a fresh start.
        std::uint16_t Gold;  // of the record used
    };
    const Case cases[] = {
        {"a corrupt save with a good archive", [](AppShellTest& t) {
             t.ArchiveGoodRecord(321);
             t.WriteFile(GameServices::UserDataIO::GetDefaultDataPath(), "not a record");
         }, "restored from the latest backup", true, 321},
        {"a corrupt save and no good copy", [](AppShellTest& t) {
             // The archive is empty in this case, so there is no copy to fall back on and a new
             // record is used.
             t.WriteFile(GameServices::UserDataIO::GetDefaultDataPath(), std::string(64, '\x7f'));
         }, "A new game was started", true, 0},
        {"a broken downloaded language pack", [](AppShellTest& t) {
             const fs::path pack = Localization::LangPackLocator::PacksFolder() / "broken";
             t.WriteFile(pack / "_TextSets" / "TitleScene.bin", "garbage");
             // The broken folder is made the active pack, so the title's texts are looked for
             // there and the garbage file is met.
             Localization::LangPackLocator::SetLangPackRoot(pack.string());
         }, "built-in texts are used", true, 0},
        {"tables that fail their checks", [](AppShellTest&) {
             // The builder throws in place of returning tables, which brings the title the same
             // exception type that a failed table check raises.
             Engine::Addressables::RegisterBuilder<GameData::TableContainer>(GameData::Tables::Address, []() -> std::shared_ptr<GameData::TableContainer> {
                 throw GameData::TableDataException("MissionTable: row 3: a mission without requirements");
             });
         }, "cannot start", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ZelTest::RestartTestRuntime();
        // SetUp follows the restart, so the folders and the music hook are set on the runtime this
        // case will use.
        SetUp();
        const std::string saveBefore = fs::exists(GameServices::UserDataIO::GetDefaultDataPath())
                                           ? std::string("x") : std::string();
        c.Arrange(*this);
        StartTitle();
        // Three frames are what a healthy title needs to become ready, so readiness is judged at
        // the same moment in every case.
        Step(3);
        EXPECT_NE(StatusText().find(c.Notice), std::string::npos) << StatusText();
        EXPECT_EQ(Title().IsReady(), c.Ready);
        ASSERT_NE(Title().UserData(), nullptr);
        EXPECT_EQ(Title().UserData()->Wallet->Gold().GetValue(), c.Gold);
        if (!c.Ready) {
            Title().HandleOnClick();
            // One second is twice what the first test gives the tower to load, so a missing scene
            // means the tap was refused and not that the load is slow.
            StepSeconds(1);
            EXPECT_EQ(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
        }
        // Whatever could not be read is kept in the archive, never overwritten.
        if (std::string(c.What).find("corrupt save") != std::string::npos)
            EXPECT_GE(App::BootstrapUtils::CountFaultedArchives(GameServices::UserDataIO::GetDefaultArchiveDir()), 1);
    }
}

// Times count from ReloadAsync: the checks fall at 0.45 s, 1.25 s and 1.55 s, on either side of
// the fade in, the switch of towers and the veil's leaving.
TEST_F(AppShellTest, ReloadCoversTheLoadWithTheVeilAndRebuildsTheTower) {
    StartTitle();
    Step(3);
    Title().HandleOnClick();
    StepSeconds(2);
    Engine::DiContainer* first = TowerContainer();
    ASSERT_NE(first, nullptr);
    auto firstSaveSystem = first->Resolve<GameServices::SaveSystem>();
    auto bus = first->Resolve<GameServices::GameEventBus>();
    int oldHandlerRuns = 0;
    // The handler stands for a listener of the first tower. It counts in a local, so a run would
    // show whichever bus object had kept it.
    bus->OnInteriorPurchased = [&] { ++oldHandlerRuns; };
    auto inputLock = Engine::ProjectContext::Container().Resolve<Framework::InputLock>();
    // The title has already put its music start in the list; without this the comparison below
    // would find two names.
    Music.clear();

    auto reload = first->Resolve<App::SceneReloader>()->ReloadAsync();
    App::SceneTransition& veil = App::SceneTransition::Instance();
    ASSERT_TRUE(veil.gameObject()->activeSelf());
    // 27 frames lie after the end of the fade at 0.417 s and before the switch at 0.6 s, so the
    // veil is opaque while the old tower still stands.
    StepSeconds(0.45);
    EXPECT_NEAR(veil._bg->color().a, 1.0f, 0.01f) << "fully in after 0.417 s";
    EXPECT_EQ(TowerContainer(), first) << "the old tower stays until 0.6 s";
    StepSeconds(0.3);
    StepSeconds(0.5);
    ASSERT_TRUE(reload.IsCompletedSuccessfully());
    // Looked up again because the first container went with its tower; from here on that pointer
    // is not used.
    Engine::DiContainer* second = TowerContainer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Resolve<GameServices::SaveSystem>(), firstSaveSystem) << "every scene service is rebuilt";
    EXPECT_EQ(Music, std::vector<std::string>{"Bgm_TowerScene"}) << "the music restarts as the veil leaves";
    // A bus carried over with its handlers would run the first tower's lambda here and bring the
    // count to 1.
    GameServices::GameEventBus::Raise(second->Resolve<GameServices::GameEventBus>()->OnInteriorPurchased);
    EXPECT_EQ(oldHandlerRuns, 0) << "no handler of the old scene runs after a reload";
    StepSeconds(0.3);
    EXPECT_FALSE(veil.gameObject()->activeSelf());
    EXPECT_FALSE(inputLock->GetBackKeyLock().IsLocked()) << "the reload gives the input lock back";
}

TEST_F(AppShellTest, VeilLeavingDuringItsFadeInFadesFromTheAlphaReached) {
    // No scene is registered in this test, so the veil's template is registered by hand before its
    // instance is asked for.
    App::SceneTransition::RegisterTemplate();
    App::SceneTransition& veil = App::SceneTransition::Instance();
    veil.Enter(false);
    StepSeconds(0.2);
    const float reached = veil._bg->color().a;
    // The two bounds make sure the fade in is really under way; at either end the test would not
    // tell a fade from the reached alpha apart from an ordinary one.
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.95f);
    veil.Exit();
    Step();
    // A fade out that began again at full alpha would still be above the reached value after one
    // frame, and one that jumped to clear would fail the next check.
    EXPECT_LT(veil._bg->color().a, reached);
    EXPECT_GT(veil._bg->color().a, 0.0f);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(veil._bg->color().a, 0.0f);
    EXPECT_FALSE(veil.gameObject()->activeSelf());
}

// The services end in the order they started, not in reverse. The hooks are filled before the
// project container is first used, because its start is what the list must catch.
TEST_F(AppShellTest, AudioServicesStartAndEndInTheirOrder) {
    std::vector<std::string> calls;
    auto& audio = App::StartupHooks::Current().Audio;
    // The inner lambda copies the pointer to a string literal, which outlives the call to note,
    // and adds to the shared list by reference.
    auto note = [&](const char* what) { return [&calls, what] { calls.emplace_back(what); }; };
    audio.InitializeMusic = note("music+");
    audio.InitializeSfx = note("sfx+");
    audio.InitializeMute = note("mute+");
    audio.DisposeMusic = note("music-");
    audio.DisposeSfx = note("sfx-");
    audio.DisposeMute = note("mute-");
    audio.TickMusic = note("tick");
    App::GameScenes::Register();
    (void)Engine::ProjectContext::Container();
    // Exactly one frame is stepped, which is why the expected list has a single tick.
    Step();
    Engine::ProjectContext::Dispose();
    EXPECT_EQ(calls, (std::vector<std::string>{"music+", "sfx+", "mute+", "tick", "music-", "sfx-", "mute-"}));
}

TEST(TitleUtilsTest, RoofHeightAndRoofCats) {
    auto record = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    const int cats = record->CatRepo->Count();
    EXPECT_FLOAT_EQ(App::TitleUtils::CalculateRoofY(*record),
                    GameBase::TowerLayoutCalculator::CalculateRoofWorldY(cats + 1));

    // Types are cast from 0 to n - 1, so the one-cat case holds the type of value 0, which the
    // check below expects to be Normal.
    auto repoOf = [](int n) {
        std::vector<GameModels::CatModel> list;
        for (int i = 0; i < n; ++i)
            list.push_back(GameModels::CatModel::CreateNewlyMovedIn(static_cast<GameBase::CatType>(i), Core::StandardTime(100u)));
        return GameModels::CatRepo(std::move(list));
    };
    // 14 cats: the roof sits at the 15-floor height (14 + the move-in box); 15 cats too.
    for (const auto& [owned, floors] : {std::pair{2, 3}, std::pair{14, 15}, std::pair{15, 15}}) {
        // The rows pin both sides of the limit: 2 cats give 3 floors by the plain count plus one,
        // while 15 cats would give 16 and stay at 15.
        auto many = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        for (int i = many->CatRepo->Count(); i < owned; ++i)
            many->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(
                GameBase::CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)], Core::StandardTime(100u)));
        ASSERT_EQ(many->CatRepo->Count(), owned);
        EXPECT_FLOAT_EQ(App::TitleUtils::CalculateRoofY(*many), GameBase::TowerLayoutCalculator::CalculateRoofWorldY(floors))
            << owned << " cats";
    }

    // One cat: it, on anchor 0, whatever the generator draws.
    auto one = App::TitleUtils::SampleCatsOnRoof(repoOf(1), [](int, int max) { return max - 1; });
    ASSERT_EQ(one.size(), 1u);
    // The generator returns the highest value it may, so anchor 0 cannot be the result of a lucky
    // low draw.
    EXPECT_EQ(one[0], std::make_pair(GameBase::CatType::Normal, 0));
    // Two cats: exactly one is seated.
    for (int draw = 0; draw < 2; ++draw) {
        // The upper bound is exclusive, so the draw is held below it: with a range of one value,
        // draw 1 becomes 0.
        auto two = App::TitleUtils::SampleCatsOnRoof(repoOf(2), [draw](int, int max) { return std::min(draw, max - 1); });
        EXPECT_EQ(two.size(), 1u);
    }
    // Five or more: 1 to 3 distinct cats on distinct anchors, for any draws.
    Engine::Random::InitState(7);
    // The generator is seeded once before the loop, so the rounds differ from each other while a
    // failing round comes back on every run.
    for (int round = 0; round < 200; ++round) {
        auto seated = App::TitleUtils::SampleCatsOnRoof(repoOf(6));
        ASSERT_GE(seated.size(), 1u);
        ASSERT_LE(seated.size(), 3u);
        for (size_t i = 0; i < seated.size(); ++i)
            for (size_t j = i + 1; j < seated.size(); ++j) {
                EXPECT_NE(seated[i].first, seated[j].first);
                EXPECT_NE(seated[i].second, seated[j].second);
            }
    }
}

}  // namespace
