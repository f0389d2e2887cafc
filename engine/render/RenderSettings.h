#pragma once
// Scene-wide lighting: the sky, ambient light and fog. Process-wide values, back to their
// defaults when the harness resets the statics.

#include "engine/render/Material.h"

#include <memory>

#include <glm/glm.hpp>

namespace engine {

class RenderSettings {
public:
    struct Values {
        glm::vec4 skyTopColor{0.30f, 0.52f, 0.85f, 1.0f};      ///< straight up
        glm::vec4 skyHorizonColor{0.72f, 0.82f, 0.92f, 1.0f};  ///< at and below the horizon
        glm::vec4 ambientLight{0.55f, 0.58f, 0.65f, 1.0f};
        float ambientIntensity = 1.0f;
        bool fog = true;
        glm::vec4 fogColor{0.72f, 0.82f, 0.92f, 1.0f};
        float fogStartDistance = 80.0f;  ///< m from the camera, fog starts
        float fogEndDistance = 320.0f;   ///< m, everything beyond is fog colour
        std::shared_ptr<Material> skybox;
    };

    /// The current values, to read or change in place.
    static Values& Get();

    static void SetAmbientLight(const glm::vec4& color) { Get().ambientLight = color; }
    static void SetAmbientIntensity(float value) { Get().ambientIntensity = value; }
    static void SetFog(bool on) { Get().fog = on; }
    static void SetFogColor(const glm::vec4& color) { Get().fogColor = color; }
    static void SetFogStartDistance(float m) { Get().fogStartDistance = m; }
    static void SetFogEndDistance(float m) { Get().fogEndDistance = m; }
    /// The sky material: its "_TopColor" and "_HorizonColor" (its base colour for either when
    /// absent) become the sky colours. nullptr keeps the colours as they are.
    static void SetSkybox(std::shared_ptr<Material> material);
    static void SetSkyColors(const glm::vec4& top, const glm::vec4& horizon);
};

}  // namespace engine
