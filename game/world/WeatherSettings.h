#pragma once
// One weather's look: sky, ambient light, fog and sun. Authored in resources/weathers.json, one
// record per weather.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Weather.h"

namespace engine {
class Material;
}

namespace game {

struct WeatherSettings {
    Weather weather = Weather::day;
    std::shared_ptr<engine::Material> skyboxMat;  ///< "_TopColor" and "_HorizonColor"
    float intensityMultiplier = 1;                ///< ambient intensity
    glm::vec4 fogColor{0.0f};                     ///< linear RGBA
    float fogStart = 0;                           ///< m from the camera
    float fogEnd = 0;                             ///< m
    glm::vec3 directionalLightRotation{0.0f};     ///< sun, Euler degrees
    glm::vec4 directionalLightColor{0.0f};        ///< linear RGBA
    float directionalLightIntensity = 0;
    glm::vec4 ambientColor{1.0f};  ///< linear RGBA
    /// Brightness of the rider's headlight beam; 0 by day, when the sun outshines it.
    float headlightIntensity = 0;

    /// The records of the asset `name` (an array "weathers"); an error naming file and field
    /// leaves `error` set and returns what was read before it.
    static std::vector<WeatherSettings> Load(std::string_view name, std::string& error);
};

}  // namespace game
