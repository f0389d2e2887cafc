/*
 * Answers from the fixed source if one is set, otherwise by walking the system's interface list
 * anew on each call, with nothing cached.
 */
#include "engine/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace engine {

Reachability NetworkReachability::Current() const {
    switch (source) {
        case NetworkSource::Online:
            return Reachability::ReachableViaLocalAreaNetwork;
        case NetworkSource::Offline:
            return Reachability::NotReachable;
        case NetworkSource::Machine:
            break;
    }
    return MachineState();
}

Reachability NetworkReachability::MachineState() {
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable, and there is no list to free.
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        // An interface may be listed without an address, so the null test must come before
        // `sa_family` is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        const int family = a->ifa_addr->sa_family;
        if (family == AF_INET) reachable = true;
        if (family == AF_INET6) {
            // a link-local address alone reaches no further than the cable
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            // An interface with only fe80::1 leaves this false and the walk goes on to the next
            // entry.
            reachable = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
        }
    }
    freeifaddrs(list);
    return reachable ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace engine
