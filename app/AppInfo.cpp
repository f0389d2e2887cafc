namespace app {
const char* AppVersion() { return LANESPLIT_VERSION; }
}  // namespace app
