#pragma once
// What a popup template tells the stack: whether its blocker is dimmed, whether the
// back key closes it, and an optional back-key delegate of its own with its priority
// in the container's chain (50 or less to be asked before the exit entry).
#include <cstdint>

#include "FrameworkScene/IBackKeyDelegate.h"
#include "engine/Scene/Component.h"

namespace Framework {

struct PopupConfig {
    PopupConfig() = default;
    PopupConfig(bool isTouchBlockVisible, bool closeOnBackKey, Engine::Component* backKeyDelegate,
                std::int32_t backKeyDelegatePriority)
        : IsTouchBlockVisible(isTouchBlockVisible),
          CloseOnBackKey(closeOnBackKey),
          BackKeyDelegate(backKeyDelegate),
          BackKeyDelegatePriority(backKeyDelegatePriority) {}

    bool IsTouchBlockVisible = true;
    bool CloseOnBackKey = true;
    Engine::Component* BackKeyDelegate = nullptr;  // must implement IBackKeyDelegate
    std::int32_t BackKeyDelegatePriority = 0;
};

class PopupConfigProvider : public Engine::Component {
public:
    bool IsTouchBlockVisible = true;
    bool CloseOnBackKey = true;
    Engine::Component* BackKeyDelegate = nullptr;
    std::int32_t BackKeyDelegatePriority = 0;

    PopupConfig Get() const {
        return PopupConfig(IsTouchBlockVisible, CloseOnBackKey, BackKeyDelegate, BackKeyDelegatePriority);
    }
};

}  // namespace Framework
