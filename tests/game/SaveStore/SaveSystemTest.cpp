// The save system: one write on the frame after a change, archive copies every 10
// minutes, the token, writes that fail and are retried, and the check against the
// cloud copy with the player's choice (through a chooser double).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "Framework/FileUtils.h"
#include "GameServices/CloudSaveManager.h"
#include "GameServices/ConflictResolver.h"
#include "GameServices/SaveSystem.h"
#include "GameServices/UserDataArchive.h"
#include "GameServices/UserDataIO.h"
#include "SaveStoreSupport.h"
#include "engine/Core/Application.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Tasks/Tasks.h"

using namespace SaveStoreSupport;
using namespace GameServices;
using GameModels::UserData;
namespace fs = std::filesystem;

namespace {

// Stands in for the conflict popup: each ask waits for the test's answer.
class ChooserDouble {
public:
    // Each ask stores the pair and starts a new completion source, so Answer, Cancel and Fail
    // reach the latest ask only. The lambda holds a plain pointer to this double, which therefore
    // has to outlive the systems that were given it.
    ResolveUserData Delegate() {
        return [this](std::shared_ptr<UserData> local, std::shared_ptr<UserData> remote) {
            Asked.emplace_back(std::move(local), std::move(remote));
            _tcs = Engine::TaskCompletionSource<bool>();
            return _tcs.Task();
        };
    }
    void Answer(bool keepLocal) { _tcs.TrySetResult(keepLocal); }
    void Cancel() { _tcs.TrySetCanceled(); }
    void Fail() { _tcs.TrySetException(std::runtime_error("the popup failed to load")); }
    std::vector<std::pair<std::shared_ptr<UserData>, std::shared_ptr<UserData>>> Asked;

private:
    Engine::TaskCompletionSource<bool> _tcs;
};

// Holds one record, one dirty flag and one fake cloud that all systems of a test share, as
// successive save systems do across scene reloads. Tests change the record, set the flag and call
// Frame; results are read from the disk, the archive folder, the provider's Sent list and _taken.
class SaveSystemTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Retry delays are counted in frames stepped on this loop, not on the manual wall clock,
        // so the loop starts from fresh clocks.
        Engine::FrameLoop::Main().ResetClocks();
        _record = RecordWithGold(100);
        _flag = std::make_shared<GameBase::SaveFlag>();
        _provider = std::make_shared<FakeProvider>();
        // Cloud saving starts off, so a test decides itself when the check against the cloud runs.
        _provider->IsEnabled = false;
        _cloud = std::make_shared<CloudSaveManager>(_provider);
    }
    void TearDown() override {
        // The systems go first, while the folders, tables and clock they use are still there.
        _systems.clear();
        StoreFixture::TearDown();
    }
    std::shared_ptr<SaveSystem> Make() {
        auto system = std::make_shared<SaveSystem>(_record, DataPath(), _flag, _cloud, _chooser.Delegate(),
                                                   [this](std::shared_ptr<UserData> r) { _taken.push_back(r); });
        _systems.push_back(system);
        return system;
    }
    // One frame: the system's tick (the container ticks it in Update), then the frame
    // loop, which resumes tasks (uploads, the choice's continuation).
    void Frame(SaveSystem& system, double dt = 1.0 / 60) {
        system.Tick();
        Engine::FrameLoop::Main().Step(dt);
    }
    // Lets the upload's worker thread finish.
    void SettleUploads(SaveSystem& system) {
        // Needs both real time, for the worker thread, and frames, for the task that resumes after
        // it. It gives up after 3000 rounds, about three seconds or a little more, and the
        // assertion below then fails instead of the test hanging.
        for (int i = 0; i < 3000 && _cloud->IsSaving(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::FrameLoop::Main().Step(1.0 / 60);
        }
        ASSERT_FALSE(_cloud->IsSaving());
    }
    int SavedGold() {
        std::shared_ptr<UserData> loaded;
        // -1 stands for a file that is missing or unreadable; no test uses it as an amount of
        // gold.
        return UserDataIO::TryLoadAsIs(DataPath(), loaded) ? GoldOf(*loaded) : -1;
    }
    std::string CloudTextOf(std::uint32_t id, const UserData& record) {
        // The id in front is passed apart from the record, so a test can give the cloud text an id
        // that differs from the SaveId inside the bytes.
        return CloudSaveManager::EncodeContents(id, record.Flat());
    }
    // A record of another device: another save id, more gold earned.
    std::shared_ptr<UserData> OtherDeviceRecord(int gold) {
        auto other = RecordWithGold(gold);
        // A different id makes it another line of play, and one more gold earned puts it ahead on
        // one measure; together they make the check ask the player.
        other->SaveId = _record->SaveId + 1;
        other->Statistics->GoldEarn = GameBase::Gold(_record->Statistics->GoldEarn.Raw() + 1);
        return other;
    }

    std::shared_ptr<UserData> _record;
    std::shared_ptr<GameBase::SaveFlag> _flag;
    std::shared_ptr<FakeProvider> _provider;
    std::shared_ptr<CloudSaveManager> _cloud;
    ChooserDouble _chooser;
    std::vector<std::shared_ptr<UserData>> _taken;
    std::vector<std::shared_ptr<SaveSystem>> _systems;
    Engine::LogCapture _log;
};

}  // namespace

TEST_F(SaveSystemTest, AChangeIsWrittenOnceOnTheNextTick) {
    auto system = Make();
    // Each new system raises the shared token by one and acts only while its own number is the
    // current one.
    EXPECT_EQ(_flag->Token, 1);
    Frame(*system);
    EXPECT_FALSE(fs::exists(DataPath())) << "nothing changed";

    _record->Wallet->SetGold(GameBase::Gold(200));
    _flag->IsDirty = true;
    _record->Wallet->SetGold(GameBase::Gold(300));
    _flag->IsDirty = true;
    Frame(*system);
    EXPECT_FALSE(_flag->IsDirty);
    EXPECT_EQ(SavedGold(), 300);
    const auto stamp = _record->SaveTimestamp;
    // Without this step a second write would carry the same timestamp, and the comparison below
    // could not tell one write from two.
    _clock->Advance(5);
    Frame(*system);
    EXPECT_EQ(_record->SaveTimestamp, stamp) << "one write for the changes of one frame";
    EXPECT_TRUE(_provider->Sent.empty()) << "cloud saving is off";
}

TEST_F(SaveSystemTest, ArchiveCopiesAtMostEveryTenMinutes) {
    auto system = Make();
    struct Step {
        double AdvanceSeconds;
        std::size_t Archives;  // after the write
    };
    // The gap has to exceed 600 seconds. Exactly 600 after the start gives no copy, 601 gives the
    // first; from there 300 is too soon, and 300 + 301 = 601 gives the second.
    const Step steps[] = {{0, 0}, {600, 0}, {1, 1}, {300, 1}, {301, 2}};
    for (const auto& s : steps) {
        _clock->Advance(s.AdvanceSeconds);
        _flag->IsDirty = true;
        Frame(*system);
        EXPECT_EQ(ArchiveNames().size(), s.Archives) << "after +" << s.AdvanceSeconds;
    }

    // The forced copy of the save history screen: at once, and no upload.
    _provider->IsEnabled = true;
    // The same save id lets the check end without a question. Its frame is spent before the forced
    // save, which would otherwise meet a pending check.
    _provider->Text = CloudTextOf(_record->SaveId, *_record);
    Frame(*system);  // cloud just became available: the check runs (same save id)
    EXPECT_FALSE(_flag->IsConflicted);
    // No time has passed since the second copy, so a third one can come only from the first
    // argument, which overrides the interval; the second argument holds back the upload.
    EXPECT_TRUE(system->SaveImmediateIfPossible(true, false));
    EXPECT_EQ(ArchiveNames().size(), 3u);
    // Waits before looking at Sent, so that an upload started by mistake would have time to show
    // up.
    SettleUploads(*system);
    EXPECT_TRUE(_provider->Sent.empty());
}

TEST_F(SaveSystemTest, OnlyTheNewestSystemActs) {
    auto old = Make();
    auto newer = Make();
    EXPECT_EQ(_flag->Token, 2);
    _flag->IsDirty = true;
    // The old system holds token 1 while the flag says 2, so its tick must leave the mark for the
    // newer one to find.
    Frame(*old);
    EXPECT_TRUE(_flag->IsDirty);
    EXPECT_FALSE(old->SaveImmediateIfPossible(false, false));
    Frame(*newer);
    EXPECT_FALSE(_flag->IsDirty);

    // The newer system still has the current token here, so Dispose alone has to be enough to stop
    // it.
    newer->Dispose();
    _flag->IsDirty = true;
    Frame(*newer);
    EXPECT_TRUE(_flag->IsDirty) << "a disposed system never acts";
}

TEST_F(SaveSystemTest, ADirtyRecordIsNeverLeftWaiting) {
    auto system = Make();
    auto& loop = Engine::FrameLoop::Main();
    Frame(*system);  // the first tick starts watching
    // A frame that leaves the record dirty asks for the next one (a window's loop would
    // otherwise sleep until the next input); a clean record asks for nothing.
    loop.Step(1.0 / 60);
    EXPECT_FALSE(loop.FrameRequested());
    _record->Wallet->SetGold(GameBase::Gold(150));
    _flag->IsDirty = true;
    // Only the loop is stepped, not the system, so the record stays dirty through the frame and
    // the watcher has to ask for another.
    loop.Step(1.0 / 60);
    EXPECT_TRUE(loop.FrameRequested());
    Frame(*system);
    EXPECT_EQ(SavedGold(), 150);

    // A change in the last frame before quitting is written by the quit itself.
    _record->Wallet->SetGold(GameBase::Gold(160));
    _flag->IsDirty = true;
    // No frame follows the change, so the write has to be finished by the time Quit returns.
    Engine::Application::Quit();
    EXPECT_FALSE(_flag->IsDirty);
    EXPECT_EQ(SavedGold(), 160);
    SettleUploads(*system);
    EXPECT_TRUE(_provider->Sent.empty()) << "no upload that quitting would cut short";
}

TEST_F(SaveSystemTest, AStaleOrDisposedSystemWritesNothingAtQuit) {
    auto old = Make();
    // Both systems tick once because the first tick starts the watching. At quit one is then
    // stopped by its old token and the other by its disposal.
    Frame(*old);
    auto newer = Make();
    Frame(*newer);
    newer->Dispose();
    _record->Wallet->SetGold(GameBase::Gold(170));
    _flag->IsDirty = true;
    Engine::Application::Quit();
    EXPECT_TRUE(_flag->IsDirty);
    EXPECT_FALSE(fs::exists(DataPath()));
}

TEST_F(SaveSystemTest, AFailedWriteKeepsTheMarkAndGoesThroughLater) {
    auto system = Make();
    _flag->IsDirty = true;
    Frame(*system);
    // A good record with 100 gold has to be on disk first, so that each failure below has
    // something to leave intact.
    ASSERT_EQ(SavedGold(), 100);

    struct Case {
        const char* What;
        Framework::FileOperation Op;
        int Error;
    };
    const Case cases[] = {
        {"a full disk", Framework::FileOperation::Write, ENOSPC},
        {"a read-only folder", Framework::FileOperation::Move, EROFS},
        {"no permission", Framework::FileOperation::Write, EACCES},
    };
    int gold = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        int attempts = 0;
        // The handler is asked before each file operation: 0 lets it through, any other value is
        // the errno it fails with. Counting only the chosen kind gives the number of write
        // attempts, and the Move case lets the writing itself succeed and fails at the later step.
        Framework::FileUtils::SetFaultForTests([&](Framework::FileOperation op, const std::string&) {
            if (op != c.Op) return 0;
            ++attempts;
            return c.Error;
        });
        const auto stampBefore = _record->SaveTimestamp;
        // The gold runs 101, 102, 103 over the three cases, so while a case fails the disk must
        // still show gold - 1 from the case before.
        _record->Wallet->SetGold(GameBase::Gold(++gold));
        _flag->IsDirty = true;
        _log.Clear();
        Frame(*system);
        EXPECT_EQ(attempts, 1);
        EXPECT_TRUE(_flag->IsDirty) << "the mark stays until a write went through";
        EXPECT_TRUE(_log.Contains("[SaveSystem] 세이브 파일을 쓰지 못했습니다. 나중에 다시 시도합니다: "));
        EXPECT_EQ(_record->SaveTimestamp, stampBefore) << "not saved, not stamped";
        EXPECT_EQ(SavedGold(), gold - 1) << "the previous record is intact";

        // Retried on later frames, not on every frame: after 1 s, then 2 s.
        for (int i = 0; i < 30; ++i) Frame(*system);
        // Thirty frames are half a second, still inside the first delay of one second.
        EXPECT_EQ(attempts, 1);
        // Seventy frames in all are about 1.17 seconds, enough for the second attempt but far
        // short of the two seconds that follow it.
        for (int i = 0; i < 40; ++i) Frame(*system);
        EXPECT_EQ(attempts, 2);
        EXPECT_EQ(system->FailedWriteCount(), 2);

        Framework::FileUtils::SetFaultForTests(nullptr);  // the folder is writable again
        // 130 frames are about 2.17 seconds, which covers the doubled delay; the loop stops as
        // soon as the write has gone through.
        for (int i = 0; i < 130 && _flag->IsDirty; ++i) Frame(*system);
        EXPECT_FALSE(_flag->IsDirty);
        EXPECT_EQ(SavedGold(), gold);
        // Success also resets the count, and with it the delay: the next case relies on starting
        // again at one second.
        EXPECT_EQ(system->FailedWriteCount(), 0);
    }
}

TEST_F(SaveSystemTest, ARealFullDiskFailsTheWriteUntilThereIsRoom) {
    auto system = Make();
    _flag->IsDirty = true;
    Frame(*system);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write return an error, as a full disk does.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // without special rights.
    small.rlim_cur = 256;
    ::setrlimit(RLIMIT_FSIZE, &small);
    _record->Wallet->SetGold(GameBase::Gold(555));
    _flag->IsDirty = true;
    Frame(*system);
    // The flag is read under the limit but asserted after it is lifted, since a failing assertion
    // produces output that may itself go to a file.
    const bool dirtyWhileFull = _flag->IsDirty;
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(dirtyWhileFull);
    EXPECT_EQ(SavedGold(), 100);
    // Seventy frames pass the one-second delay after a first failure.
    for (int i = 0; i < 70 && _flag->IsDirty; ++i) Frame(*system);
    EXPECT_FALSE(_flag->IsDirty);
    EXPECT_EQ(SavedGold(), 555);
}

TEST_F(SaveSystemTest, EachWriteIsUploadedAndCloudAvailabilityTriggersACheckFirst) {
    auto system = Make();
    _flag->IsDirty = true;
    Frame(*system);
    EXPECT_TRUE(_provider->Sent.empty());

    // Cloud saving becomes available with no cloud record: one check, no conflict, and
    // only then the pending change is written and uploaded.
    _provider->IsEnabled = true;
    _flag->IsDirty = true;
    Frame(*system);
    EXPECT_TRUE(_flag->IsDirty) << "the check precedes the save";
    EXPECT_FALSE(_flag->IsConflicted);
    EXPECT_TRUE(_chooser.Asked.empty());
    Frame(*system);
    EXPECT_FALSE(_flag->IsDirty);
    SettleUploads(*system);
    ASSERT_EQ(_provider->Sent.size(), 1u);
    // The upload has to hold exactly the bytes that are on disk, behind the save id, not a second
    // encoding of a record that may have changed since.
    EXPECT_EQ(_provider->Sent[0], CloudSaveManager::EncodeContents(_record->SaveId, ReadFile(DataPath())));

    // Off and on again: another check.
    _provider->IsEnabled = false;
    // The system notices availability by comparing frames, so it needs one frame with the cloud
    // off; switching off and on between two frames would pass unseen.
    Frame(*system);
    _provider->IsEnabled = true;
    // The id in front and the one inside the record both differ from the device's, and the record
    // has one more gold earned, so this check ends in a question.
    _provider->Text = CloudTextOf(_record->SaveId + 5, *OtherDeviceRecord(1));
    Frame(*system);
    EXPECT_EQ(_chooser.Asked.size(), 1u);
    EXPECT_TRUE(system->IsResolvingConflict());
}

TEST_F(SaveSystemTest, KeepingTheDeviceRecordArchivesTheCloudRecordFirst) {
    _flag->IsDirty = true;
    auto system = Make();
    Frame(*system);  // saved once: the record has been saved
    _provider->IsEnabled = true;
    _provider->Text = CloudTextOf(_record->SaveId + 1, *OtherDeviceRecord(777));
    Frame(*system);
    ASSERT_EQ(_chooser.Asked.size(), 1u);
    // The device side of the question is the live record itself, not a copy, so play during the
    // choice changes what is kept.
    EXPECT_EQ(_chooser.Asked[0].first, _record);
    EXPECT_EQ(GoldOf(*_chooser.Asked[0].second), 777);
    EXPECT_EQ(_chooser.Asked[0].second->SaveId, _record->SaveId) << "the survivor keeps the device's identity";

    _record->Wallet->SetGold(GameBase::Gold(101));
    _flag->IsDirty = true;
    for (int i = 0; i < 3; ++i) Frame(*system);
    EXPECT_TRUE(_flag->IsDirty) << "nothing is written while the choice is open";

    _chooser.Answer(true);
    // No frame runs between the answer and these checks: the choice has to be carried out
    // completely inside Answer.
    EXPECT_FALSE(_flag->IsConflicted);
    EXPECT_FALSE(system->IsResolvingConflict());
    ASSERT_EQ(ArchiveNames().size(), 1u);
    std::shared_ptr<UserData> archived;
    // The archive folder's path ends in a separator, so the file name can be appended as it is.
    ASSERT_TRUE(UserDataIO::TryLoadAsIs(ArchiveDir() + ArchiveNames()[0], archived));
    EXPECT_EQ(GoldOf(*archived), 777);
    Frame(*system);
    SettleUploads(*system);
    // The change made while the question was open is not lost; its mark was kept, and the first
    // frame after the answer writes it.
    EXPECT_EQ(SavedGold(), 101);
    ASSERT_EQ(_provider->Sent.size(), 1u) << "the device record now goes over the cloud copy";
}

TEST_F(SaveSystemTest, TakingTheCloudRecordArchivesTheDeviceRecordAndHandsItOver) {
    _flag->IsDirty = true;
    auto system = Make();
    Frame(*system);
    _provider->IsEnabled = true;
    _provider->Text = CloudTextOf(_record->SaveId + 1, *OtherDeviceRecord(777));
    Frame(*system);
    _flag->IsDirty = true;
    _chooser.Answer(false);
    EXPECT_TRUE(_flag->IsDirty) << "the taken record is still to be written";
    EXPECT_FALSE(_flag->IsConflicted);
    // The system does not swap its own record. It passes the taken one to the callback and goes
    // dormant, since the rest of the game still holds the device record and saving that would undo
    // the choice.
    ASSERT_EQ(_taken.size(), 1u);
    EXPECT_EQ(GoldOf(*_taken[0]), 777);
    ASSERT_EQ(ArchiveNames().size(), 1u);
    std::shared_ptr<UserData> archived;
    ASSERT_TRUE(UserDataIO::TryLoadAsIs(ArchiveDir() + ArchiveNames()[0], archived));
    EXPECT_EQ(GoldOf(*archived), 100);
    Frame(*system);
    EXPECT_EQ(SavedGold(), 100) << "the dormant system writes nothing";
    EXPECT_TRUE(system->IsResolvingConflict()) << "dormant until the reload disposes it";

    // The reloaded tower's save system writes the taken record on its first frame, so
    // that a restart (or a kill) does not bring the device record back.
    auto next = std::make_shared<SaveSystem>(_taken[0], DataPath(), _flag, _cloud, _chooser.Delegate(), nullptr);
    _systems.push_back(next);
    // The new system exists before the old one is disposed, so this also shows that disposing an
    // old system leaves the shared flag usable for its successor.
    system->Dispose();
    Frame(*next);
    EXPECT_FALSE(_flag->IsDirty);
    EXPECT_EQ(SavedGold(), 777);
    SettleUploads(*next);
}

TEST_F(SaveSystemTest, AChoiceThatEndsWithoutAnAnswerLeavesNoFlagSet) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the popup failed" : "the popup was closed");
        // Both passes share the fixture's folders and each expects exactly one archive, so the
        // copy from the first pass has to go.
        fs::remove_all(ArchiveDir());
        _flag->IsDirty = true;
        auto system = Make();
        Frame(*system);
        _provider->IsEnabled = true;
        _provider->Text = CloudTextOf(_record->SaveId + 1, *OtherDeviceRecord(777));
        Frame(*system);
        ASSERT_TRUE(system->IsResolvingConflict());
        Engine::LogCapture quiet;
        if (fail) {
            _chooser.Fail();
        } else {
            _chooser.Cancel();
        }
        // Cancelling and failing have to end alike: the question closed, the device record kept
        // and the mark free for the next write.
        EXPECT_FALSE(system->IsResolvingConflict());
        EXPECT_FALSE(_flag->IsConflicted);
        EXPECT_EQ(ArchiveNames().size(), 1u) << "the cloud record is kept";
        _flag->IsDirty = true;
        Frame(*system);
        EXPECT_FALSE(_flag->IsDirty) << "saving goes on";
        SettleUploads(*system);
        // The next pass saves its record before any check, which works only if the cloud is off
        // again when its system first ticks.
        _provider->IsEnabled = false;
        _provider->Sent.clear();
        _provider->Text.reset();
    }
}

TEST_F(SaveSystemTest, ALateChoiceAfterAReloadIsDropped) {
    _flag->IsDirty = true;
    auto system = Make();
    Frame(*system);
    _provider->IsEnabled = true;
    _provider->Text = CloudTextOf(_record->SaveId + 1, *OtherDeviceRecord(777));
    Frame(*system);
    // Making a second system raises the token while the first is still waiting for its answer.
    // That system is not disposed, so the outdated token alone must keep the late answer from
    // handing over a record.
    Make();  // the tower scene was reloaded
    _chooser.Answer(false);
    EXPECT_TRUE(_taken.empty());
    EXPECT_TRUE(_log.Contains("[SaveSystem] 유저가 데이터를 선택했으나 이미 토큰이 만료된 상태라서 무시합니다."));
}

TEST_F(SaveSystemTest, SilentOutcomesOfTheCheck) {
    // A record never saved meets a cloud record: during play the player chooses.
    {
        // A zero timestamp marks a record that was never saved. Resolve alone would take the cloud
        // record silently, but a check during play has to ask before it replaces a record in use.
        _record->SaveTimestamp = Core::StandardTime(0u);
        auto system = Make();
        _provider->IsEnabled = true;
        _provider->Text = CloudTextOf(_record->SaveId + 1, *RecordWithGold(5));
        Frame(*system);
        EXPECT_EQ(_chooser.Asked.size(), 1u);
        _chooser.Answer(true);
    }
    // The device ahead on every measure: no question, but the cloud record of the other
    // device is kept before the upload replaces it.
    {
        fs::remove_all(ArchiveDir());
        _flag->IsDirty = true;
        auto system = Make();
        // Off for one frame, so the record is saved and stamped first, and the switch back on
        // counts as newly available.
        _provider->IsEnabled = false;
        Frame(*system);
        auto behind = RecordWithGold(5);
        // With 3 gold earned the cloud is behind on this measure and ahead on none, so the device
        // record wins without a question.
        behind->Statistics->GoldEarn = GameBase::Gold(3);
        _provider->IsEnabled = true;
        _provider->Text = CloudTextOf(_record->SaveId + 1, *behind);
        Frame(*system);
        // The list runs on from the first block: still one means that this check asked nothing.
        EXPECT_EQ(_chooser.Asked.size(), 1u);
        EXPECT_FALSE(_flag->IsConflicted);
        EXPECT_EQ(ArchiveNames().size(), 1u);
    }
    // An unreadable cloud copy: archived as faulted, the device record goes on.
    {
        fs::remove_all(ArchiveDir());
        auto system = Make();
        _provider->IsEnabled = false;
        Frame(*system);
        _provider->IsEnabled = true;
        _provider->Text = "12345:AQIDBAUG";
        Frame(*system);
        EXPECT_EQ(_chooser.Asked.size(), 1u);
        EXPECT_FALSE(_flag->IsConflicted);
        ASSERT_EQ(ArchiveNames().size(), 1u);
        EXPECT_TRUE(UserDataArchive::IsFaulted(ArchiveNames()[0]));
        // What cannot be read is archived byte for byte as it came, not decoded or repaired.
        EXPECT_EQ(ReadFile(ArchiveDir() + ArchiveNames()[0]), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    }
}

TEST_F(SaveSystemTest, TheRuleAndItsMeasure) {
    auto manager = _cloud;
    // These two results are reused for every call below, so Resolve has to clear them itself; a
    // value left from an earlier conflict would fail the later checks that expect none.
    std::shared_ptr<UserData> conflicted;
    std::optional<std::vector<std::uint8_t>> faulted;
    auto local = RecordWithGold(10);
    // Any nonzero time counts as saved before, which keeps this record out of the never-saved
    // rule.
    local->SaveTimestamp = Core::StandardTime(1000u);

    _provider->IsEnabled = false;
    _provider->Text = CloudTextOf(1, *RecordWithGold(20));
    EXPECT_EQ(ConflictResolver::Resolve(local, *manager, conflicted, faulted), local) << "cloud off";
    _provider->IsEnabled = true;
    _provider->Text.reset();
    EXPECT_EQ(ConflictResolver::Resolve(local, *manager, conflicted, faulted), local) << "no cloud record";

    // Same line of play, the cloud far ahead: the device record.
    auto ahead = RecordWithGold(20);
    ahead->Statistics->GoldEarn = GameBase::Gold(1'000'000'000);
    _provider->Text = CloudTextOf(local->SaveId, *ahead);
    // An equal save id settles it before anything is measured: the device record wins even against
    // a billion gold earned.
    EXPECT_EQ(ConflictResolver::Resolve(local, *manager, conflicted, faulted), local);
    EXPECT_FALSE(conflicted);

    // (A loaded record's play levels are moved past completed levels by the repair
    // pass, so the device record is the one moved back in levels.)
    using GameBase::Nonogram::NonogramLevelIndex;
    struct Case {
        const char* What;
        void (*Change)(UserData& local, UserData& cloud);
        bool Conflict;
    };
    // A conflict needs the cloud ahead on at least one of the six measures. Being equal is not
    // being ahead, and one measure in the cloud's favour is enough even when the device leads on
    // another.
    const Case cases[] = {
        {"equal on all six", [](UserData&, UserData&) {}, false},
        {"cloud ahead in gold earned",
         [](UserData&, UserData& c) { c.Statistics->GoldEarn = GameBase::Gold(c.Statistics->GoldEarn.Raw() + 1); }, true},
        {"cloud behind in gold earned",
         [](UserData&, UserData& c) { c.Statistics->GoldEarn = GameBase::Gold(c.Statistics->GoldEarn.Raw() - 1); }, false},
        {"device behind in the Normal level", [](UserData& l, UserData&) { l.NonogramProgress->NormalLevel = NonogramLevelIndex{100}; }, true},
        {"device ahead on five, behind in the Hard level",
         [](UserData& l, UserData& c) {
             l.NonogramProgress->HardLevel = NonogramLevelIndex{100};
             c.Statistics->GoldEarn = GameBase::Gold(c.Statistics->GoldEarn.Raw() - 1);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto caseLocal = RecordWithGold(10);
        caseLocal->SaveTimestamp = Core::StandardTime(1000u);
        // The wallets hold 10 and 30 gold in every case, also in the one called equal on all six,
        // so gold in hand is not one of the measures.
        auto cloud = RecordWithGold(30);
        c.Change(*caseLocal, *cloud);
        _provider->Text = CloudTextOf(caseLocal->SaveId + 1, *cloud);
        // Made anew for each case. The other device's record comes back either as conflicted or as
        // superseded, never as both, so the caller can archive it before an upload replaces it.
        std::shared_ptr<UserData> superseded;
        EXPECT_EQ(ConflictResolver::Resolve(caseLocal, *manager, conflicted, faulted, &superseded), caseLocal);
        EXPECT_EQ(conflicted != nullptr, c.Conflict);
        EXPECT_EQ(superseded != nullptr, !c.Conflict);
        EXPECT_FALSE(faulted);
        if (conflicted) {
            // The conflicting record already carries the device's id, so whichever side is chosen,
            // the surviving record continues the device's line.
            EXPECT_EQ(conflicted->SaveId, caseLocal->SaveId);
        }
    }
    // Fewer cats than the cloud: a conflict even when ahead elsewhere.
    auto newbie = UserData::CreateNewbie(Core::StandardTime(5u));
    // Stamped as saved; with a zero time the cloud record would be taken outright and nothing
    // would be compared.
    newbie->SaveTimestamp = Core::StandardTime(6u);
    newbie->Statistics->GoldEarn = GameBase::Gold(2'000'000'000);
    _provider->Text = CloudTextOf(newbie->SaveId + 1, *RecordWithGold(1));
    ConflictResolver::Resolve(newbie, *manager, conflicted, faulted);
    EXPECT_TRUE(conflicted);

    // Never saved: the cloud record, with the device's id.
    auto fresh = RecordWithGold(1);
    fresh->SaveTimestamp = Core::StandardTime(0u);
    _provider->Text = CloudTextOf(fresh->SaveId + 1, *RecordWithGold(44));
    auto taken = ConflictResolver::Resolve(fresh, *manager, conflicted, faulted);
    EXPECT_EQ(GoldOf(*taken), 44);
    // The device keeps its own id although the content comes from the cloud, so the next check
    // sees the same line of play.
    EXPECT_EQ(taken->SaveId, fresh->SaveId);

    // Hostile cloud copies: the device record and the bytes as faulted.
    auto truncated = RecordWithGold(1)->Flat();
    truncated.resize(truncated.size() / 3);
    // Three ways to be unreadable: a record cut to a third of its length, text without an id in
    // front, and a proper id followed by only three bytes. None may replace the device record or
    // be offered as a choice.
    for (const std::string& text : {CloudSaveManager::EncodeContents(local->SaveId + 1, truncated), std::string("junk"),
                                    CloudSaveManager::EncodeContents(local->SaveId + 1, std::vector<std::uint8_t>{1, 2, 11})}) {
        _provider->Text = text;
        EXPECT_EQ(ConflictResolver::Resolve(local, *manager, conflicted, faulted), local);
        EXPECT_FALSE(conflicted);
        EXPECT_TRUE(faulted);
    }
}
