/*
 * Gives the runtime's override when one is set, and otherwise walks the system's interface list up
 * to the first match.
 */
#include "engine/Platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
struct ReachabilityState {
    std::optional<bool> Override;
};
}  // namespace

bool NetworkReachability::IsReachable() {
    if (auto o = Runtime::Current().Get<ReachabilityState>().Override) return *o;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An entry can come without an address, so the null test must precede reading the family.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        const int family = a->ifa_addr->sa_family;
        // Link-level entries, such as AF_PACKET, do not count as an address.
        up = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return up;
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    Runtime::Current().Get<ReachabilityState>().Override = reachable;
}

}  // namespace Engine
