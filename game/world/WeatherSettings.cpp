#include "game/world/WeatherSettings.h"

#include <fmt/format.h>

#include <array>

#include "engine/render/Material.h"
#include "engine/storage/DataDocument.h"
#include "engine/storage/DataNode.h"
#include "engine/storage/Resources.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 5> weatherNames{"day", "night", "stormy", "evening",
                                                       "cloudy"};

bool ReadWeather(const engine::DataNode& node, Weather& out) {
    const std::string name = node.AsString("");
    for (size_t i = 0; i < weatherNames.size(); ++i)
        if (name == weatherNames[i]) {
            out = static_cast<Weather>(i);
            return true;
        }
    return false;
}

}  // namespace

std::vector<WeatherSettings> WeatherSettings::Load(std::string_view name, std::string& error) {
    std::vector<WeatherSettings> records;
    engine::DataDocument doc = engine::Resources::Load(name);
    engine::DataNode list = doc.Root()["weathers"];
    for (size_t i = 0; doc.Ok() && i < list.Size(); ++i) {
        engine::DataNode n = list[i];
        WeatherSettings w;
        if (!ReadWeather(n["weather"], w.weather)) {
            error = fmt::format(
                "{}.json: weathers[{}].weather: expected one of day, night, stormy, "
                "evening, cloudy",
                name, i);
            return records;
        }
        w.skyboxMat = std::make_shared<engine::Material>(
            std::string(weatherNames[static_cast<size_t>(w.weather)]) + " sky");
        w.skyboxMat->SetColor("_TopColor", n["skyTopColor"].AsVec4());
        w.skyboxMat->SetColor("_HorizonColor", n["skyHorizonColor"].AsVec4());
        w.intensityMultiplier = n["intensityMultiplier"].AsFloat();
        w.fogColor = n["fogColor"].AsVec4();
        w.fogStart = n["fogStart"].AsFloat();
        w.fogEnd = n["fogEnd"].AsFloat();
        w.directionalLightRotation = n["directionalLightRotation"].AsVec3();
        w.directionalLightColor = n["directionalLightColor"].AsVec4();
        w.directionalLightIntensity = n["directionalLightIntensity"].AsFloat();
        w.ambientColor = n["ambientColor"].AsVec4();
        records.push_back(std::move(w));
    }
    if (!doc.Ok()) error = doc.Error();
    return records;
}

}  // namespace game
