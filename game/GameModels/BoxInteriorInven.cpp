/*
 * Adds an interior to a cat's room; a repeat is logged as an error but not refused, and the set
 * stays as it was.
 */
#include "GameModels/BoxInteriorInven.h"

#include <string>

namespace GameModels {

void BoxInteriorInven::Put(GameBase::InteriorIndex index) {
    if (_data[index]) {
        const std::string name =
            index == GameBase::InteriorIndex::First ? std::string("First") : std::to_string(static_cast<int>(index));
        Logger.Error("이미 소유 중인 가구를 추가하려했습니다: " + name);
    }
    _data.Set(index);
}

}  // namespace GameModels
