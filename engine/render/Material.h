#pragma once
// How a surface is shaded: a base colour (multiplied with the mesh's vertex colours), an emission
// colour added after lighting, and whether it is lit at all or glows additively. Colours are also
// reachable by property name, as content and game code address them: "_Color" and "_BaseColor"
// are the base colour, "_EmissionColor" the emission; any other name is a free colour property.
// Materials are shared between renderers through std::shared_ptr.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, const glm::vec4& baseColor = glm::vec4(1.0f))
        : name(std::move(name)), baseColor(baseColor) {}

    const std::string& Name() const { return name; }

    glm::vec4 BaseColor() const { return baseColor; }
    void SetBaseColor(const glm::vec4& c) { baseColor = c; }
    glm::vec4 EmissionColor() const { return emissionColor; }
    void SetEmissionColor(const glm::vec4& c) { emissionColor = c; }

    /// Unlit: the base colour as it stands, no sun or ambient (still fogged).
    bool Unlit() const { return unlit; }
    void SetUnlit(bool value) { unlit = value; }
    /// Glow: unlit, added onto what is behind it, writes no depth (light boxes, lamp lenses).
    bool Glow() const { return glow; }
    void SetGlow(bool value) { glow = value; }

    /// Sets a colour by property name (see above). Never allocates for a name already set.
    void SetColor(std::string_view property, const glm::vec4& color);
    /// The colour of a property; black (and one log line) for a name never set.
    glm::vec4 GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    glm::vec4* Find(std::string_view property);
    const glm::vec4* Find(std::string_view property) const;

    std::string name;
    glm::vec4 baseColor{1.0f};
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool unlit = false;
    bool glow = false;
    std::vector<std::pair<std::string, glm::vec4>> extraColors;
};

}  // namespace engine
