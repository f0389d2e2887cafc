/*
 * Turns a data asset into checked weather records. Load walks the list: ReadWeather identifies
 * each entry, ReadLook fills in its look, and CheckEveryWeatherOnce judges the finished list as a
 * whole. Apart from an unknown weather name, which returns at once, faults gather in the shared
 * document, whose Ok() stops the loop and whose message ends up in `error`.
 */
#include "game/world/WeatherSettings.h"

#include <fmt/format.h>

#include <array>

#include "engine/render/Material.h"
#include "engine/storage/DataDocument.h"
#include "engine/storage/DataNode.h"
#include "engine/storage/Resources.h"

namespace game {

namespace {

// The order must be that of the Weather enum, since a position here is cast to a Weather and back:
// "stormy" sits at 2 and so becomes the Weather of value 2.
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

// Light and colour past these bounds is no weather the renderer can draw: negative fog or a sun
// brighter than the sky's own scale.
constexpr float kMostLight = 10;
constexpr float kFarthestFog = 100'000;

void ReadLook(const engine::DataNode& n, WeatherSettings& w) {
    w.skyboxMat = std::make_shared<engine::Material>(
        std::string(weatherNames[static_cast<size_t>(w.weather)]) + " sky");
    w.skyboxMat->SetColor("_TopColor", n["skyTopColor"].AsVec4());
    w.skyboxMat->SetColor("_HorizonColor", n["skyHorizonColor"].AsVec4());
    w.intensityMultiplier = n["intensityMultiplier"].AsFloatIn(0, kMostLight);
    w.fogColor = n["fogColor"].AsVec4();
    w.fogStart = n["fogStart"].AsFloatIn(0, kFarthestFog);
    w.fogEnd = n["fogEnd"].AsFloatIn(0, kFarthestFog);
    w.directionalLightRotation = n["directionalLightRotation"].AsVec3();
    w.directionalLightColor = n["directionalLightColor"].AsVec4();
    w.directionalLightIntensity = n["directionalLightIntensity"].AsFloatIn(0, kMostLight);
    w.ambientColor = n["ambientColor"].AsVec4();
    w.headlightIntensity = n["headlightIntensity"].AsFloatIn(0, kMostLight);
}

// A run may be set in any weather: one left out would be asked for and not found. Missing ones
// are named before doubled ones, since a doubled entry is most often a missing one misnamed.
void CheckEveryWeatherOnce(engine::DataDocument& doc, const engine::DataNode& list,
                           const std::vector<WeatherSettings>& records) {
    // One count per weather, indexed by its value. With day entered twice and night left out the
    // counts are 2, 0, 1, 1, 1, so night is reported as lacking before day as listed 2 times.
    std::array<int, weatherNames.size()> counts{};
    for (const WeatherSettings& w : records) ++counts[static_cast<size_t>(w.weather)];
    for (size_t k = 0; k < weatherNames.size(); ++k)
        if (counts[k] == 0)
            doc.AddError(list, fmt::format("lacks the weather \"{}\"", weatherNames[k]));
    for (size_t k = 0; k < weatherNames.size(); ++k)
        if (counts[k] > 1)
            doc.AddError(
                list, fmt::format("lists the weather \"{}\" {} times", weatherNames[k], counts[k]));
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
        ReadLook(n, w);
        // Equal distances fail too: 40 and 40 is an error, 40 and 41 passes. Asking Ok() first
        // skips the comparison once the document has an error.
        if (doc.Ok() && w.fogEnd <= w.fogStart)
            doc.AddError(n["fogEnd"], "must be beyond fogStart");
        records.push_back(std::move(w));
    }
    // Skipped after an earlier error, because the loop then stopped short: a fault in the first of
    // five records would otherwise also name four weathers as lacking.
    if (doc.Ok()) CheckEveryWeatherOnce(doc, list, records);
    // `error` is written only on failure, so a caller should pass it in empty and test it rather
    // than the size of the list.
    if (!doc.Ok()) error = doc.Error();
    return records;
}

}  // namespace game
