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

// Whether a frame may be drawn now. With frameDelay 0 always, and the throttle
// is left alone; otherwise the throttle decides (and a due frame restarts its
// wait). A frame that is not due must draw nothing at all, whoever asked for it.
bool delayedFrameDue();

// What the idle callback does between two frames: sleeps until the next one
// is due (at once with frameDelay 0) or input arrives.
void sleepUntilDelayedFrameDue();
