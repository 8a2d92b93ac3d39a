#pragma once
// What an open skin selector tells its opener: the skin key the player selected (a
// tower skin or a board skin, by the selector's kind).
#include <functional>

namespace GameServices {

class ISkinSelector {
public:
    virtual ~ISkinSelector() = default;
    std::function<void(int skinKey)> OnSelect;
};

}  // namespace GameServices
