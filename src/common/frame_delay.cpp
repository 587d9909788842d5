/*
 * Keeps one delay and passes it to both the due check and the sleep, so they agree.
 */
#include "frame_delay.h"

#include "idle_wait.h"

int frameDelay = 55;

void shortenFrameDelay() {
  if (frameDelay != 0)
    --frameDelay;
}

void lengthenFrameDelay() {
  ++frameDelay;
}

bool delayedFrameDue() {
  return animationStepDue(frameDelay);
}

void sleepUntilDelayedFrameDue() {
  sleepUntilStepDue(frameDelay);
}
