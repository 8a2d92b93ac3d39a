// The generated sounds load through the game's own decoders: every address of the
// sound index, every effect the code names, the music of every scene and every cat.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FrameworkScene/Audio/SfxPlayerInstance.h"
#include "FrameworkScene/Audio/SoundAssets.h"
#include "GameBase/CatType.h"
#include "engine/Assets/Addressables.h"
#include "engine/Assets/Resources.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"

using namespace Framework;

namespace {

// Register has to run before the index is read. An unreadable index gives a null JSON value, which
// is not an object, so the ASSERT at the top of both tests stops them with a message.
nlohmann::json Index() {
    SoundAssets::Register();
    auto bytes = Engine::Resources::ReadBytes(SoundAssets::IndexPath);
    if (!bytes) return {};
    return nlohmann::json::parse(bytes->begin(), bytes->end());
}

// Blocks until the load ends. A failed load records a non-fatal failure with the address and the
// operation's error and still returns null, so callers check the pointer before they use it.
template <class T>
std::shared_ptr<T> LoadNow(const std::string& address) {
    auto op = Engine::Addressables::LoadAssetAsync<T>(address);
    auto result = op.WaitForCompletion();
    EXPECT_NE(result, nullptr) << address << ": " << op.Error();
    return result;
}

TEST(SoundContent, EveryIndexedAddressLoadsWithItsClip) {
    auto index = Index();
    ASSERT_TRUE(index.is_object()) << "the sound index was not generated";
    for (const auto& a : index["sfx"]) {
        auto def = LoadNow<SfxDef>(a.get<std::string>());
        // Fatal, because the next two checks dereference the clip.
        ASSERT_TRUE(def && def->Clip) << a;
        EXPECT_EQ(def->Clip->frequency(), 44100) << a;
        EXPECT_GT(def->Clip->length(), 0.01f) << a;
    }
    for (const auto& a : index["sfxgroup"]) {
        auto group = LoadNow<SfxDefGroup>(a.get<std::string>());
        ASSERT_TRUE(group) << a;
        // With fewer than two entries Random would have nothing to choose between.
        EXPECT_GE(group->_list.size(), 2u) << a;
        EXPECT_NE(group->Random(), nullptr);
    }
    for (const auto& a : index["bgm"]) {
        auto music = LoadNow<MusicAsset>(a.get<std::string>());
        ASSERT_TRUE(music) << a;
        // A bgm address may hold a single BgmDef or a BgmTrack with a list of them. The cast
        // decides which, and in a track the 60 second minimum applies to the items one by one.
        if (auto def = std::dynamic_pointer_cast<BgmDef>(music)) {
            EXPECT_GE(def->Clip->length(), 60.0f) << a;
        } else {
            auto track = std::dynamic_pointer_cast<BgmTrack>(music);
            ASSERT_TRUE(track) << a;
            for (auto& item : track->List) EXPECT_GE(item.BgmDef->Clip->length(), 60.0f) << a;
        }
    }
    auto mixer = LoadNow<Engine::AudioMixer>(SoundAssets::MixerAddress);
    ASSERT_TRUE(mixer);
    auto groups = mixer->FindMatchingGroups("Master/");
    // Fatal, because groups[0] and groups[1] are read next. The order is part of the check: Bgm
    // comes before Sfx.
    ASSERT_GE(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GetName(), "Bgm");
    EXPECT_EQ(groups[1]->GetName(), "Sfx");
}

TEST(SoundContent, TheNamedAddressesHaveSounds) {
    auto index = Index();
    ASSERT_TRUE(index.is_object());
    // Compares whole strings within one kind, so an address listed under sfxgroup does not count
    // as an sfx. A kind absent from the index reads as null, has no entries and gives false.
    auto has = [&](const char* kind, const std::string& a) {
        for (const auto& e : index[kind])
            if (e == a) return true;
        return false;
    };
    for (const char* a : {SfxKeys::Sfx_Applause, SfxKeys::Sfx_Bbong, SfxKeys::Sfx_BookClose, SfxKeys::Sfx_Bush, SfxKeys::Sfx_Cling,
                          SfxKeys::Sfx_CoinEarn, SfxKeys::Sfx_Mystery, SfxKeys::Sfx_Reveal, SfxKeys::Sfx_CartoonSpringBounce,
                          SfxKeys::Sfx_DrumHitBounce, SfxKeys::Sfx_PurchaseSuccess, SfxKeys::Sfx_OtherlandEntrance_StatueDrag,
                          SfxKeys::Sfx_OtherlandEntrance_SecretRevealed, SfxKeys::Sfx_NonogramSkin_Premium_Bush, "Sfx_Ring"}) {
        EXPECT_TRUE(has("sfx", a)) << a;
    }
    for (const char* a : {"Sfx_Typing", "Sfx_Meow"}) EXPECT_TRUE(has("sfxgroup", a)) << a;
    for (const char* a : {"Bgm_TowerScene", "Bgm_NonogramGameScene", "Bgm_NonogramGallery", "Bgm_BoxCompleted", "Bgm_Otherland"}) {
        EXPECT_TRUE(has("bgm", a)) << a;
    }
    // Cat music has no address constants: the address is "Bgm_" plus the cat's resource key, so a
    // cat added to CatTypeUtils::All fails here until the index has its music.
    for (auto cat : GameBase::CatTypeUtils::All) {
        const std::string a = "Bgm_" + GameBase::CatTypeUtils::ToResourceKeyString(cat);
        EXPECT_TRUE(has("bgm", a)) << a;
    }
}

}  // namespace
