// The asset caches over a fake loader: builders registered at the addresses count the
// loads they serve.
#include <gtest/gtest.h>

#include <map>

#include "Core/Exceptions.h"
#include "GameAsset/Addresses.h"
#include "GameAsset/Catalogs.h"
#include "GameAsset/InteriorThumbnailRepo.h"
#include "GameAsset/PrefabCaches.h"
#include "GameAsset/SpriteLoaders.h"
#include "GameAsset/TowerSkinCache.h"
#include "GameData/Tables.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"

using namespace GameAsset;
using namespace GameBase;

namespace {

// Checks that the asset caches start one load per key, keep or release the result as asked, and
// refuse keys outside their range. Serve registers a builder for an address that counts its runs
// in loads and returns a default-made asset, so a test can tell a cached answer from a second
// load. Queue and Reserve leave loads pending, which PendingCount shows, and a Get then delivers
// the asset. The caches are reached through static calls, and the expected counts and indices hold
// when a test begins with them empty.
class FakeLoader : public ::testing::Test {
protected:

    template <class T>
    void Serve(const std::string& address) {
        // The builder runs when the asset is loaded, not here. It copies the address but writes
        // into this fixture's loads, so it must not run after the test has ended.
        Engine::Addressables::RegisterBuilder<T>(address, [this, address] {
            ++loads[address];
            return std::make_shared<T>();
        });
    }
    // Reading with square brackets adds a zero entry for an unknown address; a test that wants to
    // show an address was never touched uses count instead.
    std::map<std::string, int> loads;
};

TEST_F(FakeLoader, QueueingTwiceStartsOneLoadThatGetTakes) {
    Serve<Engine::Prefab>("Box_01_Rock");
    BoxPrefabCache::Queue(CatType::Rock);
    BoxPrefabCache::Queue(CatType::Rock);
    // The second Queue found the load already under way, so one is pending and not two.
    EXPECT_EQ(Engine::Addressables::PendingCount(), 1u);
    // Get takes over the pending load instead of starting its own, which the load count of 1
    // confirms.
    auto box = BoxPrefabCache::Get(CatType::Rock, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(loads["Box_01_Rock"], 1);
    BoxPrefabCache::Queue(CatType::Rock);  // cached: nothing to start
    EXPECT_EQ(Engine::Addressables::PendingCount(), 0u);
    EXPECT_EQ(BoxPrefabCache::Get(CatType::Rock, false), box);
    EXPECT_EQ(loads["Box_01_Rock"], 1);
}

TEST_F(FakeLoader, GetWithClearHandsTheTemplateOutOnce) {
    Serve<Engine::Prefab>("Box_00_Normal");
    auto first = BoxPrefabCache::Get(CatType::Normal, false);
    // Clearing still returns the cached template, but the cache lets go of it, so the next Get has
    // to load anew.
    EXPECT_EQ(BoxPrefabCache::Get(CatType::Normal, true), first);
    EXPECT_FALSE(BoxPrefabCache::Cache().IsCached(CatType::Normal));
    auto again = BoxPrefabCache::Get(CatType::Normal, true);
    // first is still held here, so the new template cannot have been given its address and the
    // comparison is reliable.
    EXPECT_NE(again, first);
    // One load for the first Get and one after the clear; the clearing Get in between was served
    // from the cache.
    EXPECT_EQ(loads["Box_00_Normal"], 2);
    EXPECT_FALSE(BoxPrefabCache::Cache().IsCached(CatType::Normal));  // a cleared Get keeps nothing
}

TEST_F(FakeLoader, QueueingASetQueuesEachCat) {
    for (const char* a : {"Cat_00_Normal", "Cat_02_Nerd", "Cat_14_Scientist"}) Serve<Engine::Prefab>(a);
    // The cats are set out of order, and the test asks for the number of loads and not for their
    // sequence.
    CatTypeBitField cats;
    cats.Set(CatType::Scientist);
    cats.Set(CatType::Normal);
    cats.Set(CatType::Nerd);
    CatPrefabCache::Queue(cats);
    EXPECT_EQ(Engine::Addressables::PendingCount(), 3u);
    EXPECT_TRUE(CatPrefabCache::Cache().IsLoading(CatType::Nerd));
    // Asking for one cat of the set is enough to get its template, without waiting for the others
    // by hand.
    EXPECT_NE(CatPrefabCache::Get(CatType::Scientist), nullptr);
    EXPECT_EQ(CatPrefabCache::Get(CatType::Scientist), CatPrefabCache::Get(CatType::Scientist));
    EXPECT_EQ(loads["Cat_14_Scientist"], 1);
}

TEST_F(FakeLoader, AFailedLoadGivesNothingAndIsTriedAgain) {
    Engine::LogCapture log;
    // No builder is registered at this address yet, so the load fails and the address appears in
    // the log.
    EXPECT_EQ(CatPrefabCache::Get(CatType::Dino), nullptr);
    EXPECT_TRUE(log.Contains("Cat_05_Dino"));
    // Once a builder exists the same call succeeds, so the earlier failure cannot have been stored
    // as the cached result.
    Serve<Engine::Prefab>("Cat_05_Dino");
    EXPECT_NE(CatPrefabCache::Get(CatType::Dino), nullptr);
}

TEST_F(FakeLoader, TheClipIsTheOneOfTheCatTemplatesVectorAnimation) {
    const auto clip = std::make_shared<Engine::VectorAnimationAsset>();
    int builds = 0;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("Cat_03_Unicorn", [&] {
        // The inner function makes the template's content and counts its runs in builds, apart
        // from the outer builder that makes the prefab. It places the clip on a child, so the
        // lookup has to search below the root.
        return std::make_shared<Engine::Prefab>("Cat_03_Unicorn", [&](Engine::GameObject& root) {
            ++builds;
            Engine::GameObject::Create("Body", root.transform())->AddComponent<Engine::VectorClip>()->SetAsset(clip);
        });
    });
    // No separate clip asset is loaded: the template's component is the one source.
    EXPECT_EQ(CatPrefabCache::GetClip(CatType::Unicorn), clip);
    // A second request must return the same clip without building the template's content again.
    EXPECT_EQ(CatPrefabCache::GetClip(CatType::Unicorn), clip);
    EXPECT_EQ(builds, 1);  // read once, then kept
    EXPECT_EQ(loads.count("CatAnimation_03_Unicorn"), 0u);

    // A template without a vector animation gives no clip, logged.
    Serve<Engine::Prefab>("Cat_04_Boss");
    // Serve gives an empty prefab here, which loads well but has no vector clip, so this is a
    // different failure from a missing address.
    Engine::LogCapture log;
    EXPECT_EQ(CatPrefabCache::GetClip(CatType::Boss), nullptr);
    EXPECT_TRUE(log.Contains("Cat_04_Boss"));
}

TEST_F(FakeLoader, AValueThatNamesNoCatIsRefusedNotFoldedIntoASlot) {
    Serve<Engine::Prefab>("Cat_00_Normal");
    // Normal is cached first so that slot 0 is filled, and a value wrongly mapped onto it would
    // return a template instead of throwing.
    ASSERT_NE(CatPrefabCache::Get(CatType::Normal), nullptr);
    // Scientist, 14, is followed directly by the first refused value, 15. All three values are
    // multiples of 15, so a remainder by 15 would turn them into 0, the slot of Normal.
    for (const int value : {15, 30, 255}) {
        const auto none = static_cast<CatType>(value);
        EXPECT_THROW(CatPrefabCache::Get(none), Core::ArgumentOutOfRangeException) << value;
        EXPECT_THROW(CatPrefabCache::Queue(none), Core::ArgumentOutOfRangeException) << value;
        EXPECT_THROW(BoxPrefabCache::Get(none, false), Core::ArgumentOutOfRangeException) << value;
        EXPECT_THROW(CatPrefabCache::GetClip(none), Core::ArgumentOutOfRangeException) << value;
        EXPECT_THROW(CatPrefabCache::Cache().IsCached(none), Core::ArgumentOutOfRangeException) << value;
    }
    // The refused calls must not have triggered another load of the slot they could have landed
    // on.
    EXPECT_EQ(loads["Cat_00_Normal"], 1);
}

TEST_F(FakeLoader, ReservingASkinTwiceKeepsOneEntry) {
    for (const char* skin : {"Day", "Night"})
        for (const char* part : {"RoofSet", "Lobby"}) {
            const std::string address = std::string("TowerSkin_") + skin + "_" + part;
            // The two parts have different asset types, so each builder must be registered with
            // the type that the cache will ask for.
            if (std::string(part) == "RoofSet") Serve<TowerSkinRoofSet>(address);
            else Serve<Engine::Prefab>(address);
        }
    // -1 means the skin has no entry. Asking for the index must not create one, or Night would not
    // come out at 1 below.
    EXPECT_EQ(TowerSkinCache::IndexOf(TowerSkinKey::Day), -1);
    EXPECT_EQ(TowerSkinCache::Reserve(TowerSkinKey::Day), 0);
    // Reserving again returns the existing index and starts nothing, so just the two loads of the
    // first call are pending.
    EXPECT_EQ(TowerSkinCache::Reserve(TowerSkinKey::Day), 0);
    EXPECT_EQ(Engine::Addressables::PendingCount(), 2u);  // roof set and lobby
    EXPECT_EQ(TowerSkinCache::Reserve(TowerSkinKey::Night), 1);
    EXPECT_EQ(TowerSkinCache::Reserve(TowerSkinKey::Night), 1);
    EXPECT_EQ(TowerSkinCache::Count(), 2);
    auto roof = TowerSkinCache::GetRoofSet(TowerSkinKey::Night);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->TitleShadowColor.g, 0.0f);  // a new roof set's magenta
    // The second request has to come from the entry, as the load count for Night's roof set shows
    // below.
    EXPECT_EQ(TowerSkinCache::GetRoofSet(TowerSkinKey::Night), roof);
    EXPECT_NE(TowerSkinCache::GetLobbyPrefab(TowerSkinKey::Day), nullptr);
    EXPECT_EQ(loads["TowerSkin_Night_RoofSet"], 1);
    EXPECT_EQ(loads["TowerSkin_Day_Lobby"], 1);
}

TEST_F(FakeLoader, GetHandleOfASkinNeverReservedReservesIt) {
    // No builder is served in this test, so it looks at the request and the new entry at index 0,
    // not at a loaded asset.
    auto& handle = TowerSkinCache::GetHandle(TowerSkinKey::Winter);
    EXPECT_EQ(handle.Key, TowerSkinKey::Winter);
    EXPECT_TRUE(handle.RoofSetHandle.IsLoadRequested());
    EXPECT_EQ(TowerSkinCache::IndexOf(TowerSkinKey::Winter), 0);
}

TEST(TowerSkinAddresses, AreBuiltInOneReusedText) {
    // The results get shorter from call to call, 24, 21 and then 19 characters, so remains of a
    // longer earlier address would show up in the comparison.
    EXPECT_EQ(TowerSkinCache::GetAddress(TowerSkinKey::Autumn, TowerSkinElementType::RoofSet), "TowerSkin_Autumn_RoofSet");
    EXPECT_EQ(TowerSkinCache::GetAddress(TowerSkinKey::Night, TowerSkinElementType::Lobby), "TowerSkin_Night_Lobby");
    EXPECT_EQ(TowerSkinCache::GetAddress(TowerSkinKey::Day, TowerSkinElementType::Lobby), "TowerSkin_Day_Lobby");
    EXPECT_THROW(TowerSkinCache::GetAddress(static_cast<TowerSkinKey>(4), TowerSkinElementType::Lobby), Core::ArgumentOutOfRangeException);
}

TEST_F(FakeLoader, Catalogues) {
    // Serve would give an empty catalogue; this builder fills in both particles so that the lookup
    // by currency has something to return.
    Engine::Addressables::RegisterBuilder<EarnEffectCatalog>(EarnEffectCatalog::Address, [this] {
        ++loads["earn"];
        auto c = std::make_shared<EarnEffectCatalog>();
        c->GoldParticle = std::make_shared<Engine::Prefab>();
        c->PencilParticle = std::make_shared<Engine::Prefab>();
        return c;
    });
    EarnEffectCatalog::Prewarm();
    // Prewarming twice and then asking for the instance must still add up to a single load.
    EarnEffectCatalog::Prewarm();
    auto earn = EarnEffectCatalog::Instance();
    ASSERT_NE(earn, nullptr);
    EXPECT_EQ(EarnEffectCatalog::Instance(), earn);
    EXPECT_EQ(loads["earn"], 1);
    EXPECT_EQ((*earn)[CurrencyType::Pencil], earn->PencilParticle);
    // A try block is used in place of EXPECT_THROW because the exception's parameter name is
    // checked too.
    try {
        (*earn)[CurrencyType::GachaToken];
        FAIL();
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "currencyType");
    }
    // This catalogue is made directly, without the loader, since just its lookup by currency is
    // tested.
    CurrencyIconCatalog icons;
    icons._gachaTokenIcon = Engine::Sprite::Create(std::make_shared<Engine::Texture>(1, 1));
    EXPECT_EQ(icons[CurrencyType::GachaToken], icons._gachaTokenIcon);
    EXPECT_THROW(icons[static_cast<CurrencyType>(3)], Core::ArgumentOutOfRangeException);

    Serve<MaterialCatalog>(MaterialCatalog::Address);
    auto materials = MaterialCatalog::Instance();
    EXPECT_NE(materials, nullptr);
    EXPECT_EQ(MaterialCatalog::Instance(), materials);
    // The loader counts by address, so this also fixes the text of the catalogue's address.
    EXPECT_EQ(loads["MaterialCatalog"], 1);
    EXPECT_STREQ(Addresses::NonogramGalleryPopup, "NonogramGallery");
    EXPECT_STREQ(Addresses::TableContainer, "TableContainer");
}

// Points the asset folders at small fixture pictures while the tables come from the source tree,
// so picture files can be absent for interiors that the tables do know.
class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetAssetsFolder(std::string(ZEL_FIXTURES_DIR) + "/tables");
        // Redirected as well, so that pictures from a real build do not fill the gaps the tests
        // depend on.
        Engine::Paths::SetGeneratedAssetsFolder(std::string(ZEL_BINARY_DIR) + "/no-generated-assets");
        GameData::Tables::LoadForTests(std::string(ZEL_SOURCE_DIR) + "/assets/Addressables/Tables");
    }
    void TearDown() override {
        // The folders are process-wide settings, so they are put back for tests that run later.
        Engine::Paths::SetAssetsFolder(ZEL_ASSETS_DIR);
        Engine::Paths::SetGeneratedAssetsFolder(ZEL_GENERATED_ASSETS_DIR);
    }
};

TEST_F(Thumbnails, AMissingPictureIsNoneAndLeavesTheOthers) {
    // Rock's folder has GuitarAmp (index 0) and BandPoster (index 3), not DrumKit (index 1).
    auto amp = InteriorThumbnailRepo::Load(InteriorKey(CatType::Rock, static_cast<InteriorIndex>(0)));
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(amp->GetName(), "Rock_GuitarAmp");
    EXPECT_EQ(amp->texture()->width(), 4);
    // Index 1 is known to the tables but has no file, which gives null; the load of index 3 that
    // follows shows that the gap does not shift or spoil its neighbours.
    EXPECT_EQ(InteriorThumbnailRepo::Load(InteriorKey(CatType::Rock, static_cast<InteriorIndex>(1))), nullptr);
    auto poster = InteriorThumbnailRepo::Load(CatType::Rock, InteriorId("Rock_BandPoster"));
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->texture()->height(), 3);
    // An id that the tables do not contain is an error, unlike a known interior whose picture is
    // missing.
    EXPECT_THROW(InteriorThumbnailRepo::Load(CatType::Rock, InteriorId("Rock_Nothing")), Core::KeyNotFoundException);
    EXPECT_FALSE(InteriorThumbnailRepo::GetAtlas(CatType::Rock).IsInvalid());
    // A cat without a folder gets an atlas of empty slots.
    EXPECT_EQ(InteriorThumbnailRepo::Load(InteriorKey(CatType::Wizard, static_cast<InteriorIndex>(2))), nullptr);
    // A value that names no cat is refused, not folded into another cat's atlas.
    EXPECT_THROW(InteriorThumbnailRepo::GetAtlas(static_cast<CatType>(16)), Core::ArgumentOutOfRangeException);
    // Like 16 above, 255 must throw, so the upper end of the byte range is covered along with a
    // value close to the valid cats.
    EXPECT_THROW(InteriorThumbnailRepo::GetAtlas(static_cast<CatType>(255)), Core::ArgumentOutOfRangeException);
}

TEST_F(Thumbnails, AStrayPictureFailsTheCatsAtlas) {
    // A picture that matches no interior makes building the whole atlas throw, while a picture
    // that is absent just leaves its slot empty.
    EXPECT_THROW(InteriorThumbnailRepo::GetAtlas(CatType::Nerd), Core::KeyNotFoundException);
    // The failure stays with Nerd: Rock's atlas can still be built afterwards.
    EXPECT_TRUE(InteriorThumbnailRepo::GetAtlas(CatType::Rock).IsInvalid() == false);
}

TEST_F(Thumbnails, CatPicturesAreLoadedByPathOrAreNone) {
    auto rock = CatThumbnailLoader::Load(CatType::Rock);
    ASSERT_NE(rock, nullptr);
    // The width identifies the fixture's own picture, so a sprite from elsewhere would be noticed.
    EXPECT_EQ(rock->texture()->width(), 3);
    // For this and the remaining loaders no picture is found, and the answer is null rather than
    // an exception.
    EXPECT_EQ(CatThumbnailLoader::LoadAlbumHidden(CatType::Rock), nullptr);
    EXPECT_EQ(CatThumbnailLoader::LoadAlbumGlow(CatType::Rock), nullptr);
    EXPECT_EQ(CatDiarySpriteLoader::Load(CatType::Rock), nullptr);
    EXPECT_EQ(GiftSpriteLoader::Load("GoldenFish"), nullptr);
}

}  // namespace
