// The frame delay of the throttled animations that share the '+' and '-'
// keys: the planet system (4) and the spinning triangle (5).
#pragma once

// Milliseconds the frame throttle waits between two drawn frames; 55 to begin
// with, 0 switches the throttle off. One variable for both examples.
extern int frameDelay;

// '+': one millisecond less, never below 0.
void shortenFrameDelay();

// '-': one millisecond more, without an upper limit.
void lengthenFrameDelay();

// Whether the next frame's step is due now: animationStepDue(frameDelay)
// (idle_wait.h). With frameDelay 0 always while the window shows, and the
// throttle is left alone; otherwise the throttle decides (and a due frame
// restarts its wait). A frame that is not due must draw nothing at all, whoever
// asked for it; a due one is drawn only while the window shows, but its step is
// taken either way.
bool delayedFrameDue();

// What the idle callback does between two frames: sleeps until the next one
// is due (at once with frameDelay 0 while the window shows) or input arrives.
void sleepUntilDelayedFrameDue();
