/*
 * Measures how long a riding frame of the simulation takes and how many heap allocations it makes.
 * RunSimBench parses the options, calls Ride and turns the list of frame times into mean, median,
 * 95th percentile and frames per second. Ride steps a BenchRide untimed for the warmup, then takes
 * the clock and the allocation counter around one step at a time. Frames in which the bike goes
 * down or is being brought back are left out of both figures.
 */
#include "app/SimBench.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ostream>

#include "app/BenchRide.h"
#include "bench/support/HeapCounter.h"

namespace app {
namespace {

bool ReadInt(const std::string& text, int low, int& out) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so the end has to be checked:
    // "12x" is refused, as are an empty text, a leading "+" and a number too large for int. `out`
    // may have been written even when the result is false.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low;
}

}  // namespace

SimBench::Measured SimBench::Ride(const Options& options, const FrameHook& afterFrame) {
    BenchRide ride(options.cars, options.seed, afterFrame);
    // The warmup does not bring back a downed bike. If it ends with the bike down, the first pass
    // of the loop below does so, and that revive counts in the results.
    for (int i = 0; i < options.warmup; ++i) {
        ride.Step();
        ride.Stepped();
    }
    Measured m;
    m.micros.reserve(static_cast<size_t>(options.frames));
    // Counts measured frames rather than steps, so frames left out do not shorten the measurement.
    while (static_cast<int>(m.micros.size()) < options.frames) {
        if (!ride.Riding() && !ride.BringBack(m.revives, m.framesNotTimed)) {
            m.stuck = true;
            break;
        }
        // The counter is read outside the two clock readings, so reading it adds nothing to the
        // time. Stepped also stays outside both, and so does the growth of `micros`.
        const uint64_t before = bench::HeapCounter::Allocations();
        const auto start = std::chrono::steady_clock::now();
        ride.Step();
        const auto end = std::chrono::steady_clock::now();
        const uint64_t made = bench::HeapCounter::Allocations() - before;
        ride.Stepped();
        if (!ride.Riding()) {  // the frame the bike went down in: crash handling, not riding
            ++m.framesNotTimed;
            continue;
        }
        m.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        m.allocations += made;
        if (made > 0) ++m.allocatingFrames;
    }
    return m;
}

namespace {

int RunSimBench(App& app, const std::vector<std::string>& args) {
    SimBench::Options options;
    std::string error;
    if (!SimBench::ParseOptions(args, options, error)) {
        app.Err() << "bench sim: " << error << "\n";
        return App::kUsageError;
    }
    const SimBench::Measured m = SimBench::Ride(options);
    if (m.stuck) {
        app.Err() << "bench sim: the bike did not ride again within " << BenchRide::mostFramesDown
                  << " frames of going down; " << m.micros.size() << " riding frames measured\n";
        return 1;
    }
    std::vector<double> sorted = m.micros;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double us : m.micros) total += us;
    // The list is not empty here: `--frames` is at least 1 and a stuck ride has already returned.
    // The division and the indexes below depend on that.
    const double mean = total / static_cast<double>(m.micros.size());
    // With an even count this takes the upper of the two middle values: index 1500 of 3000. The
    // 95th percentile multiplies before dividing, 3000 * 95 / 100 = 2850, since 95 / 100 in whole
    // numbers would be 0.
    const double median = sorted[sorted.size() / 2];
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    std::ostream& out = app.Out();
    out << "cars " << options.cars << "\n"
        << "frames " << options.frames << "\n"
        << "measures riding (a crash is revived at once; the frames until the bike rides again "
           "are stepped, not timed)\n"
        << "us_per_frame_mean " << mean << "\n"
        << "us_per_frame_median " << median << "\n"
        << "us_per_frame_p95 " << p95 << "\n"
        << "fps " << (mean > 0 ? 1e6 / mean : 0) << "\n";
    if (bench::HeapCounter::Counting())
        out << "allocations_per_frame "
            << static_cast<double>(m.allocations) / static_cast<double>(options.frames) << "\n"
            << "frames_allocating " << m.allocatingFrames << "\n";
    else
        out << "allocations_per_frame not counted in this build\n";
    out << "revives " << m.revives << "\n"
        << "frames_not_timed " << m.framesNotTimed << "\n";
    return 0;
}

}  // namespace

bool SimBench::ParseOptions(const std::vector<std::string>& args, Options& options,
                            std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        int value = 0;
        if ((a == "--cars" || a == "--frames" || a == "--warmup" || a == "--seed") && hasValue) {
            const int low = a == "--frames" ? 1 : 0;
            // `a` still refers to the flag after the index moves on to its value, so the message
            // can name both. A flag given as the last word has no value and ends in the
            // "unexpected argument" branch.
            if (!ReadInt(args[++i], low, value)) {
                error = a + " takes a whole number of at least " + std::to_string(low) + ", not '" +
                        args[i] + "'";
                return false;
            }
            if (a == "--cars") options.cars = value;
            if (a == "--frames") options.frames = value;
            if (a == "--warmup") options.warmup = value;
            if (a == "--seed") options.seed = static_cast<uint64_t>(value);
        } else {
            error = "unexpected argument '" + a + "'";
            return false;
        }
    }
    return true;
}

void SimBench::Register(App& app) {
    app.AddCommand({"bench sim", "[--cars N] [--frames F] [--warmup W] [--seed S]",
                    "times riding gameplay frames without drawing, the autopilot riding among N "
                    "cars (a crash is revived at once and the frames until it rides again are not "
                    "timed), and counts their heap allocations",
                    RunSimBench});
}

}  // namespace app
