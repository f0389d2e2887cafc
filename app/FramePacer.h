#pragma once
// Holds the windowed game to a frame-rate cap: after each frame it says how long to wait so that
// frames start 1/cap s apart. A frame that ran late is made up by the next waits (so the rate
// holds on average), but a stall of more than a frame is forgiven rather than caught up with a
// burst of unwaited frames. Times are seconds on any steady clock, handed in, so the schedule
// is the same whatever the machine's speed.

namespace app {

class FramePacer {
  public:
    /// `cap` frames per second at most; 0 or less: no cap, every wait is 0.
    explicit FramePacer(int cap = 0);
    int Cap() const { return cap; }

    /// Called when a frame is done, at `now`: the seconds to wait before the next one starts.
    double WaitAfterFrame(double now);

  private:
    int cap = 0;
    double period = 0;
    double nextStart = 0;
    bool started = false;
};

}  // namespace app
