// idle_cpu: the processor time the animated examples take while they wait
// (for their next throttled step, or paused with their idle callback still
// installed) or while their window is unmapped, the pace of their steps, and
// how fast they answer input.
//
// Each example runs on the harness's private Xvfb. After its first frame (and
// the input that puts it into the state measured, where it needs one) the tool
// reads the process's processor time (every thread's run time from
// /proc/PID/task/*/schedstat: Mesa's renderer draws on threads of its own)
// around a few windows of wall-clock time; cores = processor seconds / wall
// seconds.
//
// Visible (the default): the frames drawn in the windows are timed in the
// example itself, as it begins each with glClear, by the harness's gl_trace
// library preloaded into it: their rate, the mean interval
// between two and its standard deviation, and for a throttled example how
// many intervals are longer than the throttle makes them (more than d + 1.5 ms
// for a delay of d: a step a tick late, since a step comes d + 1 ticks after
// the one before at the soonest). Then it presses a key and times how long the console line the
// key prints takes to arrive; the presses are spread over the example's wait,
// so some land just after a step and some just before the next. Example 34
// prints nothing for a key, so there a click is timed; example 39 prints
// nothing at all, so there an expose is sent right after a frame and the frame
// it causes is timed.
//
// Unmapped (--unmapped): every example is put into its busiest state (running,
// spinning, the throttle off), left to run for 1.2 s, so that it knows its
// pace, and its window is unmapped as an iconifying window manager does; the
// cores are measured; then the window is mapped again and the tool checks
// that the example draws again (two frames after the map for an animation).
// For an example whose steps each make a call gl_trace notes (a redisplay
// posted, a light moved) the steps are counted too: their rate over the last
// second shown, and over the windows measured while hidden.
//
// Usage: idle_cpu [--unmapped] [--windows N] [--seconds S] [--presses N]
//                 [--program NAME=PATH]... [EXAMPLE...]
// --program runs the examples of another build of gltour beside this one's
// (given as NAME=PATH, once for each), one after the other for every example,
// so that the builds meet the same load. The figures are medians over the
// windows and the presses: the machine is shared, and a single window can
// catch a neighbour's build.
#include "xharness/gl_trace.h"
#include "xharness/harness.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using harness::App;
using harness::Window;

enum class Probe {
  key,    // press `probeKey`, wait for one more `probeText` on standard output
  click,  // click the left button, wait for one more `probeText`
  expose, // after a frame, ask for an expose and wait for the frame it causes
};

// The input that puts an example into the state measured; false when the
// example does not answer it. None for the state an example starts in.
using SetUp = std::function<bool(App&, const Window&)>;

enum Modes { visible = 1, unmapped = 2 };

struct Case {
  int example;
  const char* state; // what the example is doing while it is measured
  int modes;         // the modes the state is measured in
  bool fonts;        // runs in the directory of the built fonts
  SetUp setUp;
  bool animated; // draws frames by itself in this state
  int delay;     // the throttle's delay in this state; 0: not throttled
  Probe probe;
  char probeKey;
  const char* probeText;
  // The call each step makes, shown or hidden, that counts the steps; none
  // when the steps make none gl_trace notes.
  const char* stepCall = nullptr;
};

const SetUp noSetUp;

// A key, and the line it prints.
SetUp keySetUp(char key, const char* text) {
  return [=](App& app, const Window& window) {
    window.key(key);
    return app.waitForOutput(text);
  };
}

// Example 1 spins its square on a left click, once T has left the chart.
bool spinSquare(App& app, const Window& window) {
  window.key('T');
  if (!app.waitForOutput(" T - toggle line display (Off)"))
    return false;
  window.waitForPicture([](const harness::Image& p) { return p.width() == 250; });
  const int frames = window.frames();
  window.click(1, 125, 125);
  return window.waitForFrames(frames);
}

// Example 34 spins on the left arrow, at its throttled pace.
bool spinLeft(App&, const Window& window) {
  const int frames = window.frames();
  window.keysym(XK_Left);
  return window.waitForFrames(frames);
}

// Presses `+` until the throttle of the delay `delay` is off, then `h`, whose
// help line `text` shows that the presses have been handled.
SetUp throttleOff(int delay, const char* text) {
  return [=](App& app, const Window& window) {
    const int before = harness::occurrences(app.output(), text);
    window.type(std::string(static_cast<std::size_t>(delay), '+'));
    window.key('h');
    return app.waitForOutput(text, harness::defaultTimeout, before + 1);
  };
}

// Example 14 turns on `a`, then without its throttle.
bool turnLinesUnthrottled(App& app, const Window& window) {
  return keySetUp('a', "a - toggle animation. (On)")(app, window) &&
         throttleOff(55, " R     - reset.")(app, window);
}

// Example 36 keeps spinning by the last step of a drag.
bool spinTorus(App& app, const Window& window) {
  window.drag(1, 300, 300, 340, 320);
  return app.waitForOutput("spin dx,dy");
}

// The examples the tool knows, with the states each one is measured in.
const std::vector<Case> cases = {
    {1, "spinning (left click)", unmapped, false, spinSquare, true, 0, Probe::key, 'h',
     " ESC/q  - exit.", "glutPostRedisplay"},
    {4, "between throttled frames", visible | unmapped, false, noSetUp, true, 55, Probe::key, 'h',
     " +/- = increase/decrease animation speed."},
    {4, "throttle off (55 presses of +)", unmapped, false,
     throttleOff(55, " s   = toggle solid sun."), true, 0, Probe::key, 'h',
     " +/- = increase/decrease animation speed."},
    {5, "between throttled frames", visible | unmapped, false, noSetUp, true, 55, Probe::key, 'h',
     " F1  - set RED"},
    {5, "throttle off (55 presses of +)", unmapped, false, throttleOff(55, " ESC - exit."), true, 0,
     Probe::key, 'h', " F1  - set RED"},
    {9, "paused (a)", visible, false, keySetUp('a', "a - toggle animation (now Off)"), false, 0,
     Probe::key, 'h', " l      - move light source"},
    {9, "animating", unmapped, false, noSetUp, true, 0, Probe::key, 'h',
     " l      - move light source", "glLightfv"},
    {10, "continuous (c), between steps", visible | unmapped, false,
     keySetUp('c', "c - continuous = true"), true, 55, Probe::key, 'h',
     " left mouse click moves light source"},
    {13, "running (a), between steps", visible | unmapped, false, keySetUp('a', "Start animation"),
     true, 65, Probe::key, 'h', " s/S   - stop animation", "glutPostRedisplay"},
    {14, "running (a), between steps", visible | unmapped, false,
     keySetUp('a', "a - toggle animation. (On)"), true, 55, Probe::key, 'h', " R     - reset."},
    {14, "running (a), throttle off (55 presses of +)", unmapped, false, turnLinesUnthrottled, true,
     0, Probe::key, 'h', " R     - reset."},
    {27, "paused (a)", visible, false, keySetUp('a', "a - Toggle animation. (now Off)"), false, 0,
     Probe::key, 'h', " e/E    - Set Eye Linear."},
    {27, "animating", unmapped, false, noSetUp, true, 0, Probe::key, 'h',
     " e/E    - Set Eye Linear.", "glutPostRedisplay"},
    {31, "paused (a)", visible, false, keySetUp('a', "a - toggled animation to Off"), false, 0,
     Probe::key, 'h', " c     - toggle cylinder model"},
    {31, "animating", unmapped, false, noSetUp, true, 0, Probe::key, 'h',
     " c     - toggle cylinder model", "glutPostRedisplay"},
    {32, "redrawing continuously", unmapped, true, noSetUp, true, 0, Probe::key, 'h',
     " T     - toggle toggle show raster font."},
    {33, "redrawing continuously", unmapped, false, noSetUp, true, 0, Probe::key, 'h',
     " s      - toggle use bitmap string"},
    {34, "no spin, between throttled steps", visible, false, noSetUp, false, 0, Probe::click, 0,
     "pos x:"},
    {34, "spinning (left arrow), between steps", visible | unmapped, false, spinLeft, true, 100,
     Probe::click, 0, "pos x:", "glutPostRedisplay"},
    {36, "not spinning", visible, false, noSetUp, false, 0, Probe::key, 'h',
     " r  - reset defaults."},
    {36, "spinning (drag)", unmapped, false, spinTorus, true, 0, Probe::key, 'h',
     " r  - reset defaults."},
    {39, "between throttled steps", visible | unmapped, true, noSetUp, true, 100, Probe::expose, 0,
     nullptr},
    {40, "between throttled steps", visible | unmapped, true, noSetUp, true, 50, Probe::key, 'h',
     " r/R     - reset."},
};

// The process's processor time in seconds, all threads together: the run
// time the scheduler keeps for each thread in nanoseconds (schedstat), since
// utime and stime count only whole clock ticks of 10 ms, too coarse for a
// process that sleeps nearly all the time. Threads that end in between are
// not counted; Mesa's renderer threads live as long as the context.
double processorSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double seconds = 0.0;
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream in(task.path() / "schedstat");
    double nanoseconds = 0.0;
    if (in >> nanoseconds)
      seconds += nanoseconds / 1e9;
  }
  return seconds;
}

double median(std::vector<double> values) {
  if (values.empty())
    return -1.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Polls `done` finely (the harness's own waits poll every few milliseconds,
// too coarse for a latency of a millisecond or two); the time from `start`
// until it holds, none after 5 s.
std::optional<double> timeUntil(const std::function<bool()>& done, Clock::time_point start) {
  while (!done()) {
    if (millisecondsSince(start) > 5000.0)
      return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return millisecondsSince(start);
}

std::optional<double> probeOnce(const Case& c, App& app, const Window& window, int press) {
  if (c.probe == Probe::expose) {
    const int seen = window.frames();
    if (!window.waitForFrames(seen))
      return std::nullopt;
    const int afterStep = window.frames();
    const auto start = Clock::now();
    window.expose();
    return timeUntil([&] { return window.frames() > afterStep; }, start);
  }
  const int seen = harness::occurrences(app.output(), c.probeText);
  const auto start = Clock::now();
  if (c.probe == Probe::key)
    window.key(c.probeKey);
  else
    window.click(1, 40 + 30 * (press % 10), 60 + 20 * (press % 7));
  return timeUntil([&] { return harness::occurrences(app.output(), c.probeText) > seen; }, start);
}

struct Options {
  bool unmapped = false;
  int windows = 3;
  double seconds = 3.0;
  int presses = 9;
  std::vector<std::pair<std::string, std::string>> programs; // name, path
  std::vector<int> examples;
};

// What one window of measuring saw.
struct Span {
  double cores = 0.0;
  std::chrono::nanoseconds start{}, end{}; // on the monotonic clock
};

Span measureWindow(App& app, const Window& window, double seconds) {
  Span span;
  const double before = processorSeconds(app.pid());
  const auto start = Clock::now();
  while (millisecondsSince(start) < seconds * 1000.0) {
    window.frames(); // keeps the harness's event queue short
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto end = Clock::now();
  span.cores =
      (processorSeconds(app.pid()) - before) / std::chrono::duration<double>(end - start).count();
  span.start = start.time_since_epoch();
  span.end = end.time_since_epoch();
  return span;
}

// The times the frames began, from the calls gl_trace noted.
std::vector<std::chrono::nanoseconds> frameTimes(const std::vector<harness::GlCall>& calls) {
  std::vector<std::chrono::nanoseconds> times;
  for (const harness::GlFrame& frame : harness::glFrames(calls))
    times.push_back(frame.time);
  return times;
}

// Calls of `name` from `from` to `to`, per second.
double callRate(const std::vector<harness::GlCall>& calls, const char* name,
                std::chrono::nanoseconds from, std::chrono::nanoseconds to) {
  const auto count = std::count_if(calls.begin(), calls.end(), [&](const harness::GlCall& c) {
    return c.name == name && c.time >= from && c.time < to;
  });
  return static_cast<double>(count) / std::chrono::duration<double>(to - from).count();
}

struct Intervals {
  double framesPerSecond = 0.0, mean = 0.0, deviation = 0.0;
  int late = 0, count = 0;
};

// The intervals between the frames of each window.
Intervals intervalsOf(const std::vector<Span>& spans,
                      const std::vector<std::chrono::nanoseconds>& frames, int delay) {
  std::vector<double> all;
  double seconds = 0.0;
  int counted = 0;
  for (const Span& span : spans) {
    seconds += std::chrono::duration<double>(span.end - span.start).count();
    std::optional<std::chrono::nanoseconds> last;
    for (const auto frame : frames) {
      if (frame < span.start || frame > span.end)
        continue;
      ++counted;
      if (last)
        all.push_back(std::chrono::duration<double, std::milli>(frame - *last).count());
      last = frame;
    }
  }
  Intervals result;
  result.framesPerSecond = seconds > 0.0 ? counted / seconds : 0.0;
  result.count = static_cast<int>(all.size());
  if (all.empty())
    return result;
  result.mean = std::accumulate(all.begin(), all.end(), 0.0) / result.count;
  double squares = 0.0;
  for (const double a : all)
    squares += (a - result.mean) * (a - result.mean);
  result.deviation = std::sqrt(squares / result.count);
  if (delay > 0)
    result.late = static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](double a) { return a > delay + 1.5; }));
  return result;
}

std::string cell(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void measure(const Case& c, const std::string& program, const std::string& path,
             const Options& options) {
  harness::LaunchOptions launch;
  if (c.fonts)
    launch.workingDirectory = GLTOUR_FONT_DIR;
  const std::string tracePath =
      GLTOUR_TRACE_DIRECTORY "/idle_cpu-" + std::to_string(getpid()) + ".trace";
  launch.environment.push_back("LD_PRELOAD=" GLTOUR_GL_TRACE_LIBRARY);
  launch.environment.push_back("GLTOUR_GL_TRACE=" + tracePath);
  auto app = path.empty() ? App::start({std::to_string(c.example)}, launch)
                          : App::startProgram({path, std::to_string(c.example)}, launch);
  const std::string row = "| " + std::to_string(c.example) + " | " + c.state + " | " + program;
  const auto window = app->waitForFirstFrame();
  if (!window) {
    std::printf("%s | no window |\n", row.c_str());
    return;
  }
  window->movePointerInside();
  if (c.setUp && !c.setUp(*app, *window)) {
    std::printf("%s | no answer to the set-up |\n", row.c_str());
    return;
  }
  // Start-up work (font textures, display lists) is over by the first frame;
  // a moment more lets the set-up's own frame pass. Before an unmap the
  // example runs a second more: the steps it takes once per idle call keep,
  // while hidden, the pace of the last second shown.
  std::this_thread::sleep_for(std::chrono::milliseconds(options.unmapped ? 1200 : 300));
  const auto unmappedAt = Clock::now().time_since_epoch();
  if (options.unmapped) {
    window->unmap();
    // The example hears of the unmap through its connection; a moment for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

  std::vector<Span> spans;
  std::vector<double> cores;
  for (int i = 0; i < options.windows; ++i) {
    spans.push_back(measureWindow(*app, *window, options.seconds));
    cores.push_back(spans.back().cores);
  }
  std::string figures = " | " + cell("%.3f", median(cores)) + " (" +
                        cell("%.3f", *std::min_element(cores.begin(), cores.end())) + " to " +
                        cell("%.3f", *std::max_element(cores.begin(), cores.end())) + ")";

  std::vector<double> latencies;
  if (options.unmapped) {
    const int seen = window->frames();
    window->map();
    // An animation draws again by itself: a frame after the one for the map.
    bool drawn = window->waitForFrames(seen);
    if (drawn && c.animated)
      drawn = window->waitForFrames(window->frames());
    figures += drawn ? " | yes" : " | no";
  } else {
    for (int i = 0; i < options.presses; ++i) {
      // Spread the presses over the wait between two steps.
      std::this_thread::sleep_for(std::chrono::milliseconds(40 + (i * 37) % 90));
      if (auto latency = probeOnce(c, *app, *window, i))
        latencies.push_back(*latency);
    }
  }
  window->key(27);
  app->waitForExit();
  // The calls noted reach their file when the program exits.
  const std::vector<harness::GlCall> calls = harness::readGlTrace(tracePath);
  std::remove(tracePath.c_str());

  if (options.unmapped) {
    if (c.stepCall != nullptr) {
      double hiddenRate = 0.0;
      for (const Span& span : spans)
        hiddenRate += callRate(calls, c.stepCall, span.start, span.end) / spans.size();
      figures += " | " +
                 cell("%.0f", callRate(calls, c.stepCall, unmappedAt - std::chrono::seconds(1),
                                       unmappedAt)) +
                 " → " + cell("%.0f", hiddenRate);
    } else {
      figures += " | ";
    }
  } else {
    const Intervals intervals = intervalsOf(spans, frameTimes(calls), c.delay);
    figures += " | " + cell("%.1f", intervals.framesPerSecond);
    if (intervals.count == 0)
      figures += " |  |";
    else
      figures +=
          " | " + cell("%.2f", intervals.mean) + " ± " + cell("%.2f", intervals.deviation) +
          " ms | " +
          (c.delay > 0 ? std::to_string(intervals.late) + " of " + std::to_string(intervals.count)
                       : std::string());
    const double worst =
        latencies.empty() ? -1.0 : *std::max_element(latencies.begin(), latencies.end());
    const char* probe = c.probe == Probe::key     ? "key"
                        : c.probe == Probe::click ? "click"
                                                  : "expose";
    figures += " | " + std::string(probe) + " " + cell("%.1f", median(latencies)) + " ms (max " +
               cell("%.1f", worst) + ", " + std::to_string(latencies.size()) + " of " +
               std::to_string(options.presses) + ")";
  }
  std::printf("%s%s |\n", row.c_str(), figures.c_str());
  std::fflush(stdout);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto equals = i + 1 < argc ? std::string(argv[i + 1]).find('=') : std::string::npos;
    if (arg == "--unmapped")
      options.unmapped = true;
    else if (arg == "--windows" && i + 1 < argc)
      options.windows = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--seconds" && i + 1 < argc)
      options.seconds = std::max(0.5, std::atof(argv[++i]));
    else if (arg == "--presses" && i + 1 < argc)
      options.presses = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--program" && equals != std::string::npos) {
      const std::string value = argv[++i];
      options.programs.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (std::atoi(arg.c_str()) > 0)
      options.examples.push_back(std::atoi(arg.c_str()));
    else {
      std::fprintf(stderr, "usage: idle_cpu [--unmapped] [--windows N] [--seconds S] "
                           "[--presses N] [--program NAME=PATH]... [EXAMPLE...]\n");
      std::exit(2);
    }
  }
  return options;
}

} // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  // This build's gltour first, then the others.
  options.programs.insert(options.programs.begin(), {"this build", ""});
  const int mode = options.unmapped ? unmapped : visible;
  std::printf("cores: median (lowest to highest) of %d windows of %.1f s", options.windows,
              options.seconds);
  if (options.unmapped) {
    std::printf(
        ", window unmapped; steps per second over the last second shown and while "
        "hidden\n\n| example | state | build | cores | draws after the map | steps/s shown → "
        "hidden |\n|---|---|---|---|---|---|\n");
  } else {
    std::printf("; step interval: mean ± standard deviation over the windows, and the intervals "
                "over the delay + 1.5 ms; latency: median of %d\n\n"
                "| example | state | build | cores | frames/s | step interval | late steps | "
                "input to answer |\n|---|---|---|---|---|---|---|---|\n",
                options.presses);
  }
  for (const Case& c : cases) {
    if ((c.modes & mode) == 0)
      continue;
    if (!options.examples.empty() && std::find(options.examples.begin(), options.examples.end(),
                                               c.example) == options.examples.end())
      continue;
    for (const auto& [name, path] : options.programs)
      measure(c, name, path, options);
  }
  return 0;
}
