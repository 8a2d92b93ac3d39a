// The save history: archives listed newest first with their figures, a restore that
// asks first, archives the record in play and hands the chosen record to the reload;
// faulted entries; a refused backup; hostile recovery downloads refused with the
// record in play kept; the popup as drawn.
#include <filesystem>
#include <optional>

#include "FrameworkScene/Noticer.h"
#include "FrameworkScene/PopupExits.h"
#include "engine/UI/Text.h"
#include "Core/Chrono.h"
#include "Core/StandardTime.h"
#include "GameData/Texts.h"
#include "GameFeature.SaveHistory/RecoveryDataFetcher.h"
#include "GameFeature.SaveHistory/SaveHistoryPopup.h"
#include "GameFeature.SaveHistory/SaveHistoryServant.h"
#include "GameFeature.SaveHistory/SaveHistoryTemplates.h"
#include "GameServices/CloudSaveManager.h"
#include "GameServices/SaveSystem.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include <fstream>

#include "SaveStoreSupport.h"
#include "support/TestRuntime.h"
#include "SaveTestSupport.h"
#include "engine/Core/WallClock.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "game/Framework/FrameworkFixture.h"

namespace fs = std::filesystem;
using namespace GameFeature::SaveHistory;
using GameModels::UserData;
using SaveStoreSupport::GoldOf;
using SaveStoreSupport::RecordWithGold;

namespace {

// The game's servant with the real save system; the reload and the download recorded.
class TestServant final : public ISaveHistoryServant {
public:
    // Takes the same flag the save system was built with, so that StopSaving here acts on that
    // system.
    explicit TestServant(std::shared_ptr<GameServices::SaveSystem> system, std::shared_ptr<GameBase::SaveFlag> flag)
        : System(std::move(system)), Flag(std::move(flag)) {}
    std::shared_ptr<UserData> CurrentUserData() override { return System->UserData; }
    // A real save, so a confirmed restore leaves files on disk that the tests can count and read.
    // False means the backup was not made, and the restore must then stop.
    bool SaveImmediateWithArchive() override { return System->SaveImmediateIfPossible(true, false); }
    // Moving the token on is what makes the outgoing save system refuse further saves.
    void StopSaving() override { ++Flag->Token; }
    // Only records the request; an empty Reloaded is how the tests tell that nothing was restored.
    void ReloadTowerScene(std::shared_ptr<UserData> userData) override { Reloaded.push_back(std::move(userData)); }
    Engine::Task<std::optional<std::vector<std::uint8_t>>> FetchRecoveryDataAsync(std::uint32_t saveId) override {
        AskedSaveIds.push_back(saveId);
        // Copies the member, so the same answer can be given again. No value stands for no
        // download, which differs from a download of zero bytes.
        co_return Recovery;
    }
    std::shared_ptr<GameServices::SaveSystem> System;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::vector<std::shared_ptr<UserData>> Reloaded;
    std::vector<std::uint32_t> AskedSaveIds;
    // Must be set before Open, because the popup asks for the recovery copy while it opens.
    std::optional<std::vector<std::uint8_t>> Recovery;
};

// Runs the popup against a real save system on a folder and a clock of the test's own. Records are
// told apart by their gold: the one in play has 100, and the archived, downloaded and reloaded
// ones carry other amounts.
class SaveHistoryTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not see each other's archives.
        _root = fs::path(ZEL_BINARY_DIR) / "test-savehistory" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted earlier run may have left, which would upset the archive
        // counts.
        fs::remove_all(_root);
        fs::create_directories(_root / "data");
        Engine::Paths::SetDataFolder(_root / "data");
        Engine::Paths::SetCacheFolder(_root / "cache");
        // A clock that stands still, so that ages such as "10 min ago" come out the same on any
        // run.
        _clock = std::make_shared<Engine::ManualWallClock>(SaveStoreSupport::FixedUtcSeconds);
        Engine::WallClock::Set(_clock);
        _tables = std::make_unique<SaveTestSupport::InstalledTables>();
        FrameworkFixture::SetUp();
        Framework::Noticer::Initialize();
        SaveHistoryTemplates::Register(System, 0);
        Current = RecordWithGold(100);
        Flag = std::make_shared<GameBase::SaveFlag>();
        auto provider = std::make_shared<SaveStoreSupport::FakeProvider>();
        // With the provider off, the cloud takes no part; the conflict in a later test is set by
        // hand on the flag.
        provider->IsEnabled = false;
        auto saveSystem = std::make_shared<GameServices::SaveSystem>(
            Current, GameServices::UserDataIO::GetDefaultDataPath(), Flag,
            std::make_shared<GameServices::CloudSaveManager>(provider),
            [](auto, auto) -> Engine::Task<bool> { co_return true; }, nullptr);
        Servant = std::make_shared<TestServant>(saveSystem, Flag);
    }
    // Undone in reverse: the tables were installed before the framework came up, so they go after
    // it is down.
    void TearDown() override {
        FrameworkFixture::TearDown();
        _tables.reset();
        // With an error code, remove_all reports a failed deletion instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    std::string ArchiveDir() const { return GameServices::UserDataIO::GetDefaultArchiveDir(); }
    // An archive of the record, `secondsAgo` before now (the name carries the time).
    std::string Archive(const UserData& record, double secondsAgo, bool faulted = false) {
        // The clock is set back while the archive is made, so that the record's timestamp and the
        // file name both carry the past time. With secondsAgo 125 the list later shows "2 min
        // ago".
        _clock->Set(SaveStoreSupport::FixedUtcSeconds - secondsAgo);
        // Copied through the flat form, so that stamping the time leaves the caller's record
        // alone.
        auto copy = UserData::Create(record.Flat());
        copy->SaveTimestamp = Core::Chrono::Now();
        const std::vector<std::uint8_t> bytes = copy->Flat();
        // faulted is passed to the archive call only; the bytes are the same whole record either
        // way, which is why such a copy can still be restored.
        std::string path = GameServices::UserDataArchive::Archive(bytes, ArchiveDir(), faulted);
        // Back to the fixed time, or the popup would measure ages from the moment of the archive.
        _clock->Set(SaveStoreSupport::FixedUtcSeconds);
        return path;
    }
    SaveHistoryPopup* Open() {
        auto task = SaveHistoryPopupOpener::OpenAsync(System, Servant);
        Frame(3);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // The EXPECT above does not stop the helper, so the result is taken only from a finished
        // task. Callers have to check for null.
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }
    // Walks the children in display order and skips those without a SaveDataEntry, such as the
    // spacers: four children with two archives give two entries.
    std::vector<SaveDataEntry*> Entries(SaveHistoryPopup& popup) {
        std::vector<SaveDataEntry*> out;
        Engine::RectTransform* content = popup._content.get();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* e = content->GetChild(i)->gameObject()->GetComponent<SaveDataEntry>()) out.push_back(e);
        return out;
    }
    // Null when the question is not open; the tests rely on this to see that it was closed or
    // never shown.
    SaveDataConfirmPopup* Confirm() {
        Engine::GameObject* go = Stack().FindOpenedByName(SaveHistoryPopup::ConfirmPopupAddress);
        return go ? go->GetComponent<SaveDataConfirmPopup>() : nullptr;
    }
    size_t ArchiveCount() const { return GameServices::UserDataArchive::GetArchiveFileList(ArchiveDir()).size(); }

    fs::path _root;
    std::shared_ptr<Engine::ManualWallClock> _clock;
    std::unique_ptr<SaveTestSupport::InstalledTables> _tables;
    std::shared_ptr<UserData> Current;
    std::shared_ptr<GameBase::SaveFlag> Flag;
    std::shared_ptr<TestServant> Servant;
};

TEST_F(SaveHistoryTest, ListsTheArchivesNewestFirstWithTheirFigures) {
    // The older archive is made first, so the expected order cannot come about simply from the
    // order of creation.
    Archive(*RecordWithGold(10), 3 * 86400 + 5);
    Archive(*UserData::CreateNewbie(Core::StandardTime(100u)), 125);
    SaveHistoryPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ItemCount(), 4) << "two archives and a spacer at each end";
    EXPECT_EQ(popup->_content->childCount(), 4);
    const auto entries = Entries(*popup);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->_saveDateTime->text(), "2 min ago") << "the newest first";
    EXPECT_EQ(entries[0]->_catCount->text(), "1");
    EXPECT_EQ(entries[1]->_saveDateTime->text(), "3 d ago");
    EXPECT_EQ(entries[1]->_catCount->text(), std::to_string(RecordWithGold(10)->CatRepo->Count()));
    EXPECT_EQ(entries[1]->_playButtonText->text(), GameData::Texts::Get(Localization::SaveHistoryPopup::Entry_Button_Play));
    EXPECT_EQ(popup->_currentDataEntry->_catCount->text(), std::to_string(Current->CatRepo->Count()));
    // A one-element list: asked exactly once, and with the id of the record in play.
    EXPECT_EQ(Servant->AskedSaveIds, std::vector<std::uint32_t>{Current->SaveId}) << "the recovery copy is asked for";
}

TEST_F(SaveHistoryTest, ARestoreAsksFirstThenArchivesTheRecordInPlayAndReloadsWithTheChosenOne) {
    Archive(*RecordWithGold(20), 600);
    SaveHistoryPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Entries(*popup).size(), 1u);
    // Only the step from this value matters, not the number itself.
    const int tokenBefore = Flag->Token;

    // Closing the question without yes changes nothing and allows another choice.
    Entries(*popup)[0]->HandleOnClickPlay();
    Frame(3);
    ASSERT_NE(Confirm(), nullptr);
    EXPECT_EQ(Confirm()->_entry->_saveDateTime->text(), "10 min ago");
    // Going back closes the question without an answer.
    PressBack();
    Frame(3);
    EXPECT_EQ(Confirm(), nullptr);
    EXPECT_TRUE(Servant->Reloaded.empty());
    EXPECT_EQ(ArchiveCount(), 1u);
    EXPECT_FALSE(fs::exists(GameServices::UserDataIO::GetDefaultDataPath())) << "nothing saved";
    // Still false, so the same entry can be chosen again below.
    EXPECT_FALSE(popup->ActionTaken());

    Entries(*popup)[0]->HandleOnClickPlay();
    Frame(3);
    ASSERT_NE(Confirm(), nullptr);
    Confirm()->HandleOnClickYes();
    Frame(3);
    ASSERT_EQ(Servant->Reloaded.size(), 1u);
    EXPECT_EQ(GoldOf(*Servant->Reloaded[0]), 20) << "the chosen record goes on";
    // The backup has to be made before this step, since a save system whose token has moved on
    // refuses to write.
    EXPECT_EQ(Flag->Token, tokenBefore + 1) << "the outgoing save system stops";
    EXPECT_EQ(ArchiveCount(), 2u) << "the record in play went to the archive";
    // Read back from disk. The file holds the old record with 100 gold, not the chosen one with
    // 20, which at this point lives only in memory; the next test covers how it gets written.
    std::shared_ptr<UserData> saved = GameServices::UserDataIO::ReadRecordFile(GameServices::UserDataIO::GetDefaultDataPath());
    EXPECT_EQ(GoldOf(*saved), 100) << "and to the save file";
    // Counts by content, because two files alone would not show which record was added. One
    // archive must hold 100; the other is the one with 20 made at the start.
    int archivedWith100 = 0;
    for (const auto& path : GameServices::UserDataArchive::GetArchiveFileList(ArchiveDir()))
        if (GoldOf(*GameServices::UserDataIO::ReadRecordFile(path)) == 100) ++archivedWith100;
    EXPECT_EQ(archivedWith100, 1);
    EXPECT_TRUE(popup->ActionTaken());

    // A second choice in the same popup is refused.
    Engine::LogCapture log;
    // The popup is still there after the restore, so its own ActionTaken state has to turn the
    // click away.
    Entries(*popup)[0]->HandleOnClickPlay();
    Frame(3);
    EXPECT_EQ(Confirm(), nullptr);
    EXPECT_EQ(Servant->Reloaded.size(), 1u);
    EXPECT_TRUE(log.Contains("이미 액션이 취해진 상태입니다."));
}

TEST_F(SaveHistoryTest, TheGamesServantLeavesTheChosenRecordToBeWritten) {
    // The chosen record replaces the one in play only in memory; the reloaded tower's
    // save system must write it, or a restart would bring the replaced record back.
    SaveHistoryServant servant(Servant->System, Flag);
    servant.StopSaving();
    // Cleared first, so that a true below can only come from the reload call.
    Flag->IsDirty = false;
    servant.ReloadTowerScene(RecordWithGold(555));
    EXPECT_TRUE(Flag->IsDirty);
    // Refused although the flag is dirty, because the token has moved on since this system was
    // built.
    EXPECT_FALSE(Servant->System->SaveImmediateIfPossible(false, false)) << "the outgoing system writes nothing";
}

TEST_F(SaveHistoryTest, FaultedArchivesAndARefusedBackupChangeNothing) {
    Engine::LogCapture quiet;
    // A copy marked faulted is never read for display; restoring it works only when it parses.
    Archive(*RecordWithGold(30), 60, true);
    // Named like an archive with the faulted mark, so the list picks it up; its four bytes cannot
    // be parsed as a record.
    const std::string broken = ArchiveDir() + "UserData_240101_000000_1_Faulted.bin";
    SaveStoreSupport::WriteFile(broken, {1, 2, 3, 4});
    SaveHistoryPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto entries = Entries(*popup);
    ASSERT_EQ(entries.size(), 2u);
    for (SaveDataEntry* e : entries) {
        EXPECT_EQ(e->_catCount->text(), "?");
        EXPECT_EQ(e->_playButtonText->text(), GameData::Texts::Get(Localization::SaveHistoryPopup::Entry_Button_RestoreAndPlay));
    }
    // Found by path, so the test does not depend on how the two file names sort.
    SaveDataEntry* brokenEntry = entries[0]->DataPath() == broken ? entries[0] : entries[1];
    SaveDataEntry* goodEntry = brokenEntry == entries[0] ? entries[1] : entries[0];
    // Parsing is tried at the click, and its failure shows the notice before any question is
    // asked.
    brokenEntry->HandleOnClickPlay();
    Frame(3);
    EXPECT_EQ(Confirm(), nullptr);
    EXPECT_EQ(Framework::Noticer::CurrentText(),
              GameData::Texts::Get(Localization::SaveHistoryPopup::Alert_CannotRestoreFaultedData));

    // A restore while a cloud conflict is flagged is refused: the backup cannot be made.
    Flag->IsConflicted = true;
    goodEntry->HandleOnClickPlay();
    Frame(3);
    ASSERT_NE(Confirm(), nullptr) << "the faulted-marked copy parses, so it may be restored";
    Confirm()->HandleOnClickYes();
    Frame(3);
    EXPECT_EQ(Framework::Noticer::CurrentText(), GameData::Texts::Get(Localization::SaveHistoryPopup::Alert_BackupFailed));
    EXPECT_TRUE(Servant->Reloaded.empty());
    EXPECT_FALSE(popup->ActionTaken());
    // The refusal comes before StopSaving, so the game in play can go on saving.
    EXPECT_EQ(Flag->Token, 1) << "the save system keeps its token";
}

TEST_F(SaveHistoryTest, AHostileRecoveryDownloadIsRefusedAndTheRecordInPlayKept) {
    auto otherSave = RecordWithGold(7);
    // A well-formed record whose id alone is wrong, so only the comparison of ids can reject it.
    otherSave->SaveId = Current->SaveId + 1;
    std::vector<std::uint8_t> valid = [&] {
        auto own = RecordWithGold(55);
        own->SaveId = Current->SaveId;
        return own->Flat();
    }();
    std::vector<std::uint8_t> truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    // One byte over the limit, the smallest size that is too large.
    std::vector<std::uint8_t> huge(GameServices::UserDataIO::MaxRecordFileSize + 1, 0x41);
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Bytes;
    };
    const Case cases[] = {
        {"bytes that are no record", {'<', 'h', 't', 'm', 'l', '>'}},
        {"a truncated record", truncated},
        {"a body larger than any record", huge},
        {"a valid record of another save", otherSave->Flat()},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Engine::LogCapture quiet;
        // An empty body is still a value here, so the last case tests a download of nothing, not a
        // missing download.
        Servant->Recovery = c.Bytes;
        SaveHistoryPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->RecoveryDataSavePath().empty());
        EXPECT_TRUE(popup->FileList().empty());
        // Just the two spacers, with no entry between them.
        EXPECT_EQ(popup->ItemCount(), 2);
        EXPECT_TRUE(Servant->Reloaded.empty());
        EXPECT_EQ(GoldOf(*Servant->CurrentUserData()), 100);
        // Closed before the next case, so that each one opens a popup of its own and fetches
        // again.
        Framework::PopupExitUtils::ExitNearestPopup(popup->gameObject());
        Frame(3);
    }

    // A valid copy of this save is listed first, and still only offered.
    Servant->Recovery = valid;
    Archive(*RecordWithGold(20), 600);
    SaveHistoryPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->RecoveryDataSavePath().empty());
    ASSERT_EQ(popup->FileList().size(), 2u);
    // The download is kept as a file and heads the list, ahead of the ten-minute-old archive.
    EXPECT_EQ(popup->FileList()[0], popup->RecoveryDataSavePath());
    const auto entries = Entries(*popup);
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_NE(entries[0]->UserData(), nullptr) << "not faulted whatever its name";
    EXPECT_EQ(GoldOf(*entries[0]->UserData()), 55);
    // A downloaded copy takes the same path as an archive: question first, reload only after yes.
    entries[0]->HandleOnClickPlay();
    Frame(3);
    ASSERT_NE(Confirm(), nullptr);
    EXPECT_TRUE(Servant->Reloaded.empty()) << "nothing replaced without the player's yes";
    EXPECT_EQ(GoldOf(*Servant->CurrentUserData()), 100);
    Confirm()->HandleOnClickYes();
    Frame(3);
    ASSERT_EQ(Servant->Reloaded.size(), 1u);
    EXPECT_EQ(GoldOf(*Servant->Reloaded[0]), 55);
}

// Plain tests that need no popup. They have their own suite name because GoogleTest does not allow
// TEST and TEST_F in one suite.
TEST(SaveHistoryRules, AgesAndRecoveryAddresses) {
    SaveTestSupport::InstalledTables tables;
    struct Age {
        double Seconds;
        const char* Text;
    };
    // Ages are cut down to the largest whole unit, not rounded: 86399 seconds, one short of a day,
    // is 23 h, and 2 days 23 hours is 2 d. A negative age, from a save stamped later than now,
    // reads as "Just now".
    const Age ages[] = {{-30, "Just now"},     {59.9, "Just now"},    {60, "1 min ago"},
                        {3599, "59 min ago"},  {86399, "23 h ago"},   {2 * 86400 + 23 * 3600, "2 d ago"}};
    // A TimeSpan counts ticks of 100 nanoseconds, hence the factor 1e7: 60 seconds are 600,000,000
    // ticks.
    for (const Age& a : ages)
        EXPECT_EQ(SaveDataEntry::FormatTimeSpan(Core::TimeSpan{static_cast<std::int64_t>(a.Seconds * 1e7)}), a.Text)
            << a.Seconds;

    EXPECT_EQ(RecoveryDataFetcher::BuildUrl(7), "") << "off without an endpoint";
    RecoveryDataFetcher::SetEndpoint("http://example.com/store/");
    EXPECT_EQ(RecoveryDataFetcher::BuildUrl(7), "") << "plain http leaves the machine";
    RecoveryDataFetcher::SetEndpoint("ftp://example.com/");
    EXPECT_EQ(RecoveryDataFetcher::BuildUrl(7), "");
    // Without a trailing slash, BuildUrl adds one; the next test gives the address with a slash
    // and expects no double. The id is the largest 32-bit value and must not print as negative.
    RecoveryDataFetcher::SetEndpoint("https://example.com/store");
    EXPECT_EQ(RecoveryDataFetcher::BuildUrl(4294967295u), "https://example.com/store/RecoveryData/4294967295.bin");
}

TEST(SaveHistoryRules, TheRecoveryAddressComesFromTheSettingsFileOrStaysOff) {
    const std::filesystem::path folder = ZelTest::FreshTestFolder("recovery-settings");
    struct Case {
        const char* What;
        const char* Content;  // null: no file
        bool Loaded;
        const char* Url;
    };
    // Loaded tells whether an address was read from the file, not whether it is usable. The plain
    // http address therefore loads as true and still builds no URL.
    const Case cases[] = {
        {"no file", nullptr, false, ""},
        {"an address", R"({"recoveryEndpoint": "https://example.com/store/"})", true,
         "https://example.com/store/RecoveryData/7.bin"},
        {"other keys only", R"({"bucket": "b"})", false, ""},
        {"not text", R"({"recoveryEndpoint": 12})", false, ""},
        {"broken", R"({"recoveryEndpoint": )", false, ""},
        {"an unsafe address", R"({"recoveryEndpoint": "http://example.com/"})", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The endpoint outlives a single case, so it is cleared to keep one case's address from
        // answering for the next.
        RecoveryDataFetcher::SetEndpoint("");
        const std::filesystem::path path = folder / "support.json";
        std::filesystem::remove(path);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file.
        if (c.Content) std::ofstream(path) << c.Content;
        EXPECT_EQ(RecoveryDataFetcher::LoadEndpointFromFile(path.string()), c.Loaded);
        EXPECT_EQ(RecoveryDataFetcher::BuildUrl(7), c.Url);
    }
}

TEST_F(SaveHistoryTest, ThePopupAsDrawn) {
    auto r = Engine::Renderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(r);
    // Lays out the canvases just before each render, so that the picture shows current positions.
    Engine::RenderPipeline::SetPreRender(&Engine::Canvas::UpdateAllRootLayouts);
    // Two ordinary archives and a faulted one, so that both kinds of entry are in the picture.
    Archive(*RecordWithGold(20), 600);
    Archive(*UserData::CreateNewbie(Core::StandardTime(100u)), 2 * 86400);
    Archive(*RecordWithGold(30), 3 * 86400, true);
    SaveHistoryPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Frame(10);
    Engine::RenderPipeline::RenderFrame(*r);
    // Checks only that the picture could be written; nothing compares it, so its look has to be
    // judged by eye.
    ASSERT_TRUE(r->ReadPixels()->SavePng((fs::path(ZEL_BINARY_DIR) / "screenshot_save_history.png").string()));
    Entries(*popup)[0]->HandleOnClickPlay();
    Frame(10);
    Engine::RenderPipeline::RenderFrame(*r);
    ASSERT_TRUE(r->ReadPixels()->SavePng((fs::path(ZEL_BINARY_DIR) / "screenshot_save_history_confirm.png").string()));
}

}  // namespace
