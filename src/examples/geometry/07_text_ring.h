// The ring of text lines that the unprojection example (7) draws: a fixed
// number of bounded slots, of which only the first `lineCount` are in use, so
// the ring's length follows the window's height.
#pragma once

#include <array>
#include <cstddef>

namespace text_ring {

constexpr int slotCount = 60;
constexpr std::size_t slotSize = 128; // 127 characters and the terminating zero

using Slot = std::array<char, slotSize>;
using Slots = std::array<Slot, slotCount>;

// How many lines of `fontHeight` pixels fit a window `windowHeight` pixels
// high, at most slotCount; none when the font has no height.
constexpr int linesThatFit(int windowHeight, int fontHeight) {
  if (fontHeight <= 0 || windowHeight <= 0)
    return 0;
  const int lines = windowHeight / fontHeight;
  return lines > slotCount ? slotCount : lines;
}

// The slot after `slot` in a ring of `lineCount` slots: the next one, or 0 when
// that is `lineCount` or beyond. A slot past the end (left there when the
// window shrank) and an empty ring both lead back to 0, so the result is
// always a slot of the array.
constexpr int nextSlot(int slot, int lineCount) {
  return slot + 1 >= lineCount ? 0 : slot + 1;
}

// Whether `slot` is one of the three that a click starting at `latestLine`
// wrote, stepping through the ring of `lineCount` slots.
constexpr bool isLatest(int slot, int latestLine, int lineCount) {
  const int second = nextSlot(latestLine, lineCount);
  const int third = nextSlot(second, lineCount);
  return slot == latestLine || slot == second || slot == third;
}

// Formats a line into `slot`, cutting it at 127 characters; the slot always
// ends up zero-terminated. Returns the length of the line as formatted, before
// any cut, as snprintf does.
int formatLine(Slot& slot, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace text_ring
