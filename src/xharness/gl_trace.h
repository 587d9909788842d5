// Reading what gl_trace (gl_trace.cpp, a library preloaded into a program)
// noted: the calls, and the frames they make up. The library is built beside
// the harness, as the target gl_trace.
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace harness {

struct GlCall {
  std::chrono::nanoseconds time{}; // on the monotonic clock
  std::string name;                // glClear, glRotatef, glutPostRedisplay...
  std::vector<double> numbers;     // the arguments noted, in order
  std::string text;                // glutBitmapString's text
};

// The calls in the file at `path`, in the order they were made; none when it
// cannot be read.
inline std::vector<GlCall> readGlTrace(const std::string& path) {
  std::vector<GlCall> calls;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long long time = 0;
    GlCall call;
    if (!(fields >> time >> call.name))
      continue;
    call.time = std::chrono::nanoseconds(time);
    if (call.name == "glutBitmapString") {
      std::getline(fields >> std::ws, call.text);
    } else {
      for (double value = 0.0; fields >> value;)
        call.numbers.push_back(value);
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

// A frame: the calls from one glClear up to the next.
struct GlFrame {
  std::chrono::nanoseconds time{}; // its glClear's
  std::vector<const GlCall*> calls;

  // The `index`-th call of `name` in the frame (counted from 0, or from the
  // last backwards for a negative index); none when there are fewer.
  const GlCall* call(const std::string& name, int index = 0) const {
    std::vector<const GlCall*> named;
    for (const GlCall* c : calls)
      if (c->name == name)
        named.push_back(c);
    const int count = static_cast<int>(named.size());
    const int at = index < 0 ? count + index : index;
    return at >= 0 && at < count ? named[static_cast<std::size_t>(at)] : nullptr;
  }
};

// The frames of `calls` (which must outlive them); the calls before the first
// glClear belong to none.
inline std::vector<GlFrame> glFrames(const std::vector<GlCall>& calls) {
  std::vector<GlFrame> frames;
  for (const GlCall& c : calls) {
    if (c.name == "glClear")
      frames.push_back({c.time, {}});
    if (!frames.empty())
      frames.back().calls.push_back(&c);
  }
  return frames;
}

} // namespace harness
