// Taking a picture of a program's window where there is no display: the piece
// the screenshot runner (gltour-shot) and the gallery (gltour-gallery) are
// both made of.
//
// The program already runs on the harness's private X server. snapshot::take
// waits for the first frame of its window, lets the caller drive the window
// and choose the picture, writes that picture as a PNG, lets the caller go on
// with the window when it asks to (a recording after the picture), and ends
// the program with ESC, stopping it when ESC does not end it.
#pragma once

#include "xharness/harness.h"

#include <functional>
#include <optional>
#include <string>

namespace snapshot {

using harness::Milliseconds;

constexpr Milliseconds startTimeout{30000};
constexpr Milliseconds exitTimeout{10000};

// Drives the window as far as the picture needs and returns it; none when the
// window did not get there (the reason goes to `failure`).
using Prepare = std::function<std::optional<harness::Image>(
    harness::App& app, const harness::Window& window, std::string& failure)>;

// Goes on with the window once the picture is written; false when that could
// not be done (the reason goes to `failure`).
using FollowUp =
    std::function<bool(harness::App& app, const harness::Window& window, std::string& failure)>;

struct Outcome {
  bool windowShown = false;   // a first frame was drawn
  bool saved = false;         // the picture is written
  bool followedUp = false;    // and the follow-up, when there was one, was done
  bool endedOnEscape = false; // false: it had to be stopped, or had ended already
  bool stopped = false;       // it did not end on ESC and was killed
  int width = 0, height = 0;  // of the picture saved
  std::string failure;        // why there is no picture, when there is none
  harness::ExitStatus status;
};

Outcome take(harness::App& app, const std::string& picturePath, const Prepare& prepare,
             const FollowUp& followUp = {});

// The exit status as a shell reports it: the code, or 128 + the signal number.
int shellStatus(const harness::ExitStatus& status);

} // namespace snapshot
