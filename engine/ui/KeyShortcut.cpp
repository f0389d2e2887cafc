/*
 * Clicks the Button on its own object when the key goes down; without a Button the key does
 * nothing.
 */
#include "engine/ui/KeyShortcut.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace engine {

void KeyShortcut::OnFrame() {
    if (key == Key::Count || !Input::GetKeyDown(key)) return;
    if (Button* button = GetObject().GetComponent<Button>()) button->Click();
}

}  // namespace engine
