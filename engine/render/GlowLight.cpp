#include "engine/render/GlowLight.h"

#include "engine/render/ComponentList.h"

namespace engine {
namespace {
ComponentList<GlowLight>& List() {
    static ComponentList<GlowLight> list(false);
    return list;
}
}  // namespace

GlowLight::~GlowLight() { List().Remove(this); }
void GlowLight::OnEnable() { List().Add(this); }
void GlowLight::OnDisable() { List().Remove(this); }
const std::vector<GlowLight*>& GlowLight::Active() { return List().Items(); }

}  // namespace engine
