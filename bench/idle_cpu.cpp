// idle_cpu: the processor time the animated examples take while they wait
// (for their next throttled step, or paused with their idle callback still
// installed), and how fast they answer input in that state.
//
// Each example runs on the harness's private Xvfb. After its first frame (and
// the key that pauses it, where it needs one) the tool reads the process's
// utime + stime from /proc/PID/stat around a few windows of wall-clock time;
// cores = processor seconds / wall seconds, summed over all the process's
// threads (Mesa's renderer draws on threads of its own); the frames drawn in
// the same windows are counted too, since drawing, not waiting, is then most
// of what is left. Then it presses a key and times how long the console line the key
// prints takes to arrive; the presses are spread over the example's wait, so
// some land just after a step and some just before the next. Example 34
// prints nothing for a key, so there a click is timed; example 39 prints
// nothing at all, so there an expose is sent right after a frame and the
// frame it causes is timed.
//
// Usage: idle_cpu [--windows N] [--seconds S] [--presses N] [EXAMPLE...]
// The figures are medians over the windows and the presses: the machine is
// shared, and a single window can catch a neighbour's build.
#include "xharness/harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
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

struct Case {
  int example;
  const char* state;     // what the example is doing while it is measured
  bool fonts;            // runs in the directory of the built fonts
  char pauseKey;         // 0: none needed
  const char* pauseText; // what the pause key prints
  Probe probe;
  char probeKey;
  const char* probeText;
};

// The examples the tool knows, with the state each one is measured in.
const std::vector<Case> cases = {
    {4, "between throttled frames", false, 0, nullptr, Probe::key, 'h',
     " +/- = increase/decrease animation speed."},
    {5, "between throttled frames", false, 0, nullptr, Probe::key, 'h', " F1  - set RED"},
    {9, "paused (a)", false, 'a', "a - toggle animation (now Off)", Probe::key, 'h',
     " l      - move light source"},
    {10, "continuous (c), between steps", false, 'c', "c - continuous = true", Probe::key, 'h',
     " left mouse click moves light source"},
    {13, "running (a), between steps", false, 'a', "Start animation", Probe::key, 'h',
     " s/S   - stop animation"},
    {14, "running (a), between steps", false, 'a', "a - toggle animation. (On)", Probe::key, 'h',
     " R     - reset."},
    {27, "paused (a)", false, 'a', "a - Toggle animation. (now Off)", Probe::key, 'h',
     " e/E    - Set Eye Linear."},
    {31, "paused (a)", false, 'a', "a - toggled animation to Off", Probe::key, 'h',
     " c     - toggle cylinder model"},
    {34, "no spin, between throttled steps", false, 0, nullptr, Probe::click, 0, "pos x:"},
    {36, "not spinning", false, 0, nullptr, Probe::key, 'h', " r  - reset defaults."},
    {39, "between throttled steps", true, 0, nullptr, Probe::expose, 0, nullptr},
    {40, "between throttled steps", true, 0, nullptr, Probe::key, 'h', " r/R     - reset."},
};

// The process's user + system time in seconds, all threads together.
double processorSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The command name (field 2) is in parentheses and may hold blanks, so the
  // fields are counted from the last ')': the state (field 3) comes first,
  // utime and stime (fields 14 and 15) are the 12th and 13th.
  const auto close = stat.rfind(')');
  if (close == std::string::npos)
    return -1.0;
  std::istringstream fields(stat.substr(close + 1));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                  std::istream_iterator<std::string>()};
  if (values.size() < 13)
    return -1.0;
  const double ticks = std::stod(values[11]) + std::stod(values[12]);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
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
  int windows = 3;
  double seconds = 3.0;
  int presses = 9;
  std::vector<int> examples;
};

void measure(const Case& c, const Options& options) {
  harness::LaunchOptions launch;
  if (c.fonts)
    launch.workingDirectory = GLTOUR_FONT_DIR;
  auto app = App::start({std::to_string(c.example)}, launch);
  const auto window = app->waitForFirstFrame();
  if (!window) {
    std::printf("| %d | %s | no window | | | |\n", c.example, c.state);
    return;
  }
  window->movePointerInside();
  if (c.pauseKey != 0) {
    window->key(c.pauseKey);
    if (!app->waitForOutput(c.pauseText)) {
      std::printf("| %d | %s | no answer to the pause key | | | |\n", c.example, c.state);
      return;
    }
  }
  // Start-up work (font textures, display lists) is over by the first frame;
  // a moment more lets the pause key's own frame pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  std::vector<double> cores, framesPerSecond;
  for (int i = 0; i < options.windows; ++i) {
    const int framesBefore = window->frames();
    const double before = processorSeconds(app->pid());
    const auto start = Clock::now();
    // The harness sees a frame only when it handles the damage event of the
    // frame before, so it looks every few milliseconds.
    while (millisecondsSince(start) < options.seconds * 1000.0) {
      window->frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double after = processorSeconds(app->pid());
    const double seconds = millisecondsSince(start) / 1000.0;
    cores.push_back((after - before) / seconds);
    framesPerSecond.push_back((window->frames() - framesBefore) / seconds);
  }

  std::vector<double> latencies;
  for (int i = 0; i < options.presses; ++i) {
    // Spread the presses over the wait between two steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + (i * 37) % 90));
    if (auto latency = probeOnce(c, *app, *window, i))
      latencies.push_back(*latency);
  }
  const double worst =
      latencies.empty() ? -1.0 : *std::max_element(latencies.begin(), latencies.end());
  const char* probe = c.probe == Probe::key ? "key" : c.probe == Probe::click ? "click" : "expose";
  std::printf("| %d | %s | %.3f (%.3f to %.3f) | %.0f | %s %.1f ms (max %.1f, %zu of %d) |\n",
              c.example, c.state, median(cores), *std::min_element(cores.begin(), cores.end()),
              *std::max_element(cores.begin(), cores.end()), median(framesPerSecond), probe,
              median(latencies), worst, latencies.size(), options.presses);
  std::fflush(stdout);
  window->key(27);
  app->waitForExit();
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--windows" && i + 1 < argc)
      options.windows = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--seconds" && i + 1 < argc)
      options.seconds = std::max(0.5, std::atof(argv[++i]));
    else if (arg == "--presses" && i + 1 < argc)
      options.presses = std::max(1, std::atoi(argv[++i]));
    else if (std::atoi(arg.c_str()) > 0)
      options.examples.push_back(std::atoi(arg.c_str()));
    else {
      std::fprintf(stderr,
                   "usage: idle_cpu [--windows N] [--seconds S] [--presses N] [EXAMPLE...]\n");
      std::exit(2);
    }
  }
  return options;
}

} // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  std::printf(
      "cores: median (lowest to highest) of %d windows of %.1f s; latency: median of %d\n\n",
      options.windows, options.seconds, options.presses);
  std::printf("| example | state | cores | frames/s | input to answer |\n|---|---|---|---|---|\n");
  for (const Case& c : cases)
    if (options.examples.empty() || std::find(options.examples.begin(), options.examples.end(),
                                              c.example) != options.examples.end())
      measure(c, options);
  return 0;
}
