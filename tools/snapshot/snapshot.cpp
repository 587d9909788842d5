/*
 * Waits for a frame, then gets, saves and follows up the picture, each step tried only when the
 * one before succeeded; with or without a picture, control then reaches the shared wait for the
 * program's exit.
 */
#include "snapshot.h"

#include <X11/keysym.h>

namespace snapshot {

using namespace harness;

Outcome take(App& app, const std::string& picturePath, const Prepare& prepare,
             const FollowUp& followUp) {
  Outcome outcome;
  bool escapeSent = false;
  if (auto window = app.waitForFirstFrame(startTimeout)) {
    outcome.windowShown = true;
    if (const auto picture = prepare(app, *window, outcome.failure)) {
      outcome.saved = picture->savePng(picturePath);
      outcome.width = picture->width();
      outcome.height = picture->height();
      if (!outcome.saved)
        outcome.failure = "cannot write " + picturePath;
      else if (followUp)
        outcome.followedUp = followUp(app, *window, outcome.failure);
    } else if (outcome.failure.empty()) {
      outcome.failure = "no picture";
    }
    // A program that has already exited gets no key, so its exit is not credited to ESC below.
    if (app.running()) {
      window->keysym(XK_Escape);
      escapeSent = true;
    }
  } else {
    outcome.failure = "no window was drawn";
  }

  outcome.status = app.waitForExit(exitTimeout);
  outcome.endedOnEscape = escapeSent && !outcome.status.timedOut;
  if (outcome.status.timedOut) {
    outcome.stopped = true;
    app.kill();
    // Waited for again, because the first status only tells that the wait timed out.
    outcome.status = app.waitForExit(exitTimeout);
  }
  return outcome;
}

int shellStatus(const ExitStatus& status) {
  if (status.exited)
    return status.code;
  // Signal 15, for example, gives 143.
  return 128 + status.signal;
}

} // namespace snapshot
