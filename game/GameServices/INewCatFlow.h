#pragma once
// Buys the next cat and welcomes it; runs on its own (nothing to await).
#include "GameBase/CatType.h"

namespace GameServices {

class INewCatFlow {
public:
    virtual ~INewCatFlow() = default;
    virtual void RunAsync(GameBase::CatType cat) = 0;
};

}  // namespace GameServices
