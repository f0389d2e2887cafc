#pragma once
// Test components and subsystems that write every callback they receive into one shared log as
// "label.Moment", so a test can compare the order of a whole frame with one expectation.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Subsystem.h"

namespace engine::test {

using CallLog = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(CallLog& log, std::string label) : log(log), label(std::move(label)) {}

    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnAfterFrame() override { Note("OnAfterFrame"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& moment) { log.push_back(label + "." + moment); }

    CallLog& log;
    std::string label;
};

class RecordingSubsystem : public Subsystem {
public:
    explicit RecordingSubsystem(CallLog& log) : log(log) {}
    void OnPhysicsStep(World&, float) override { log.push_back("subsystem.OnPhysicsStep"); }
    void OnInput(World&) override { log.push_back("subsystem.OnInput"); }
    void OnTweens(World&, float, float) override { log.push_back("subsystem.OnTweens"); }
    void OnPresent(World&) override { log.push_back("subsystem.OnPresent"); }
    void OnSceneUnloading(World&) override { log.push_back("subsystem.OnSceneUnloading"); }
    void OnSceneLoaded(World&, int index) override {
        log.push_back("subsystem.OnSceneLoaded " + std::to_string(index));
    }

    CallLog& log;
};

/// The entries of `log` that start with `prefix`, in order.
inline CallLog Filter(const CallLog& log, const std::string& prefix) {
    CallLog out;
    for (const auto& line : log)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace engine::test
