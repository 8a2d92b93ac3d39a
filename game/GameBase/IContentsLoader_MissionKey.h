#pragma once
#include <any>

#include "GameBase/MissionKey.h"

namespace GameBase {

// The mission information popup fills itself through this.
class IContentsLoader_MissionKey {
public:
    virtual ~IContentsLoader_MissionKey() = default;
    virtual void LoadContents(MissionKey key, const std::any& argument) = 0;
};

}  // namespace GameBase
