/*
 * Gives a quest key its hash and its text, both built from the type and the two arguments in that
 * order.
 */
#include "GameBase/QuestKey.h"

namespace GameBase {

int QuestKey::GetHashCode() const {
    // Unsigned arithmetic wraps where signed would overflow. NewCat:5:0 gives 2, then 794 ^ 5 =
    // 799, then 317203.
    std::uint32_t h = static_cast<std::uint32_t>(QuestType);
    h = h * 397u ^ static_cast<std::uint32_t>(Arg0);
    h = h * 397u ^ static_cast<std::uint32_t>(Arg1);
    return static_cast<int>(h);
}

std::string QuestKey::ToString() const {
    std::string type;
    switch (QuestType) {
        case GameBase::QuestType::MissionAccept: type = "MissionAccept"; break;
        case GameBase::QuestType::Mission: type = "Mission"; break;
        case GameBase::QuestType::NewCat: type = "NewCat"; break;
        // A value outside the three named types prints as its number.
        default: type = std::to_string(static_cast<int>(QuestType)); break;
    }
    return type + ":" + std::to_string(Arg0) + ":" + std::to_string(Arg1);
}

}  // namespace GameBase
