// The one sleep of idle_wait.h, which each platform makes its own way: with
// freeglut on X11 on GLUT's X connection (idle_sleep.cpp), in the browser tour
// by a timer of the page (src/web/glut/idle_sleep.cpp).
#pragma once

#include <chrono>

// Sleeps for `timeout`, or until input for the program arrives, whichever
// comes first. Returns at once for no time at all, or when input is already
// waiting.
void idleSleep(std::chrono::nanoseconds timeout);
