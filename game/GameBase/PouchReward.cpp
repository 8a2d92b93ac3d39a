/*
 * A money reward still prints its absent shard, as "ShardKey=null".
 */
#include "GameBase/PouchReward.h"

namespace GameBase {

std::string PouchReward::ToString() const {
    return "ShardKey=" + ShardKey.ToString() + " CurrentType=" + CurrencyType.ToString() + " Amount=" + Amount.ToString();
}

}  // namespace GameBase
