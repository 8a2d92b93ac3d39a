#pragma once
#include "GameBase/CatType.h"

namespace GameBase {

// A view that fills itself with one cat's contents.
class IContentsLoader_CatType {
public:
    virtual ~IContentsLoader_CatType() = default;
    virtual void LoadContents(CatType cat) = 0;
};

}  // namespace GameBase
