/*
 * Carries out commands on the player record. Apply switches on the command's type, rebuilds the
 * matching typed command to unpack its arguments, and calls the part of UserData concerned. As
 * that unpacking does not test the type, the case label and the struct used under it must agree.
 * Level completion touches several parts and has its own method.
 */
#include "GameServices/CommandApplier.h"

#include <string>

#include "Core/Exceptions.h"
#include "GameModels/GameSnapshotIO.h"
#include "GameModels/NotiBadgeId.h"
#include "GameServices/Commands.h"

namespace GameServices {

using Framework::Command;
using Framework::CommandType;
using GameModels::UserData;

void CommandApplier::Apply(const Command& command) {
    UserData& data = *_userData;
    // Each case returns, so control gets past the switch only for a type without a case, and ends
    // at the throw below.
    switch (command.Type) {
        case CommandType::GoldPlus: {
            const auto amount = GoldPlusCommand(command).Amount;
            data.Wallet->PlusGold(amount);
            // A running total of gold earned: GoldMinus leaves it alone, so earning 100 and
            // spending 30 adds 100 here while the wallet gains 70.
            data.Statistics->GoldEarn = data.Statistics->GoldEarn + amount;
            return;
        }
        case CommandType::GoldMinus:
            data.Wallet->MinusGold(GoldMinusCommand(command).Amount);
            return;
        case CommandType::GachaTokenPlus:
            data.Wallet->PlusGachaToken(GachaTokenPlusCommand(command).Amount);
            return;
        case CommandType::GachaTokenMinus:
            data.Wallet->MinusGachaToken(GachaTokenMinusCommand(command).Amount);
            return;
        case CommandType::HintItemPlus:
            data.Wallet->PlusHintItem(HintItemPlusCommand(command).Amount);
            return;
        case CommandType::HintItemUse:
            // The command carries no arguments; one use is always one item.
            data.Wallet->MinusHintItem(1);
            return;
        case CommandType::PencilPlus:
            data.PencilState->ForceAdd(PencilPlusCommand(command).Amount);
            return;
        case CommandType::PencilSpend: {
            // The time comes from the command and not from a clock read here, so the result
            // depends on the command and the record alone.
            const auto [amount, time] = PencilSpendCommand(command).Deconstruct();
            data.PencilState->ForceSpend(amount, time);
            return;
        }
        case CommandType::NonogramLevelComplete:
            ApplyNonogramLevelComplete(command);
            return;
        case CommandType::NonogramLevelChange: {
            // Progress is kept per difficulty: the key's difficulty picks the entry and its level
            // index replaces the value there.
            const auto key = NonogramLevelChangeCommand(command).NewLevelKey;
            (*data.NonogramProgress)[key.Difficulty] = key.LevelIndex;
            return;
        }
        case CommandType::NonogramEasySwitchOff:
            data.NonogramProgress->TurnOffEasySwitch(NonogramEasySwitchOffCommand(command).LevelIndex);
            return;
        case CommandType::TowerSkinAdd: {
            const auto key = TowerSkinAddCommand(command).SkinKey;
            // A skin already owned is skipped without a log line, so granting the same skin twice
            // leaves the inventory as it was.
            if (data.TowerSkinInven->NotHas(key)) data.TowerSkinInven->Own(key);
            return;
        }
        case CommandType::NonogramSkinAdd: {
            const auto key = NonogramSkinAddCommand(command).SkinKey;
            if (data.NonogramSkinInven->NotHas(key)) data.NonogramSkinInven->Own(key);
            return;
        }
        case CommandType::CatAdd: {
            const auto [cat, time] = CatAddCommand(command).Deconstruct();
            data.CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(cat, time));
            return;
        }
        case CommandType::CatAdvanceRelationship: {
            const auto [cat, target] = CatAdvanceRelationshipCommand(command).Deconstruct();
            GameModels::CatModel& model = (*data.CatRepo)[cat];
            // Must run before the assignment, since it compares the target with the step after the
            // old relationship. A mismatch is logged, and the target is stored regardless.
            if (GameBase::RelationshipUtils::Next(model.Relationship) != target)
                Logger.Error("새로운 Relationship 이 이전 Relationship 과 한계단 차이가 아닙니다.");
            model.Relationship = target;
            return;
        }
        case CommandType::InteriorAdd: {
            // The key holds both the cat and the interior's index: the first finds the cat's
            // model, the second goes into that cat's own inventory.
            const auto [cat, index] = InteriorAddCommand(command).InteriorKey.Deconstruct();
            (*data.CatRepo)[cat].InteriorInven.Put(index);
            return;
        }
        case CommandType::InteriorUnlock: {
            const auto keys = InteriorUnlockCommand(command).InteriorsToUnlock;
            // A null array is a valid command that unlocks nothing.
            if (keys)
                for (const GameBase::InteriorKey& key : *keys) data.InteriorUnlockRegistry->Set(key, true);
            return;
        }
        case CommandType::MissionStart:
            data.MissionProgress->SetInProgress(MissionStartCommand(command).MissionKey);
            return;
        case CommandType::MissionComplete: {
            // Has to be asked before the state is cleared on the next line, after which the answer
            // would no longer tell whether a mission was running.
            if (data.MissionProgress->NotInProgress()) Logger.Error("이미 진행 중인 미션이 없습니다.");
            data.MissionProgress->SetToNotInProgress();
            // Records the mission named by the command; it is not compared with the one that was
            // in progress.
            data.MissionResult->SetMissionCompleted(MissionCompleteCommand(command).MissionKey);
            return;
        }
        case CommandType::TotemStateSetCatInProgress:
            data.TotemState->CatInProgress = GameBase::OptionalCatType(TotemStateSetCatInProgressCommand(command).CatType);
            return;
        case CommandType::TotemStateChangeCatToHappy: {
            const auto cat = TotemStateChangeCatToHappyCommand(command).CatType;
            GameModels::TotemState& totem = *data.TotemState;
            if (totem.HappyCats[cat])
                Logger.Error("이미 주어진 고양이의 토템미션을 완료한 상태입니다: " + GameBase::CatTypeUtils::ToStringFast(cat));
            // Frees the in-progress slot only if this cat holds it; another cat's running mission
            // stays. HasValue is tested first so that Value is not read from an empty slot.
            if (totem.CatInProgress.HasValue() && totem.CatInProgress.Value() == cat) totem.CatInProgress = GameBase::OptionalCatType();
            totem.HappyCats.Set(cat);
            return;
        }
        case CommandType::ChoreReschedule:
            data.ChoreSchedule->Reset(ChoreRescheduleCommand(command).StartTime);
            return;
        case CommandType::AchievementUpdateStage: {
            const auto [key, stage] = AchievementUpdateStageCommand(command).Deconstruct();
            GameModels::AchievementModel& model = (*data.AchievementRepo)[key];
            // Looks at the stage before it is overwritten. The new stage is taken from the command
            // as it is, not counted up from the old one, so applying the same command twice ends
            // at the same stage.
            if (model.CurrentStage >= GameBase::AchievementStage::AllCompleted)
                Logger.Error("주어진 업적이 이미 모두 달성되었습니다: " + std::to_string(static_cast<int>(key)));
            model.CurrentStage = stage;
            return;
        }
        case CommandType::FlagSet:
            data.FlagList->Set(FlagSetCommand(command).FlagKey);
            return;
        case CommandType::NotiBadgeMark:
            data.NotiBadgeRegistry->Mark(NotiBadgeMarkCommand(command).Id);
            return;
        case CommandType::NotiBadgeUnmark:
            data.NotiBadgeRegistry->Unmark(NotiBadgeUnmarkCommand(command).Id);
            return;
        case CommandType::LastPlayDateUpdate:
            // Changes the date alone; the count of consecutive days moves only through its own two
            // commands below.
            data.Statistics->LastPlayDate = LastPlayDateUpdateCommand(command).Date;
            return;
        case CommandType::ConsecutivePlayDaysIncrease:
            // The sum is computed as an int and cut back to 16 bits, so 65535 + 1 becomes 0.
            data.Statistics->ConsecutivePlayDays = static_cast<std::uint16_t>(data.Statistics->ConsecutivePlayDays + 1);
            return;
        case CommandType::ConsecutivePlayDaysReset:
            // Starts again from 1, not 0, so the next increase gives 2.
            data.Statistics->ConsecutivePlayDays = 1;
            return;
    }
    throw Core::InvalidOperationException("Unhandled command type: " + std::to_string(static_cast<int>(command.Type)));
}

void CommandApplier::ApplyNonogramLevelComplete(const Command& command) {
    const auto [key, stars] = NonogramLevelCompleteCommand(command).Deconstruct();
    const auto theme = key.GetThemeIndex();
    GameModels::NonogramResultRepo& repo = _userData->GetNonogramResultRepo(key.Difficulty);
    // Taken before SetCompleted so that the badge is marked only when this level finishes the
    // theme. Replaying a level of a finished theme finds true here and marks nothing, so a badge
    // the player has already cleared does not come back.
    const bool wasCompletedAll = repo[theme].IsCompletedAll();
    repo.SetCompleted(key.LevelIndex, stars);
    // Runs on every completion, replays included, whether or not the theme is finished.
    GameModels::GameSnapshotIO::Delete(key);
    // The theme is looked up again to see the result just stored. With one level left, the earlier
    // value is false and this one true, and the badge is marked.
    if (!wasCompletedAll && repo[theme].IsCompletedAll())
        _userData->NotiBadgeRegistry->Mark(GameModels::NotiBadgeIdFactory::CreateNonogramThemeDone(key.Difficulty, theme));
}

}  // namespace GameServices
