// What the browser tour's GLUT needs from the page it runs in, and what the
// page calls back. The GLUT core (glut.cpp) keeps the window, its callbacks
// and its menus; browser.cpp puts the window on a canvas, turns DOM events
// into the calls below and drives the main loop with the browser's frame
// and timer callbacks.
#pragma once

#include <cstdint>
#include <string>

namespace webglut {

// --- Called by the core, implemented by the page ---
namespace platform {

// Shows the window: a canvas of width x height pixels with the title beside
// it; `fullScreen` for game mode and glutFullScreen.
void openCanvas(int width, int height, const char* title, bool fullScreen);
void setTitle(const char* title);
// Shows a frame: RGBA pixels, rows from the top, alpha opaque.
void show(const std::uint8_t* rgba, int width, int height);
// Asks for a turn of the main loop after `milliseconds` (at the next frame
// of the browser for 0 or less).
void requestTurn(double milliseconds);
int screenWidth();
int screenHeight();
// Milliseconds on the page's monotonic clock.
double now();
// Opens a pop-up menu at (x, y) in canvas pixels; `entries` describes the
// menu tree (see menuDescription in glut.cpp).
void openMenu(const std::string& entries, int x, int y);
// Keeps the program alive with its stack unwound: the main loop runs from
// the browser's callbacks from here on.
[[noreturn]] void runLoop();

} // namespace platform

// --- Called by the page ---

// One turn of the main loop: pending resizes and redisplays, then the idle
// callback, then the next turn is asked for.
void turn();
// A key: a character (special false) or a GLUT_KEY_* code (special true).
void keyEvent(int key, bool special, bool down, int x, int y, int modifiers);
void mouseEvent(int button, bool down, int x, int y, int modifiers);
void motionEvent(int x, int y, bool buttonHeld);
void visibilityEvent(bool visible);
void menuChosen(int menu, int value);
void menuOpened(bool open);
// Whether a resize or a redisplay waits for the next turn.
bool workPending();

// The idle wait of the examples: no idle call before `milliseconds` from now,
// unless input comes first.
void sleepIdle(double milliseconds);

} // namespace webglut
