#pragma once
// What a run in the window may leave behind besides one screenshot, for the README's pictures
// and for checks of the drawn game: every K-th frame of the run as a PNG, named by the world's
// frame as the trace numbers its events (DIR/frame-000812.png), and the trace of the run's events.

#include <fstream>
#include <memory>
#include <string>

#include "app/RunObserver.h"
#include "app/TraceWriter.h"

namespace engine {
class SdlGlBackend;
class World;
}  // namespace engine

namespace app {

class RunCapture {
  public:
    struct Settings {
        std::string dir;    ///< the frames go here when set (made when missing)
        int every = 1;      ///< every this many frames of the run, from its first
        std::string trace;  ///< the trace goes here when set
    };

    /// Opens the trace and starts listening to `world`'s events; make it before the first scene
    /// loads. Check Error() after.
    RunCapture(Settings settings, engine::World& world);
    ~RunCapture();
    /// Why the capture cannot be made (a folder or file that cannot be written); empty when it can.
    const std::string& Error() const { return error; }

    /// Before frame `runFrame` of the run (0 is its first): the request for this frame's picture
    /// when it is one to keep.
    void BeforeRunFrame(int runFrame, engine::SdlGlBackend& backend);
    /// The trace's closing line.
    void Finish();

  private:
    Settings settings;
    engine::World& world;
    std::string error;
    std::ofstream traceFile;
    TraceWriter trace;
    std::unique_ptr<RunObserver> observer;
};

}  // namespace app
