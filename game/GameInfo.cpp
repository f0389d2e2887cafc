namespace game {
const char* GameName() { return "Lanesplit"; }
}  // namespace game
