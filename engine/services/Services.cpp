/*
 * Builds the set of local services around one settings object, one store and one cancellation
 * source, and keeps track of which set is current. The constructed services share these by
 * reference or token, so member order matters.
 */
#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

struct ServicesState {
    Services* current = nullptr;
    std::unique_ptr<Services> fallback;
};

// The reset handler is registered once, on first use, and drops both the borrowed pointer and the
// owned fallback.
ServicesState& State() {
    static ServicesState state;
    static const bool registered = [] {
        Statics::OnReset([] {
            State().current = nullptr;
            State().fallback.reset();
        });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

// The parameters have short names so that `settings` and `store` in the initialisers mean the
// members, already built, and not the moved-from arguments. A null store is replaced by an
// in-memory one.
Services::Services(ServiceSettings s, std::unique_ptr<AnalyticsStore> st)
    : settings(std::move(s)),
      store(st ? std::move(st) : AnalyticsStore::InMemory()),
      analytics(settings, *store, lifetime.Token()),
      gameAnalytics(*store),
      adRevenue(*store),
      attribution(*store),
      mediation(settings, *store, lifetime.Token()),
      secondNetwork(settings, lifetime.Token()),
      network(settings.network) {
    store->BeginSession();
}

Services::~Services() {
    // Cancelled before any member is destroyed, so waiting answers are dropped while the services
    // still exist.
    lifetime.Cancel();
}

void Services::SetCurrent(Services* services) {
    State().current = services;
}

Services& Services::Current() {
    ServicesState& state = State();
    if (state.current) return *state.current;
    if (!state.fallback) {
        Log::Warning("services",
                     "The outside services were used before any were set; call "
                     "Services::SetCurrent at start-up. Using local ones that keep nothing.");
        std::string error;
        ServiceSettings settings = ServiceSettings::Load({}, error).value_or(ServiceSettings{});
        settings.network = NetworkSource::Online;
        state.fallback = std::make_unique<Services>(settings, AnalyticsStore::InMemory());
    }
    return *state.fallback;
}

}  // namespace engine
