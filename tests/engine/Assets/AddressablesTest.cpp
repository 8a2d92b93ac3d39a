/*
 * Checks asynchronous loading by address: when a load completes, what its handle reports, how
 * failures arrive and who owns the result. An address is first registered with a builder or a
 * file; LoadAssetAsync then returns a handle whose load finishes either in the Tasks phase of a
 * later frame or inside WaitForCompletion. Tests drive the first path with Step and the second
 * without stepping. Copies of a handle share one operation, so completion and release show through
 * all of them. The last group awaits handles from coroutines and sends an unawaited failure to the
 * global handler.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssetsTestSupport.h"
#include "engine/Assets/AssetError.h"
#include "engine/Assets/TextAsset.h"
#include "engine/Assets/Texture2D.h"
#include "engine/Core/FrameLoop.h"

using namespace Engine;

namespace {

// Made by registered builders; Volume tells the tests which builder arguments were used.
struct SfxDef : Object {
    explicit SfxDef(std::string n, float volume = 1) : Object(std::move(n)), Volume(volume) {}
    float Volume;
};
// Made from file bytes by the decoder that one test registers for it.
struct Config : Object {
    explicit Config(int rows) : Rows(rows) {}
    int Rows;
};

class AddressablesTest : public AssetFolderTest {
protected:
    void SetUp() override {
        // Runs first because it points the asset folders at the fixtures, where the two relative
        // file paths below belong.
        AssetFolderTest::SetUp();
        // The volume of 0.5 differs from the constructor's default of 1, so a test reading it
        // knows this builder ran.
        Addressables::RegisterBuilder<SfxDef>("Sfx_Bbong", [] { return std::make_shared<SfxDef>("Sfx_Bbong", 0.5f); });
        Addressables::RegisterFile("CornerIcon", "Pictures/Corner.png");
        Addressables::RegisterFile("TableContainer", "Data/Table.json");
    }
    static void Step() { FrameLoop::Main().Step(1.0 / 60); }
    static std::int64_t Frame() { return FrameLoop::Main().Clock().FrameCount; }
};

TEST_F(AddressablesTest, ALoadCompletesInTheTasksPhaseOfALaterFrame) {
    struct Seen {
        std::int64_t Frame = -1;
        FramePhase Phase = FramePhase::Input;
    };
    // The completion callback holds its own reference, so the record lives as long as the callback
    // does. It starts with frame -1 and the Input phase, values that the expected result cannot
    // match by accident.
    auto seen = std::make_shared<Seen>();
    AsyncOperationHandle<SfxDef> handle;
    std::int64_t startFrame = 0;
    // Started during the Update phase of a frame.
    auto id = FrameLoop::Main().Add(FramePhase::Update, [&] {
        // The callback runs in each Update phase while it is registered; this keeps it to one
        // load.
        if (handle.IsValid()) return;
        startFrame = Frame();
        handle = Addressables::LoadAssetAsync<SfxDef>("Sfx_Bbong");
        handle.Completed([seen](const AsyncOperationHandle<SfxDef>& h) {
            seen->Frame = Frame();
            seen->Phase = FrameLoop::Main().CurrentPhase();
        });
    });
    Step();
    // Removed before the second step, and because the callback refers to locals of this test.
    FrameLoop::Main().Remove(id);
    EXPECT_FALSE(handle.IsDone()) << "not in the frame it was started in";
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(handle.Result(), nullptr);
    Step();
    ASSERT_TRUE(handle.IsDone());
    // Completion falls exactly one frame after the start, although the Update phase of the first
    // frame still had later phases to run.
    EXPECT_EQ(seen->Frame, startFrame + 1);
    EXPECT_EQ(seen->Phase, FramePhase::Tasks);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FLOAT_EQ(handle.Result()->Volume, 0.5f);

    // Started between frames: done by the next frame, not before it.
    auto between = Addressables::LoadAssetAsync<Texture2D>("CornerIcon");
    EXPECT_FALSE(between.IsDone());
    Step();
    ASSERT_NE(between.Result(), nullptr);
    EXPECT_EQ(between.Result()->GetPixel(0, 0), Color32(255, 255, 255, 255));
}

TEST_F(AddressablesTest, WaitForCompletionFinishesAtOnceAndCallsBackOnce) {
    // Counts callbacks over both ways of completing: the wait below and the frame step after it.
    int calls = 0;
    auto handle = Addressables::LoadAssetAsync<TextAsset>("TableContainer");
    handle.Completed([&](const AsyncOperationHandle<TextAsset>& h) {
        ++calls;
        EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded);
    });
    EXPECT_EQ(Addressables::PendingCount(), 1u);
    // No frame is stepped before the checks below, so both the load and its callback must run
    // inside this call.
    auto table = handle.WaitForCompletion();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(), "{\"rows\": 3}\n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Addressables::PendingCount(), 0u);
    Step();
    EXPECT_EQ(calls, 1) << "a completed load does not complete again";
    // Waiting again returns the same asset instead of loading another.
    EXPECT_EQ(handle.WaitForCompletion(), table);

    int late = 0;
    handle.Completed([&](const AsyncOperationHandle<TextAsset>&) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(AddressablesTest, WaitingInsideAnotherLoadDoesNotDeadlock) {
    // Waiting on the outer load runs this builder, which starts and waits for a second load while
    // the first is unfinished. The inner volume of 0.5 doubled gives 1.0, which proves that the
    // inner result was ready in time.
    Addressables::RegisterBuilder<SfxDef>("Outer", [] {
        auto inner = Addressables::LoadAssetAsync<SfxDef>("Sfx_Bbong");
        return std::make_shared<SfxDef>("Outer", inner.WaitForCompletion()->Volume * 2);
    });
    auto outer = Addressables::LoadAssetAsync<SfxDef>("Outer");
    EXPECT_FLOAT_EQ(outer.WaitForCompletion()->Volume, 1.0f);
}

TEST_F(AddressablesTest, FailuresAreSeenByTheCaller) {
    Addressables::RegisterFile("MissingFile", "Data/Nope.json");
    Addressables::RegisterFile("BrokenPicture", "Data/Broken.png");
    Addressables::RegisterBuilder<SfxDef>("Throws", []() -> std::shared_ptr<SfxDef> { throw std::runtime_error("builder broke"); });
    Addressables::RegisterBuilder<SfxDef>("Empty", [] { return std::shared_ptr<SfxDef>(); });
    // The requested type is a template argument, so it cannot be stored in the table; asPicture
    // picks between the two calls below.
    struct Case {
        const char* address;
        bool asPicture;
        std::string fragment;
    };
    // The cases fail at different stages: finding the address, reading the file, decoding,
    // building, and matching the type. The last two addresses load well as their own types and
    // fail only because a picture is asked for.
    std::vector<Case> cases = {
        {"NoSuchAddress", false, "no addressable asset at the address \"NoSuchAddress\""},
        {"MissingFile", false, "is missing: Data/Nope.json"},
        {"BrokenPicture", true, "cannot be decoded"},
        {"Throws", false, "builder broke"},
        {"Empty", false, "built empty"},
        {"Sfx_Bbong", true, "is a 'SfxDef', not a 'Engine::Texture2D'"},
        {"TableContainer", true, "is a 'Engine::TextAsset', not a 'Engine::Texture2D'"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.address);
        std::string error;
        AsyncOperationStatus status;
        std::exception_ptr ex;
        if (tc.asPicture) {
            auto h = Addressables::LoadAssetAsync<Texture2D>(tc.address);
            Step();  // the failure also arrives on a later frame
            EXPECT_EQ(h.Result(), nullptr);
            // The load has already failed in the step above, so this wait must return null at
            // once. In the other branch the wait itself brings the failure about.
            EXPECT_EQ(h.WaitForCompletion(), nullptr);
            status = h.Status();
            error = h.Error();
            ex = h.OperationException();
        } else {
            auto h = Addressables::LoadAssetAsync<SfxDef>(tc.address);
            EXPECT_EQ(h.WaitForCompletion(), nullptr);
            status = h.Status();
            error = h.Error();
            ex = h.OperationException();
        }
        EXPECT_EQ(status, AsyncOperationStatus::Failed);
        EXPECT_NE(error.find(tc.fragment), std::string::npos) << error;
        // Must stop the test when empty, because rethrowing a null exception_ptr is undefined
        // behaviour.
        ASSERT_TRUE(ex);
        EXPECT_THROW(std::rethrow_exception(ex), std::exception);
    }
}

TEST_F(AddressablesTest, EveryLoadMakesItsOwnAssetAndABaseTypeMayBeAskedFor) {
    auto a = Addressables::LoadAssetAsync<SfxDef>("Sfx_Bbong");
    auto b = Addressables::LoadAssetAsync<SfxDef>("Sfx_Bbong");
    // The builder was registered for the derived type; asking for its base still succeeds.
    auto asObject = Addressables::LoadAssetAsync<Object>("Sfx_Bbong");
    // Compared before the step, while neither has a result: the handles differ by operation, not
    // by asset.
    EXPECT_FALSE(a == b);
    Step();
    ASSERT_TRUE(a.Result() && b.Result());
    EXPECT_NE(a.Result(), b.Result());
    ASSERT_NE(asObject.Result(), nullptr);
    EXPECT_EQ(asObject.Result()->GetName(), "Sfx_Bbong");
}

TEST_F(AddressablesTest, DataFilesUseRegisteredDecoders) {
    Resources::RegisterDecoder<Config>({".json"}, [](const std::vector<std::uint8_t>& bytes, const std::string&) {
        std::string text(bytes.begin(), bytes.end());
        // Gives 3 only if the bytes contain the expected row entry, so the check below also proves
        // that the file's content reached the decoder.
        return std::make_shared<Config>(text.find("\"rows\": 3") != std::string::npos ? 3 : 0);
    });
    auto config = Addressables::LoadAssetAsync<Config>("TableContainer").WaitForCompletion();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Rows, 3);
    EXPECT_NE(Addressables::LoadAssetAsync<TextAsset>("TableContainer").WaitForCompletion(), nullptr)
        << "the decoder serves its own type only";
}

TEST_F(AddressablesTest, ReleaseFreesTheAssetAndStopsARunningLoad) {
    auto handle = Addressables::LoadAssetAsync<SfxDef>("Sfx_Bbong");
    // The returned shared_ptr is a temporary and only a weak reference is kept, so the test itself
    // does not keep the asset alive.
    std::weak_ptr<SfxDef> weak = handle.WaitForCompletion();
    // Taken before the release, to see whether releasing one handle also ends its copies.
    auto copy = handle;
    ASSERT_FALSE(weak.expired());
    Addressables::Release(handle);
    EXPECT_TRUE(weak.expired()) << "the handle owned the asset";
    EXPECT_FALSE(copy.IsValid()) << "copies share the operation";
    EXPECT_EQ(copy.Result(), nullptr);

    bool called = false;
    auto running = Addressables::LoadAssetAsync<SfxDef>("Sfx_Bbong");
    running.Completed([&](const AsyncOperationHandle<SfxDef>&) { called = true; });
    // Released while still pending: the operation leaves the queue, its callback is never called
    // in the step below, and waiting on it returns null instead of blocking.
    running.Release();
    EXPECT_EQ(Addressables::PendingCount(), 0u);
    Step();
    EXPECT_FALSE(called);
    EXPECT_EQ(running.WaitForCompletion(), nullptr);
    EXPECT_FALSE(AsyncOperationHandle<SfxDef>().IsValid());
}

}  // namespace

#include "engine/Core/Log.h"
#include "engine/Tasks/Tasks.h"

namespace {

using AddressablesTaskTest = AddressablesTest;

TEST_F(AddressablesTaskTest, AwaitingGivesTheAssetOnALaterFrameOrThrowsTheFailure) {
    std::vector<std::string> seen;
    // The address is taken by value, so it is copied into the coroutine's frame and stays valid
    // after the co_await suspends. The lambda itself must outlive both tasks, since its captures
    // are reached through it.
    auto play = [&](std::string address) -> Task<> {
        try {
            auto sfx = co_await Addressables::LoadAssetAsync<SfxDef>(address);
            seen.push_back(address + " loaded " + std::to_string(sfx->Volume));
        } catch (const AssetError& e) {
            seen.push_back(std::string("failed: ") + e.what());
        }
    };
    auto ok = play("Sfx_Bbong");
    auto bad = play("Sfx_Missing");
    EXPECT_TRUE(seen.empty()) << "nothing completes inside the call";
    Step();
    EXPECT_TRUE(ok.IsCompleted() && bad.IsCompleted());
    ASSERT_EQ(seen.size(), 2u);
    // std::to_string prints six decimals, hence 0.500000. Both coroutines resume in the one step,
    // in the order they were started.
    EXPECT_EQ(seen[0], "Sfx_Bbong loaded 0.500000");
    EXPECT_NE(seen[1].find("failed: no addressable asset at the address \"Sfx_Missing\""), std::string::npos);
}

TEST_F(AddressablesTaskTest, ASynchronousWaitResumesTheAwaitersAtOnce) {
    auto handle = Addressables::LoadAssetAsync<SfxDef>("Sfx_Bbong");
    bool resumed = false;
    auto waiter = [&]() -> Task<> {
        co_await handle;
        resumed = true;
    }();
    // No frame step follows, so the awaiting coroutine has to be resumed from within this call.
    handle.WaitForCompletion();
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(waiter.IsCompleted());
}

TEST_F(AddressablesTaskTest, AFailedLoadNobodyAwaitsReachesTheGlobalHandler) {
    std::vector<std::string> reported;
    // Collects descriptions in a local by reference, so the handler is reset further down before
    // that local goes away.
    Tasks::SetUnhandledExceptionHandler([&](std::exception_ptr e) { reported.push_back(Log::Describe(e)); });
    // Forget gives up the task without an awaiter; the failure then surfaces when the step
    // completes the load.
    Addressables::LoadAssetAsync<SfxDef>("Nope").ToTask().Forget();
    Step();
    Tasks::SetUnhandledExceptionHandler(nullptr);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("Nope"), std::string::npos);
}

}  // namespace
