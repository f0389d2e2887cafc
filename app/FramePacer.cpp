#include "app/FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(int c) : cap(std::max(c, 0)), period(cap > 0 ? 1.0 / cap : 0.0) {}

double FramePacer::WaitAfterFrame(double now) {
    if (period <= 0) return 0;
    // the first frame, or one that ended more than a frame late: the schedule starts again now
    if (!started || now > nextStart + 2 * period) {
        started = true;
        nextStart = now;
    }
    nextStart += period;
    return std::max(0.0, nextStart - now);
}

}  // namespace app
