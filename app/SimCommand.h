#pragma once
// `lanesplit sim SCENARIO.json [--trace OUT.jsonl]`: a headless run of a scenario, one JSON
// summary line on standard output.

namespace app {

class App;

class SimCommand {
public:
    static void Register(App& app);
};

}  // namespace app
