// The completed-room event bubble: reserved for a cat at its fourth relationship once
// its room owns every interior, whether that is so at start, after the last interior is
// added, or after the relationship advances; other cats and earlier relationships get
// none.
#include <gtest/gtest.h>

#include <memory>

#include "Framework/TransactionNotifier.h"
#include "GameData/InteriorTable.h"
#include "GameData/Tables.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.CatBubble/CatRelationshipMaxEventBubble.h"
#include "GameModels/CatRepo.h"
#include "GameServices/Commands.h"

namespace {

using namespace GameFeature::CatBubble;
using GameBase::CatType;
using GameBase::Relationship;

// The manager gets an object manager without views, so these tests look at reservations alone and
// need no scene or cats.
struct CatRelationshipMaxEventBubbleTest : ::testing::Test {
    std::shared_ptr<CatBubbleManager> manager =
        std::make_shared<CatBubbleManager>(std::make_shared<NoViewCatBubbleGameObjectManager>());
    std::shared_ptr<Framework::TransactionNotifier> notifier = std::make_shared<Framework::TransactionNotifier>();
    const GameData::InteriorTable& table = GameData::Tables::Interior();

    // Builds a cat with a chosen relationship and room. missing clears the bit of one interior: 2
    // removes the bit of value 4. Zero means nothing is missing, so interior 0 cannot be left out
    // this way. Without fullRoom, missing has no effect and the cat keeps its move-in inventory.
    GameModels::CatModel Cat(CatType type, Relationship relationship, bool fullRoom, int missing = 0) {
        auto m = GameModels::CatModel::CreateNewlyMovedIn(type, Core::StandardTime::Zero);
        m.Relationship = relationship;
        if (fullRoom) {
            // The full set is read from the game table, so a full room stays full when interiors
            // are added to the data.
            std::uint64_t bits = table[type].AllInteriors.BitField.GetValue();
            if (missing > 0) bits &= ~(std::uint64_t{1} << missing);
            m.InteriorInven = GameModels::BoxInteriorInven(type, bits);
        }
        return m;
    }
};

TEST_F(CatRelationshipMaxEventBubbleTest, ReservedAtStartOnlyForAFourthRelationshipWithAFullRoom) {
    // Normal meets both conditions. Each of the others fails exactly one: Rock's relationship is
    // the third, Nerd lacks interior 1, and Unicorn's room was not filled.
    auto repo = std::make_shared<GameModels::CatRepo>(std::vector<GameModels::CatModel>{
        Cat(CatType::Normal, Relationship::Fourth, true), Cat(CatType::Rock, Relationship::Third, true),
        Cat(CatType::Nerd, Relationship::Fourth, true, 1), Cat(CatType::Unicorn, Relationship::Fourth, false)});
    // No command is sent in this test, so the reservation must come from the constructor.
    CatRelationshipMaxEventBubbleShowService service(repo, manager, table, notifier);
    EXPECT_TRUE(manager->IsReserved(CatType::Normal, CatBubbleType::CatRelationshipMaxEvent));
    EXPECT_FALSE(manager->AnyReserved(CatType::Rock));
    EXPECT_FALSE(manager->AnyReserved(CatType::Nerd));
    EXPECT_FALSE(manager->AnyReserved(CatType::Unicorn));
}

TEST_F(CatRelationshipMaxEventBubbleTest, TheLastInteriorOrTheFourthRelationshipBringsTheBubble) {
    // Each cat lacks one thing: Normal has the room but not the relationship, Rock has the
    // relationship but not interior 2.
    auto repo = std::make_shared<GameModels::CatRepo>(std::vector<GameModels::CatModel>{
        Cat(CatType::Normal, Relationship::First, true), Cat(CatType::Rock, Relationship::Fourth, true, 2)});
    CatRelationshipMaxEventBubbleShowService service(repo, manager, table, notifier);
    EXPECT_FALSE(manager->AnyReserved(CatBubbleType::CatRelationshipMaxEvent));

    // An interior of another cat changes nothing for the Rock cat.
    notifier->InvokeCommand(GameServices::InteriorAddCommand(GameBase::InteriorKey(CatType::Normal, GameBase::InteriorIndex{0})));
    EXPECT_FALSE(manager->AnyReserved(CatType::Rock));
    GameModels::CatModel* rock = nullptr;
    // Gives a pointer to the repo's own model, so changes made through it are what the service
    // finds in the repo.
    ASSERT_TRUE(repo->TryGet(CatType::Rock, rock));
    // The model is changed before the command is sent. The command only announces the change, and
    // the service then has to find the room complete.
    rock->InteriorInven.Put(static_cast<GameBase::InteriorIndex>(2));
    notifier->InvokeCommand(GameServices::InteriorAddCommand(GameBase::InteriorKey(CatType::Rock, static_cast<GameBase::InteriorIndex>(2))));
    EXPECT_TRUE(manager->IsReserved(CatType::Rock, CatBubbleType::CatRelationshipMaxEvent));

    // Advancing to the third does not; to the fourth does.
    GameModels::CatModel* normal = nullptr;
    ASSERT_TRUE(repo->TryGet(CatType::Normal, normal));
    // The room has been full from the start, so this step shows that a command alone is not enough
    // while the relationship is below the fourth.
    normal->Relationship = Relationship::Third;
    notifier->InvokeCommand(GameServices::CatAdvanceRelationshipCommand(CatType::Normal, Relationship::Third));
    EXPECT_FALSE(manager->AnyReserved(CatType::Normal));
    normal->Relationship = Relationship::Fourth;
    notifier->InvokeCommand(GameServices::CatAdvanceRelationshipCommand(CatType::Normal, Relationship::Fourth));
    EXPECT_TRUE(manager->IsReserved(CatType::Normal, CatBubbleType::CatRelationshipMaxEvent));
    // A second refresh does not reserve twice.
    service.RefreshBubble(CatType::Normal);
    // One removal has to clear the reservation even though it was asked for twice, since
    // reservations are not counted.
    manager->Remove(CatType::Normal, CatBubbleType::CatRelationshipMaxEvent);
    EXPECT_FALSE(manager->AnyReserved(CatType::Normal));
}

}  // namespace
