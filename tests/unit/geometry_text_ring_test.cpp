// The ring of text lines of the unprojection example: its length, its advance
// and its bounded lines.
#include "examples/geometry/07_text_ring.h"

#include <gtest/gtest.h>

#include <string>

using namespace text_ring;

// The count is the whole quotient, capped at 60: 500 / 14 gives 35, 839 / 14 gives 59, and 1000 /
// 14 would give 71. A font height of zero or less gives 0 lines instead of a division.
TEST(TextRing, HoldsTheLinesThatFitAtMostSixty) {
  struct Case {
    int windowHeight, fontHeight, lines;
  };
  constexpr Case cases[] = {
      {500, 14, 35}, {13, 14, 0}, {14, 14, 1}, {1000, 14, 60}, {840, 14, 60},
      {839, 14, 59}, {0, 14, 0},  {500, 0, 0}, {500, -3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(linesThatFit(c.windowHeight, c.fontHeight), c.lines)
        << c.windowHeight << " / " << c.fontHeight;
}

namespace {

// Where the three lines of each click land, starting at slot `next`.
std::string clickSlots(int& next, int lineCount) {
  // Each slot is noted before the advance, and `next` is left after the third line, so a following
  // call continues where this one stopped.
  std::string slots;
  for (int line = 0; line < 3; ++line) {
    slots += std::to_string(next) + (line < 2 ? " " : "");
    next = nextSlot(next, lineCount);
  }
  return slots;
}

} // namespace

TEST(TextRing, TheTwelfthClickInThirtyFiveSlotsWrapsToTheTop) {
  int next = 0;
  // Eleven clicks of three lines use 33 slots, 0 to 32, so the twelfth starts at 33.
  for (int click = 1; click < 12; ++click)
    clickSlots(next, 35);
  EXPECT_EQ(clickSlots(next, 35), "33 34 0");
  EXPECT_EQ(clickSlots(next, 35), "1 2 3");
}

TEST(TextRing, EveryAdvanceStaysInsideTheSlots) {
  // An empty ring, and a slot left beyond the end when the window shrank.
  int next = 6;
  // The stale slot 6 is still used once, because only the advance brings it back into range.
  EXPECT_EQ(clickSlots(next, 0), "6 0 0");
  EXPECT_EQ(clickSlots(next, 0), "0 0 0");
  next = 20;
  EXPECT_EQ(clickSlots(next, 10), "20 0 1");

  for (int lineCount = 0; lineCount <= slotCount; ++lineCount)
    for (int slot = 0; slot < slotCount; ++slot) {
      const int after = nextSlot(slot, lineCount);
      // The second alternative, 0, is what an empty ring needs, where no slot is below lineCount.
      EXPECT_TRUE(after >= 0 && after < slotCount && (after < lineCount || after == 0))
          << slot << " in " << lineCount << " gives " << after;
    }
}

TEST(TextRing, HighlightsTheLatestClicksThreeSlotsAcrossTheWrap) {
  for (int slot = 0; slot < 35; ++slot)
    EXPECT_EQ(isLatest(slot, 33, 35), slot == 33 || slot == 34 || slot == 0) << slot;
  // With no lines, a click starting at 6 lands on 6, 0 and 0, as the test above shows, so just
  // those two slots count as latest.
  EXPECT_TRUE(isLatest(0, 6, 0));
  EXPECT_TRUE(isLatest(6, 6, 0));
  EXPECT_FALSE(isLatest(7, 6, 0));
}

TEST(TextRing, CutsALongLineAt127CharactersWithoutTouchingTheNextSlot) {
  Slots slots{};
  // A write past the end of slot 0 would overwrite these marks.
  slots[1].fill('x');
  const std::string longNumber(200, '9');
  const int length =
      formatLine(slots[0], "World coords at z=1.0 are (%s, %f)", longNumber.c_str(), 1.5);

  // The result is the length of the uncut line, as with snprintf: 27 characters before the number,
  // 200 digits, and 11 for ", 1.500000)", 238 in all.
  EXPECT_EQ(length, static_cast<int>(std::string("World coords at z=1.0 are (").size() + 200 + 11));
  const std::string stored(slots[0].data());
  EXPECT_EQ(stored.size(), 127u);
  EXPECT_EQ(stored.substr(0, 27), "World coords at z=1.0 are (");
  EXPECT_EQ(slots[1].front(), 'x');
  EXPECT_EQ(slots[1].back(), 'x');

  formatLine(slots[0], "Coordinates at cursor are (%4d, %4d)", 7, 499);
  // The shorter line ends at its own terminator, so nothing of the long one shows. %4d pads 7 to "
  // 7" and 499 to " 499".
  EXPECT_STREQ(slots[0].data(), "Coordinates at cursor are (   7,  499)");
}
