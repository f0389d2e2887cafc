// Anchors the platform library; the real backends live in sdl_gl/ and openal/.
namespace engine {
const char* PlatformName() { return "sdl_gl+openal"; }
}  // namespace engine
