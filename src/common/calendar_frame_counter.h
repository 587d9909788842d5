// The frame counters of the bitmap-font showcase (33), the torus grid (36) and
// the rotating text (40): frames counted per second of calendar time.
#pragma once

#include <cstdint>

// Counts one frame at the calendar second `now`. When the second has changed
// since the last frame, the frames counted so far (this one included) become
// framesPerSecond and the count starts again; the counter therefore shows the
// frames of the previous second (and 1 in the first second after start).
void countCalendarFrame(std::int64_t now, int& frameCount, int& framesPerSecond,
                        std::int64_t& lastSecond);

// The same at the current calendar time.
void countCalendarFrame(int& frameCount, int& framesPerSecond, std::int64_t& lastSecond);
