#pragma once
#include <string>

#include "GameBase/CatType.h"

namespace GameData {

// A cat and its display name in the current language.
class CatInfo {
public:
    GameBase::CatType Type = GameBase::CatType::Normal;
    std::string Name() const;
};

}  // namespace GameData
