#pragma once
// A headless world with the local services as a test sets them, the game's scenes, and a log
// of the game events raised (name and fields as text), for the services that outlive a scene.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "content/Scenes.h"
#include "content/scenes/SurvivingServices.h"
#include "engine/services/Services.h"
#include "engine/storage/Resources.h"
#include "engine/testing/Harness.h"
#include "game/core/GameEvents.h"

namespace game {

struct RaisedEvent {
    std::string name;
    std::map<std::string, std::string> fields;
};

class ServicesFixture : public ::testing::Test {
  protected:
    ~ServicesFixture() override { GameEvents::Raised().Remove(this); }

    /// The settings file's services, online, with no latency unless a test sets one.
    static engine::ServiceSettings Settings() {
        engine::Resources::SetDirectory({});
        std::string error;
        engine::ServiceSettings s = engine::ServiceSettings::Load({}, error).value();
        s.network = engine::NetworkSource::Online;
        return s;
    }

    void Make(const engine::ServiceSettings& settings) {
        h.reset();  // the old harness gives up the process-wide state before the new one takes it
        raised.clear();
        h = std::make_unique<engine::Harness>(engine::Harness::Settings{
            .registerScenes = content::RegisterScenes, .services = settings});
        GameEvents::Raised().Add(this, [this](std::string_view name, GameEvents::Fields fields) {
            RaisedEvent e{std::string(name), {}};
            for (const EventField& f : fields) {
                if (const double* d = std::get_if<double>(&f.value))
                    e.fields[std::string(f.key)] = std::to_string(static_cast<long long>(*d));
                else
                    e.fields[std::string(f.key)] = std::string(std::get<std::string_view>(f.value));
            }
            raised.push_back(std::move(e));
        });
    }

    engine::Services& Services() { return h->GetServices(); }
    /// The stored events of one service (and name) in this session, by name.
    std::vector<std::string> Stored(std::string_view service, std::string_view name = {}) {
        std::vector<std::string> names;
        for (const auto& e : Services().Store().Find(service, name)) names.push_back(e.name);
        return names;
    }
    /// The raised events of this name, in order.
    std::vector<RaisedEvent> Raised(std::string_view name) const {
        std::vector<RaisedEvent> out;
        for (const RaisedEvent& e : raised)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> out;
        for (const RaisedEvent& e : Raised("design_event")) out.push_back(e.fields.at("event"));
        return out;
    }

    std::unique_ptr<engine::Harness> h;
    std::vector<RaisedEvent> raised;
};

}  // namespace game
