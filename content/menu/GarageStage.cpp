#include "content/menu/GarageStage.h"

#include "engine/core/SceneObject.h"

namespace content {

void GarageStage::Show(bool garage) const {
    // a scene that is being torn down must not bring the backdrop back to life
    if (GetObject().DestroyRequested()) return;
    if (stage) stage->SetActive(garage);
    if (backdrop) backdrop->SetActive(!garage);
}

}  // namespace content
