#pragma once
// Whether the device can reach a network: the machine's own state (an interface other than
// loopback that is up, running and has an address), or a fixed answer that tests and settings
// choose.

#include "engine/services/ServiceSettings.h"

namespace engine {

enum class Reachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class NetworkReachability {
  public:
    explicit NetworkReachability(NetworkSource source = NetworkSource::Machine) : source(source) {}

    Reachability Current() const;
    bool IsReachable() const { return Current() != Reachability::NotReachable; }
    NetworkSource Source() const { return source; }
    void SetSource(NetworkSource value) { source = value; }

    /// The machine's interfaces, asked now.
    static Reachability MachineState();

  private:
    NetworkSource source;
};

}  // namespace engine
