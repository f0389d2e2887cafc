#pragma once
// Game controllers through SDL's controller API, feeding the input system's controller slots:
// buttons by position, sticks and triggers, the motion sensors of controllers that have them.
// A controller plugged in at any time takes the first free slot; one pulled out frees its slot
// (the input system then reports it as disconnected for a frame).
//
// SDL knows the common controllers by its own mappings; mapping files in SDL's format
// ("gamecontrollerdb.txt", one line per controller) add to them and win over them. The window
// owns one of these; a test may run one on its own, without a window.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/InputCodes.h"
#include "engine/input/InputSystem.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlControllers {
  public:
    SdlControllers();
    ~SdlControllers();
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    /// Starts SDL's controller support and adds the mappings of each of `mappingFiles` that
    /// exists, in order (a later file's line for a controller wins). False, with a log line, when
    /// SDL cannot; the game then plays without controllers.
    bool Open(const std::vector<std::filesystem::path>& mappingFiles = {});
    void Close();
    bool IsOpen() const { return open; }
    /// Mappings the files added at Open.
    int MappingsAdded() const { return mappingsAdded; }

    /// Handles `event` when it is a controller's (plugged, pulled, button, axis, sensor), feeding
    /// `input` when given; false for every other event.
    bool Handle(const SDL_Event& event, InputSystem* input);
    /// Handles every waiting event (without a window, whose pump does this otherwise).
    void PumpEvents(InputSystem* input);
    /// The name SDL gives the controller in `slot`; empty for a free slot.
    std::string NameOf(int slot) const;

  private:
    int SlotOf(int instanceId) const;
    void Add(int deviceIndex, InputSystem* input);
    void Remove(int instanceId, InputSystem* input);

    bool open = false;
    int mappingsAdded = 0;
    // by slot: SDL's joystick instance id (-1: free), the controller, its motion as last read
    std::array<int, InputSystem::kMaxControllers> slotOwner{};
    std::array<_SDL_GameController*, InputSystem::kMaxControllers> controllers{};
    std::array<ControllerMotion, InputSystem::kMaxControllers> motion{};
};

}  // namespace engine
