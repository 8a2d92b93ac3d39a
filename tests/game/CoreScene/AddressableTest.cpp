/*
 * Exercises asset loading by address, both through loose async calls and through a handle that
 * keeps one load and its result. The fixture registers two builders that bump a shared counter, so
 * a test can tell from the count whether a load was reused or run again. An async load stays
 * pending until a frame passes, so tests check the pending state, call Frame() and then read the
 * outcome. A synchronous read on a handle needs no frame and also completes a load that is already
 * running.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CoreScene/AddressableAssetHandle.h"
#include "CoreScene/AddressableUtils.h"
#include "SceneFixture.h"
#include "engine/Assets/AssetError.h"
#include "engine/Core/Log.h"

using namespace Engine;
using Core::AddressableAssetHandle;
using Core::AddressableUtils;

namespace {

struct SoundDef {
    int Serial = 0;
};

class AddressableTest : public CoreSceneTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The builders capture this shared pointer by value, so the counter stays alive for as
        // long as they stay registered, even past the fixture.
        builds = std::make_shared<int>(0);
        auto counter = builds;
        Addressables::RegisterBuilder<Prefab>("Popup", [counter] {
            ++*counter;
            return std::make_shared<Prefab>("Popup", [](GameObject&) {});
        });
        Addressables::RegisterBuilder<SoundDef>("Sfx_Bbong", [counter] {
            ++*counter;
            // Serial takes the running build count, so two builds give assets with different
            // contents as well as different pointers.
            return std::make_shared<SoundDef>(SoundDef{*counter});
        });
    }
    std::shared_ptr<int> builds;
};

TEST_F(AddressableTest, EveryCallStartsItsOwnLoadCompletingOnALaterFrame) {
    auto a = AddressableUtils::LoadPrefabAsync("Popup");
    auto b = AddressableUtils::LoadPrefabAsync("Popup");
    // Two calls for one address count as two pending loads, because nothing merges them here.
    EXPECT_EQ(AddressableUtils::Loader<Prefab>::PendingCount(), 2u);
    EXPECT_FALSE(a.IsCompleted());
    Frame();
    ASSERT_TRUE(a.IsCompletedSuccessfully());
    ASSERT_TRUE(b.IsCompletedSuccessfully());
    EXPECT_NE(a.Result(), b.Result());
    EXPECT_EQ(a.Result()->name, "Popup");
    EXPECT_EQ(*builds, 2);
    EXPECT_EQ(AddressableUtils::Loader<Prefab>::PendingCount(), 0u);
}

TEST_F(AddressableTest, AFailedLoadFailsItsTaskOnly) {
    auto good = AddressableUtils::LoadAssetAsync<SoundDef>("Sfx_Bbong");
    auto missing = AddressableUtils::LoadAssetAsync<SoundDef>("NoSuchAsset");
    // "Popup" is registered, but as a Prefab, so asking for it as a SoundDef fails by type rather
    // than by address.
    auto wrongType = AddressableUtils::LoadAssetAsync<SoundDef>("Popup");
    Frame();
    EXPECT_TRUE(good.IsCompletedSuccessfully());
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_TRUE(wrongType.IsFaulted());
    EXPECT_THROW(missing.Result(), std::exception);
    EXPECT_THROW(wrongType.Result(), AssetError);
    // Failed loads must leave the pending list too, or the count would stay at 2.
    EXPECT_EQ(AddressableUtils::Loader<SoundDef>::PendingCount(), 0u);
}

TEST_F(AddressableTest, DefaultHandleIsInvalid) {
    AddressableAssetHandle<SoundDef> handle;
    EXPECT_TRUE(handle.IsInvalid());
    EXPECT_FALSE(handle.IsLoadRequested());
    EXPECT_FALSE(handle.IsLoaded());
    // An invalid handle answers a synchronous read with null, while the async read below reports
    // the same state as a faulted task.
    EXPECT_EQ(handle.Result(), nullptr);
    auto task = handle.GetResultAsync();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Core::InvalidOperationException);
}

TEST_F(AddressableTest, PrewarmStartsOneLoadThatResultReuses) {
    AddressableAssetHandle<SoundDef> handle("Sfx_Bbong");
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsLoadRequested());
    handle.Prewarm();
    // The repeated call must find the first load and join it; a second load would make the final
    // count 2.
    handle.Prewarm();
    EXPECT_TRUE(handle.IsLoadRequested());
    EXPECT_FALSE(handle.IsLoaded());
    EXPECT_EQ(handle.Address(), "");
    Frame();
    auto result = handle.Result();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(handle.IsLoaded());
    EXPECT_EQ(handle.Result(), result);
    EXPECT_EQ(*builds, 1);
}

TEST_F(AddressableTest, ResultLoadsSynchronouslyWithoutAFrame) {
    AddressableAssetHandle<Prefab> handle("Popup");
    // No Frame() comes before the checks, so the read itself has to drive the load to its end.
    auto result = handle.Result();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(handle.IsLoaded());
    EXPECT_EQ(*builds, 1);
}

TEST_F(AddressableTest, GetResultAsyncThenResultLoadsOnce) {
    AddressableAssetHandle<SoundDef> handle("Sfx_Bbong");
    auto task = handle.GetResultAsync();
    EXPECT_FALSE(task.IsCompleted());
    // A synchronous read while the awaited load is running completes both.
    auto sync = handle.Result();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), sync);
    EXPECT_EQ(*builds, 1);
    // Once held, the asset comes at once.
    auto again = handle.GetResultAsync();
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(again.Result(), sync);
    // Two more frames give a leftover queued load the chance to run; the count of 1 shows that
    // none was left.
    Frame(2);
    EXPECT_EQ(*builds, 1);
}

TEST_F(AddressableTest, AwaitedLoadLandsInCopiesOfTheHandle) {
    AddressableAssetHandle<SoundDef> handle("Sfx_Bbong");
    auto task = handle.GetResultAsync();
    // The copy is taken while the load is still pending, so it can only end up loaded if both
    // handles share the load's state.
    AddressableAssetHandle<SoundDef> copy = handle;
    Frame();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.Result(), task.Result());
}

TEST_F(AddressableTest, AFailedHandleIsLeftInvalidAndNotRetried) {
    LogCapture log;
    AddressableAssetHandle<SoundDef> handle("NoSuchAsset");
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_TRUE(handle.IsInvalid());
    EXPECT_FALSE(handle.IsLoadRequested());
    EXPECT_TRUE(log.Contains("NoSuchAsset"));
    // The first failure already turned the handle invalid, so this read gives null again instead
    // of loading.
    EXPECT_EQ(handle.Result(), nullptr);

    AddressableAssetHandle<SoundDef> awaited("NoSuchAsset");
    auto task = awaited.GetResultAsync();
    // The awaited path reports the failure through the task, but it must leave the handle just as
    // invalid as the synchronous path does.
    Frame();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), AssetError);
    EXPECT_TRUE(awaited.IsInvalid());
}

}  // namespace
