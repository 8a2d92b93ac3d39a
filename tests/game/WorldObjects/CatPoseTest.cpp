// The cats' pose animation: weighted picks reproducible with a seeded generator, the
// pose's lift, SetPose continuing the running loop, the fades, and the cats' clips as
// the rig tool draws them (every sequence the pose table names; a clip naming a shape
// it does not have refused at load).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "WorldObjects/CatClips.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "WorldObjects/CatPoseConfig.h"
#include "FrameworkScene/SwfRandomSequenceLooper.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Log.h"
#include "engine/Core/Paths.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

using namespace WorldObjects;
using GameBase::CatPoseMask;
using GameBase::CatPoseType;

namespace {

// A clip with the given sequences, each two frames long (one twelfth of a second at 24
// frames a second).
std::shared_ptr<Engine::VectorAnimationAsset> TwoFrameClip(const std::vector<std::string>& names) {
    auto asset = std::make_shared<Engine::VectorAnimationAsset>("test");
    asset->AddCircle("dot", {0, 0}, 1, 8, Engine::Color::white());
    for (const auto& n : names) {
        // The sequences carry no keys, because the looper tests depend only on their names and
        // length.
        Engine::VectorSequence s;
        s.name = n;
        s.frames = 2;
        asset->sequences.push_back(s);
    }
    return asset;
}

// An entry's position must match its pose's value, so the outer weights follow the same order. Of
// their sum of 10 they give Sit 0.5, Lie 0.3 and Bread 0.2, and within Sit the weights 3 and 1
// give A a share of 0.75.
const char* kTable = R"({
  "PoseDefs": [
    {"Type": "Sit", "SequenceNames": ["A", "B"], "Weights": [3, 1]},
    {"Type": "Lie", "SequenceNames": ["L"], "Weights": [1]},
    {"Type": "Bread", "SequenceNames": ["R"], "Weights": [1]},
    {"Type": "Bindoong", "SequenceNames": ["D"], "Weights": [1]}],
  "Weights": [5, 3, 2, 0]})";

// The cat here plays a made-up clip with the pose table above, so every draw has a known chance.
// Played collects the sequences in the order they end, which lets the tests judge the looper's
// picks from outside.
class CatPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto table = std::make_shared<CatPoseConfig>();
        // Bindoong's pose weight 0 keeps it out of weighted picks; the reader refuses
        // such a table, so the weight is set after reading.
        std::string json = kTable;
        // The text "0]}" occurs only at the end of the outer weights, so this turns 5, 3, 2, 0
        // into 5, 3, 2, 1, which the reader accepts.
        json.replace(json.find("0]}"), 1, "1");
        *table = *CatPoseConfig::FromJson(json);
        table->Weights[3] = 0;
        // The table is published only after its last change and before the cat is created, so the
        // cat and Instance() both work with the finished weights.
        CatPoseConfig::OnLoaded(table);
        Cat = CatClips::CreateCat("Cat", nullptr, TwoFrameClip({"A", "B", "L", "R", "D"}));
        // The name is taken while the stop event is being raised, when Sequence() still gives the
        // sequence that ended and not the looper's next pick.
        Cat->_swfClipController->OnStopPlayingEvent.AddListener([this](Engine::VectorClipController* c) {
            (void)c;
            Played.push_back(Cat->Sequence());
        });
    }
    // A step of 1/24 s moves the clip by one frame, so two steps play one whole sequence.
    static void Frames(int n) { Engine::FrameLoop::Main().StepFrames(n, 1.0 / 24); }

    CatPoseAnimationController* Cat = nullptr;
    std::vector<std::string> Played;  // each sequence as it ends
};

TEST_F(CatPoseTest, WeightsThreeToOnePlayTheFirstAboutThreeTimesAsOftenAndASeedRepeatsTheDraws) {
    auto run = [&](std::uint32_t seed) {
        // The seed is set before PlayPose because starting the pose already draws the first
        // sequence.
        Engine::Random::InitState(seed);
        Played.clear();
        Cat->PlayPose(CatPoseType::Sit);
        // 8000 frames at two per sequence make about 4000 endings; the check for 3990 leaves room
        // for a few lost at the edges.
        Frames(2 * 4000);
        return Played;
    };
    const auto first = run(20261227);
    ASSERT_GE(first.size(), 3990u);
    std::map<std::string, int> counts;
    for (const auto& s : first) ++counts[s];
    EXPECT_EQ(counts.size(), 2u) << "only the pose's sequences play";
    const double share = double(counts["A"]) / double(first.size());
    // With about 4000 draws the share's standard deviation is near 0.007, so 0.03 allows more than
    // four of them.
    EXPECT_NEAR(share, 0.75, 0.03);
    EXPECT_EQ(run(20261227), first) << "the same seed gives the same sequence of sequences";
    EXPECT_NE(run(7), first);
}

TEST_F(CatPoseTest, PickRandomFollowsThePoseWeightsAndASinglePoseMaskAlwaysGivesThatPose) {
    Engine::Random::InitState(99);
    const auto& table = CatPoseConfig::Instance();
    std::map<CatPoseType, int> counts;
    // Over 10000 picks the widest standard deviation, that of Sit, is 0.005, a quarter of the
    // tolerance.
    for (int i = 0; i < 10000; ++i) ++counts[table.PickRandom(CatPoseMask::All).Type];
    EXPECT_NEAR(counts[CatPoseType::Sit] / 10000.0, 0.5, 0.02);
    EXPECT_NEAR(counts[CatPoseType::Lie] / 10000.0, 0.3, 0.02);
    EXPECT_NEAR(counts[CatPoseType::Bread] / 10000.0, 0.2, 0.02);
    EXPECT_EQ(counts[CatPoseType::Bindoong], 0) << "a pose of weight 0 is never picked";
    for (int i = 0; i < 50; ++i) EXPECT_EQ(table.PickRandom(CatPoseMask::Lie).Type, CatPoseType::Lie);
    // The mask leaves a total weight of 0, from which no pick can be made, so the call throws
    // instead of returning some pose.
    EXPECT_THROW(table.PickRandom(CatPoseMask::Bindoong), std::exception) << "only weight 0 in the mask";
    std::map<CatPoseType, int> uniform;
    // Without weights each of the four poses is expected 2000 times, Bindoong included: its weight
    // of 0 counts only in the weighted pick.
    for (int i = 0; i < 8000; ++i) ++uniform[table.PickRandom_NoWeight(CatPoseMask::All).Type];
    for (auto pose : {CatPoseType::Sit, CatPoseType::Lie, CatPoseType::Bread, CatPoseType::Bindoong})
        EXPECT_NEAR(uniform[pose] / 8000.0, 0.25, 0.025);
}

TEST_F(CatPoseTest, BreadLiftsTheCatAndSitPutsItBack) {
    Cat->PlayPose(CatPoseType::Bread);
    EXPECT_EQ(Cat->Pose(), CatPoseType::Bread);
    EXPECT_FLOAT_EQ(Cat->transform()->localPosition().y, 0.2f);
    EXPECT_EQ(Cat->Sequence(), "R");
    // Sit returns the height to 0, so lifts do not add up from pose to pose.
    Cat->PlayPose(CatPoseType::Sit);
    EXPECT_FLOAT_EQ(Cat->transform()->localPosition().y, 0.0f);
}

TEST_F(CatPoseTest, SetPoseKeepsTheLoopAndTheNextPickComesFromTheNewPose) {
    Cat->PlayPose(CatPoseType::Sit);
    // B belongs to Sit, not to Lie, which separates the running sequence from the pose: B must
    // play to its end although the pose has already changed.
    Cat->SetPose(CatPoseType::Lie, "B", 1);
    EXPECT_EQ(Cat->Sequence(), "B");
    EXPECT_EQ(Cat->_swfClipController->clip()->currentFrame(), 1);
    EXPECT_EQ(Cat->Pose(), CatPoseType::Lie);
    Played.clear();
    Frames(1);  // the set frame is the last: the sequence ends
    ASSERT_EQ(Played.size(), 1u);
    EXPECT_EQ(Played[0], "B");
    // L is the only sequence of Lie; a looper still on the old pose would have given A or B.
    EXPECT_EQ(Cat->Sequence(), "L") << "the looper picked from the new pose";
    EXPECT_TRUE(Cat->Looper()->IsSubscribed());
}

TEST_F(CatPoseTest, FadeOutRightAfterFadeInStopsItAndFadesFromTheAlphaReached) {
    Cat->PlayPose(CatPoseType::Sit);
    Cat->DOFadeIn(1.0f);
    EXPECT_FLOAT_EQ(Cat->Alpha(), 0.0f);
    // Half of the one-second fade has passed. The bounds are wide so that the test does not depend
    // on the easing curve.
    Engine::FrameLoop::Main().StepFrames(5, 0.1);
    const float reached = Cat->Alpha();
    EXPECT_GT(reached, 0.2f);
    EXPECT_LT(reached, 0.95f);
    Cat->DOFadeOut(1.0f);
    // If the fade-in were still running, this short step could raise the alpha above the value
    // reached.
    Engine::FrameLoop::Main().StepFrames(1, 0.01);
    EXPECT_LE(Cat->Alpha(), reached) << "the fade-in no longer pulls it up";
    // These steps add 1.2 s, more than the fade-out lasts.
    Engine::FrameLoop::Main().StepFrames(12, 0.1);
    EXPECT_FLOAT_EQ(Cat->Alpha(), 0.0f);
}

TEST_F(CatPoseTest, ADestroyedCatStopsItsLoop) {
    Cat->PlayPose(CatPoseType::Sit);
    Engine::Destroy(Cat->gameObject());
    // Four frames would cover two sequence ends, so a loop still subscribed would get the chance
    // to act on the destroyed cat.
    EXPECT_NO_THROW(Frames(4));
}

TEST(CatPoseTable, ReaderRefusesMalformedTables) {
    // Each table is broken in one way, and Reason is a part of the message it must cause, so a
    // table refused on other grounds fails too. The "index" case lists Lie first, in the place of
    // Sit.
    const struct {
        const char* Json;
        const char* Reason;
    } cases[] = {
        {"{", "not JSON"},
        {R"({"PoseDefs": [{"Type": "Jump", "SequenceNames": ["A"], "Weights": [1]}], "Weights": [1]})", "unknown pose"},
        {R"({"PoseDefs": [{"Type": "Lie", "SequenceNames": ["A"], "Weights": [1]}], "Weights": [1]})", "index"},
        {R"({"PoseDefs": [{"Type": "Sit", "SequenceNames": ["A", "B"], "Weights": [1]}], "Weights": [1]})", "weights"},
        {R"({"PoseDefs": [{"Type": "Sit", "SequenceNames": ["A"], "Weights": [0]}], "Weights": [1]})", "not positive"},
        {R"({"PoseDefs": [{"Type": "Sit", "SequenceNames": [], "Weights": []}], "Weights": [1]})", "no sequences"},
    };
    for (const auto& c : cases) {
        try {
            CatPoseConfig::FromJson(c.Json);
            ADD_FAILURE() << c.Json << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
        }
    }
}

// These tests read clip files through the asset folders. SetUp sets both folders again before each
// test, which matters because one of the tests points the assets folder elsewhere.
class CatClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetAssetsFolder(ZEL_ASSETS_DIR);
        Engine::Paths::SetGeneratedAssetsFolder(ZEL_GENERATED_ASSETS_DIR);
        CatClips::RegisterAddresses();
    }
};

TEST_F(CatClipFiles, EveryCatHasEverySequenceThePoseTableNames) {
    const auto& table = CatPoseConfig::Instance();
    // An empty table would let the loops below pass without checking anything.
    ASSERT_EQ(table.PoseDefs.size(), 4u);
    for (auto cat : GameBase::CatTypeUtils::All) {
        auto clip = CatClips::Load(cat);
        ASSERT_NE(clip, nullptr) << GameBase::CatTypeUtils::ToResourceKeyString(cat);
        for (const auto& def : table.PoseDefs)
            for (const auto& name : def.SequenceNames)
                EXPECT_NE(clip->FindSequence(name), nullptr) << GameBase::CatTypeUtils::ToResourceKeyString(cat) << " " << name;
    }
}

TEST_F(CatClipFiles, AClipThatKeysAMissingShapeIsRefusedAtLoad) {
    // The process id in the folder name keeps test runs at the same time out of each other's
    // files.
    const auto root = std::filesystem::temp_directory_path() / ("zel-catclip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Addressables" / "Cats");
    {
        // The stream lives in its own block so that the file is closed and written out before Load
        // reads it.
        std::ofstream out(root / "Addressables" / "Cats" / "CatAnimation_00_Normal.vanim");
        // The only shape is "head" while the sequence keys "tail".
        out << R"({"frameRate": 24, "shapes": [{"name": "head", "circle": 1}],
                   "sequences": [{"name": "Sit_Idle", "frames": 4, "keys": {"tail": [{"frame": 0, "rotation": 5}]}}]})";
    }
    Engine::Paths::SetAssetsFolder(root);
    std::vector<std::string> errors;
    auto id = Engine::Log::AddListener([&](const Engine::LogLine& line) {
        if (line.Level == Engine::LogLevel::Error) errors.emplace_back(line.Text);
    });
    auto clip = CatClips::Load(GameBase::CatType::Normal);
    // The listener refers to the local errors list, so it is removed before that list goes out of
    // scope.
    Engine::Log::RemoveListener(id);
    // The folder is deleted before the checks, so it does not stay behind when one of them fails.
    std::filesystem::remove_all(root);
    EXPECT_EQ(clip, nullptr);
    bool named = false;
    for (const auto& e : errors) named = named || e.find("missing shape \"tail\"") != std::string::npos;
    EXPECT_TRUE(named) << "the error names the missing shape";
}

}  // namespace

namespace {

TEST_F(CatClipFiles, TheCatTemplatesCarryTheirClipAndPoseController) {
    CatClips::RegisterTemplates();
    auto prefab = Engine::Addressables::LoadAssetAsync<Engine::Prefab>("Cat_09_Wizard").WaitForCompletion();
    ASSERT_NE(prefab, nullptr);
    Engine::GameObject* cat = Engine::Instantiate(*prefab);
    EXPECT_EQ(cat->GetName(), "Cat_09_Wizard");
    auto* pose = cat->GetComponent<CatPoseAnimationController>();
    ASSERT_NE(pose, nullptr);
    pose->PlayPose(CatPoseType::Lie);
    EXPECT_EQ(pose->Pose(), CatPoseType::Lie);
    // rfind with position 0 matches only at the start, which makes this a prefix test. Which Lie
    // sequence plays is left to the draw.
    EXPECT_EQ(pose->Sequence().rfind("Lie_", 0), 0u) << pose->Sequence();
}

}  // namespace
