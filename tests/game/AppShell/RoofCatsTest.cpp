// The title's roof cats: who is seated on which anchor, the anchors' pop-up, the poses
// each cat cycles through, their leaving once the tower has loaded, and cats without a
// clip or a seat. The cats' clips are small stand-ins with the three roof sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "App/GameScenes.h"
#include "App/TitlePresenter.h"
#include "App/TitleUtils.h"
#include "FrameworkScene/SwfRandomSequenceLooper.h"
#include "GameBase/SceneNames.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/UserDataIO.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/SceneManager.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

using App::TitleUtils;
using GameBase::CatType;
using GameBase::CatTypeUtils;

// A clip of one disc with the three roof sequences, 6 frames (0.25 s) each.
std::shared_ptr<Engine::VectorAnimationAsset> RoofClip() {
    // The sequence names are taken from TitleUtils itself, so the clip offers the poses that the
    // seating code asks for.
    auto clip = std::make_shared<Engine::VectorAnimationAsset>("RoofClip");
    clip->AddCircle("body", {0, 0.5f}, 0.5f, 12, Engine::Color::white());
    for (const char* name : TitleUtils::_sequenceNames) clip->sequences.push_back({name, 6, {}});
    return clip;
}

// The cat templates as the tower registers them, each holding the stand-in clip.
void RegisterCatTemplates() {
    // One clip serves every cat; the builders hold it by shared pointer, so it outlives this
    // function. Calling this again also brings back a cat that a test has unregistered.
    auto clip = RoofClip();
    for (CatType cat : CatTypeUtils::All)
        Engine::Addressables::RegisterBuilder<Engine::Prefab>(CatTypeUtils::GetCatAddress(cat), [clip, cat] {
            return std::make_shared<Engine::Prefab>(CatTypeUtils::GetCatAddress(cat), [clip](Engine::GameObject& root) {
                root.AddComponent<Engine::VectorClip>()->SetAsset(clip);
            });
        });
}

// Takes the first n cats in unlock order, so RepoOf(1) holds entry 0 alone. The index is not
// checked; n must stay within the table.
GameModels::CatRepo RepoOf(int n) {
    std::vector<GameModels::CatModel> list;
    for (int i = 0; i < n; ++i)
        list.push_back(GameModels::CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[static_cast<std::size_t>(i)],
                                                                Core::StandardTime(100u)));
    return GameModels::CatRepo(std::move(list));
}

void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::FrameLoop::Main().Step(1.0 / 60.0);
}
// Rounds to the nearest frame: 0.15 s is 9 frames, and 0.125 s, which is 7.5 frames, becomes 8.
void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

// Calls the seating and leaving code directly on a row of bare anchors, with no title and no save.
// The rounds of a test share these anchors, so each one hides its cats and steps 0.6 s, longer
// than the slowest leaving, before the next one seats its own.
class RoofCatsTest : public ::testing::Test {
public:
    void SetUp() override {
        Engine::FrameLoop::Main().ResetClocks();
        // The templates have to be in place before a test seats cats, since a cat whose template
        // does not load is left out.
        RegisterCatTemplates();
        _template = TitleUtils::MakeRoofCatTemplate();
        // The anchors are created in seat order, and a seat's number is its child index; AnchorOf
        // and AnchorScale both rely on that.
        _anchors = Engine::GameObject::Create("@CatAnchors")->transform();
        for (int i = 0; i < TitleUtils::RoofAnchorCount; ++i) {
            auto* a = Engine::GameObject::Create("Anchor" + std::to_string(i), _anchors);
            // Seats 0, 1 and 2 stand at x = -2, 0 and 2.
            a->transform()->SetLocalPosition({-2.0f + 2.0f * i, 0, 0});
            a->transform()->SetLocalScale({i == 2 ? -1.0f : 1.0f, 1, 1});  // a seat facing the other way
        }
    }
    // Only the direct parent is compared, so -1 means the cat hangs somewhere other than on one of
    // the present anchors. The cat must still be alive.
    int AnchorOf(const TitleUtils::RoofCat& cat) const {
        for (int i = 0; i < _anchors->childCount(); ++i)
            if (cat.first->transform()->parent() == _anchors->GetChild(i)) return i;
        return -1;
    }
    // The pop-up scales the anchor and leaves the cat's own scale alone, while the leaving
    // animation moves and scales the cat; tests must read the right one.
    Engine::Vector3 AnchorScale(int i) const { return _anchors->GetChild(i)->localScale(); }
    static const Engine::VectorClip& ClipOf(const TitleUtils::RoofCat& cat) {
        return *cat.first->GetComponent<Engine::VectorClip>();
    }

    std::shared_ptr<Engine::Prefab> _template;
    // Not owned. The test that destroys the roof leaves this pointer dangling and must not use it
    // afterwards.
    Engine::Transform* _anchors = nullptr;
};

// A single seat takes its own path: the cat is visible from the start and only the pop waits,
// while cats seated together stay hidden until their pops begin.
TEST_F(RoofCatsTest, ASingleSeatIsTheFirstCatOnAnchorZeroShownAtOnceAndPoppingUpAfterAFifthOfASecond) {
    // One cat, and two cats (the sample then draws one of either), whatever the seed.
    for (int cats : {1, 2}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE("cats " + std::to_string(cats) + ", seed " + std::to_string(seed));
            // The seating draws from the engine's generator, so it has to be seeded before the
            // spawn for a seed to mean the same round each time.
            Engine::Random::InitState(seed);
            const GameModels::CatRepo repo = RepoOf(cats);
            TitleUtils::RoofCatList seated;
            TitleUtils::SpawnCatsOnRoof(repo, *_template, _anchors, seated);
            ASSERT_EQ(seated.size(), 1u);
            EXPECT_EQ(AnchorOf(seated[0]), 0);
            EXPECT_EQ(ClipOf(seated[0]).asset()->GetName(), "RoofClip");
            EXPECT_TRUE(seated[0].first->activeInHierarchy()) << "shown at once";
            // The seat starts wide and flat, 1.2 by 0.4, and the pop brings it back to 1 by 1.
            EXPECT_FLOAT_EQ(AnchorScale(0).x, 1.2f);
            EXPECT_FLOAT_EQ(AnchorScale(0).y, 0.4f);
            StepSeconds(0.15);
            EXPECT_FLOAT_EQ(AnchorScale(0).y, 0.4f) << "the pop waits 0.2 s";
            // Together with the 9 frames before, this is 0.7 s after seating, when the pop has
            // ended.
            StepSeconds(0.55);
            EXPECT_FLOAT_EQ(AnchorScale(0).x, 1.0f);
            EXPECT_FLOAT_EQ(AnchorScale(0).y, 1.0f);
            TitleUtils::HideCatsOnRoof(seated);
            StepSeconds(0.6);
        }
    }
}

TEST_F(RoofCatsTest, ManyCatsTakeDistinctSeatsHiddenUntilTheirOwnPopStartsAndASeedRepeatsTheSeating) {
    const GameModels::CatRepo repo = RepoOf(6);
    // Gathers the group sizes met over all seeds; the last check needs 1, 2 and 3 to occur, which
    // also proves that both branches below have run.
    std::set<std::size_t> counts;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine::Random::InitState(seed);
        const auto expected = TitleUtils::SampleCatsOnRoof(repo);
        // Seeding again rewinds the generator, so the spawn draws the same sample as the call
        // above. This holds only while spawning takes its sample before any other draw.
        Engine::Random::InitState(seed);
        TitleUtils::RoofCatList seated;
        TitleUtils::SpawnCatsOnRoof(repo, *_template, _anchors, seated);
        ASSERT_EQ(seated.size(), expected.size()) << "the seating is the seeded sample";
        counts.insert(seated.size());
        if (seated.size() == 1) {
            EXPECT_EQ(AnchorOf(seated[0]), 0) << "a single seat is always anchor 0";
        } else {
            std::set<int> anchors;
            for (std::size_t i = 0; i < seated.size(); ++i) {
                EXPECT_EQ(AnchorOf(seated[i]), expected[i].second);
                anchors.insert(AnchorOf(seated[i]));
                EXPECT_FALSE(seated[i].first->activeSelf()) << "hidden until its pop starts";
                const Engine::Vector3 squashed = AnchorScale(expected[i].second);
                EXPECT_FLOAT_EQ(squashed.y, 0.4f);
                // The mirrored seat has a negative x, -1.2 when squashed, so only the size is
                // compared here and the facing is checked once the pop is over.
                EXPECT_FLOAT_EQ(std::abs(squashed.x), 1.2f);
            }
            EXPECT_EQ(anchors.size(), seated.size()) << "distinct seats";
            StepSeconds(0.15);
            for (const auto& cat : seated) EXPECT_FALSE(cat.first->activeSelf()) << "no pop starts before 0.2 s";
            // 9 + 54 frames make 1.05 s, just past the longest delay, so each cat must be visible
            // even if its pop is still running.
            StepSeconds(0.9);  // every delay is over by 1.0 s
            for (std::size_t i = 0; i < seated.size(); ++i) {
                EXPECT_TRUE(seated[i].first->activeSelf());
                EXPECT_TRUE(seated[i].second->IsSubscribed()) << "the looper keeps the cat moving";
            }
            // At 1.55 s the latest pop, started by 1.0 s, has had half a second to settle.
            StepSeconds(0.5);
            for (std::size_t i = 0; i < seated.size(); ++i) {
                const Engine::Vector3 s = AnchorScale(expected[i].second);
                EXPECT_FLOAT_EQ(s.x, expected[i].second == 2 ? -1.0f : 1.0f) << "the pop keeps a seat's facing";
                EXPECT_FLOAT_EQ(s.y, 1.0f);
            }
        }
        TitleUtils::HideCatsOnRoof(seated);
        StepSeconds(0.6);
        // A round with a single seat steps only the 0.6 s of leaving, in which the pop may not
        // have finished, so the scales are put back by hand before the next seed.
        for (int i = 0; i < _anchors->childCount(); ++i) _anchors->GetChild(i)->SetLocalScale({i == 2 ? -1.0f : 1.0f, 1, 1});
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3})) << "over the seeds, one, two and three cats are seated";
}

// The fixed seed makes the counts repeatable, so the comparisons below do not fail now and then by
// chance.
TEST_F(RoofCatsTest, ARoofCatCyclesTheRoofPosesByWeight) {
    Engine::Random::InitState(11);
    const GameModels::CatRepo repo = RepoOf(1);
    TitleUtils::RoofCatList seated;
    TitleUtils::SpawnCatsOnRoof(repo, *_template, _anchors, seated);
    ASSERT_EQ(seated.size(), 1u);
    EXPECT_EQ(seated[0].second->Sequences(),
              std::vector<std::string>(std::begin(TitleUtils::_sequenceNames), std::end(TitleUtils::_sequenceNames)));
    // Each sequence lasts 0.25 s; sample the one playing in the middle of each.
    StepSeconds(0.125);
    std::map<std::string, int> played;
    for (int i = 0; i < 400; ++i) {
        ++played[ClipOf(seated[0]).sequence()];
        StepSeconds(0.25);
    }
    EXPECT_EQ(played.size(), 3u) << "all three poses come";
    // By weight alone 400 samples split into about 320, 64 and 16. Asking for three times, where
    // the weights give five, leaves room for the spread of the draws.
    EXPECT_GT(played["Sit_Idle"], played["Sit_Yawn"] * 3) << "idle weighs 100 against yawn's 20";
    EXPECT_GT(played["Sit_Yawn"], played["Sit_Bug"]) << "yawn weighs 20 against the bug's 5";
    TitleUtils::HideCatsOnRoof(seated);
    StepSeconds(0.6);
}

TEST_F(RoofCatsTest, LeavingCatsSinkAndSquashAfterTheirDelayThenAreDestroyedAndTheirLoopersReleased) {
    const GameModels::CatRepo repo = RepoOf(6);
    for (std::uint32_t seed : {3u, 8u, 21u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine::Random::InitState(seed);
        TitleUtils::RoofCatList seated;
        TitleUtils::SpawnCatsOnRoof(repo, *_template, _anchors, seated);
        // 96 frames are enough for the longest delay and its pop, so no cat is still appearing
        // when it is told to leave.
        StepSeconds(1.6);  // seated and shown
        std::vector<Engine::Ref<Engine::GameObject>> cats;
        // Weak pointers, so that the test's own list does not keep a looper alive and hide a leak.
        std::vector<std::weak_ptr<Framework::SwfRandomSequenceLooper>> loopers;
        for (const auto& cat : seated) {
            cats.push_back(cat.first);
            loopers.push_back(cat.second);
        }
        TitleUtils::HideCatsOnRoof(seated);
        EXPECT_TRUE(seated.empty()) << "the list is cleared at once";
        // Frame by frame: how far each sinks and squashes, and when it goes.
        std::vector<float> lowest(cats.size(), 0), flattest(cats.size(), 1);
        // -1 stands for a cat still present; only the first frame without it is stored.
        std::vector<int> goneAt(cats.size(), -1);
        for (int frame = 1; frame <= 36; ++frame) {
            Step();
            for (std::size_t i = 0; i < cats.size(); ++i) {
                if (Engine::GameObject* go = cats[i].get()) {
                    // The extremes are collected on the way because a destroyed cat can no longer
                    // be asked for its position or scale.
                    lowest[i] = std::min(lowest[i], go->transform()->localPosition().y);
                    flattest[i] = std::min(flattest[i], go->transform()->localScale().y);
                } else if (goneAt[i] < 0) {
                    goneAt[i] = frame;
                }
            }
        }
        for (std::size_t i = 0; i < cats.size(); ++i) {
            SCOPED_TRACE("cat " + std::to_string(i));
            // 0.05 s + 0.2 s is 15 frames.
            EXPECT_GE(goneAt[i], 15) << "the delay of at least 0.05 s and the 0.2 s squash";
            // 0.3 s + 0.2 s is 30 frames, with one more allowed for a tween that ends on the
            // following frame.
            EXPECT_LE(goneAt[i], 31) << "the delay of at most 0.3 s and the 0.2 s squash";
            // Half of the way is enough, here and for the squash below, since the last values
            // before the destruction need not be seen between two frames.
            EXPECT_LT(lowest[i], -0.3f) << "sinks towards -0.6";
            EXPECT_LT(flattest[i], 0.7f) << "squashes towards 0.4";
            EXPECT_TRUE(loopers[i].expired()) << "its looper released with it";
        }
    }
}

TEST_F(RoofCatsTest, CatsWithoutAClipOrASeatAreLeftOutAndCatsGoneWithTheirRoofLeaveQuietly) {
    // A cat whose template does not load has no clip: nobody is seated.
    Engine::Addressables::Unregister(CatTypeUtils::GetCatAddress(CatTypeUtils::AllInUnlockOrder[0]));
    TitleUtils::RoofCatList seated;
    TitleUtils::SpawnCatsOnRoof(RepoOf(1), *_template, _anchors, seated);
    EXPECT_TRUE(seated.empty());
    // The cat must be given up without leaving an empty object behind on its anchor.
    EXPECT_EQ(_anchors->GetChild(0)->childCount(), 0);
    RegisterCatTemplates();

    // A roof without anchors seats nobody; a roof with fewer than three seats only the
    // cats that have one.
    TitleUtils::SpawnCatsOnRoof(RepoOf(6), *_template, nullptr, seated);
    EXPECT_TRUE(seated.empty());
    // Destroyed at once, so the very next spawn sees two seats. The sample can still name seat 2,
    // and the cat drawn for it is then left out.
    Engine::DestroyImmediate(_anchors->GetChild(2)->gameObject());
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::InitState(seed);
        TitleUtils::SpawnCatsOnRoof(RepoOf(6), *_template, _anchors, seated);
        for (const auto& cat : seated) EXPECT_NE(AnchorOf(cat), -1);
        TitleUtils::HideCatsOnRoof(seated);
        StepSeconds(0.6);
    }

    // The roof goes (with its scene) before the cats leave: leaving does nothing.
    Engine::Random::InitState(4);
    // With one cat the seat is anchor 0, which still exists, so exactly one cat is there to lose
    // its roof.
    TitleUtils::SpawnCatsOnRoof(RepoOf(1), *_template, _anchors, seated);
    ASSERT_EQ(seated.size(), 1u);
    std::weak_ptr<Framework::SwfRandomSequenceLooper> looper = seated[0].second;
    // The cat hangs below the anchors and goes with them, while the list still holds its entry and
    // looper; hiding then has to cope with a cat that is already gone.
    Engine::DestroyImmediate(_anchors->gameObject());
    TitleUtils::HideCatsOnRoof(seated);
    EXPECT_TRUE(seated.empty());
    StepSeconds(0.6);
    EXPECT_TRUE(looper.expired());
}

// The title seats the cats on its roof on its second frame and they leave one frame
// after the tower has loaded.
TEST(RoofCatsTitleTest, TheTitleSeatsItsCatsOnTheRoofAndTheyLeaveOnceTheTowerHasLoaded) {
    // There is no fixture here, so the folders are set by hand, and before the save below, whose
    // default path has to lie in this test's own folder.
    const fs::path root = ZelTest::FreshTestFolder("test-roofcats");
    Engine::Paths::SetDataFolder(root / "data");
    Engine::Paths::SetCacheFolder(root / "cache");
    fs::create_directories(root / "data");
    auto record = GameModels::UserData::CreateNewbie(Core::StandardTime(1'700'000'000u));
    // Five more cats join those of the new record, so the title has at least five to choose from
    // and may seat one to three.
    for (std::size_t i = 1; i < 6; ++i)
        record->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(CatTypeUtils::AllInUnlockOrder[i], Core::StandardTime(1'700'000'000u)));
    GameServices::UserDataIO::SaveAsIs(GameServices::UserDataIO::GetDefaultDataPath(), *record);
    RegisterCatTemplates();
    Engine::Random::InitState(5);

    App::GameScenes::Register();
    App::GameScenes::LoadTitle();
    Step();
    App::TitlePresenter* title = App::TitlePresenter::Instance();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->CatsOnRoof().empty()) << "seated on the second frame";
    Step();
    ASSERT_FALSE(title->CatsOnRoof().empty());
    ASSERT_LE(title->CatsOnRoof().size(), 3u);
    // The anchors belong to the roof object, the first child under the title's roof anchor, and
    // are found by name.
    Engine::Transform* anchors = title->_roofAnchor->GetChild(0)->Find("@CatAnchors");
    ASSERT_NE(anchors, nullptr);
    // The title empties its own list when the cats leave, so separate references are kept to see
    // whether they were destroyed.
    std::vector<Engine::Ref<Engine::GameObject>> cats;
    for (const auto& cat : title->CatsOnRoof()) {
        EXPECT_EQ(cat.first->transform()->parent()->parent(), anchors) << "each on an anchor of the roof";
        cats.push_back(cat.first);
    }
    Step();
    ASSERT_TRUE(title->IsReady());
    StepSeconds(1.0);

    title->HandleOnClick();
    // Waiting stops on the very frame the tower scene appears, before the cats begin to leave. The
    // limit of 120 frames turns a load that never ends into a failed check instead of a hang.
    int frames = 0;
    while (!Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene) && frames++ < 120) Step();
    ASSERT_NE(Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene), nullptr);
    for (const auto& cat : cats) EXPECT_TRUE(cat.alive()) << "the cats stay while the tower loads";
    // 36 frames cover the one frame of waiting and the slowest leaving of about 31.
    StepSeconds(0.6);
    EXPECT_TRUE(title->CatsOnRoof().empty());
    for (const auto& cat : cats) EXPECT_FALSE(cat.alive()) << "gone once the tower has loaded";
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
