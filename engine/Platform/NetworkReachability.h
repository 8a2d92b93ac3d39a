#pragma once
// Whether the device can reach the internet, as a phone's reachability answers it: on
// the desktop, whether a network interface other than loopback is up with an address.
// Tests set the answer. Main thread only.
#include <optional>

namespace Engine {

class NetworkReachability {
public:
    static bool IsReachable();
    // nullopt goes back to asking the system.
    static void SetOverride(std::optional<bool> reachable);
};

}  // namespace Engine
