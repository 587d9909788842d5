// Example 36, the surface grid on a torus, in a real window: start-up output,
// both renderers, the keys and the menu, the square window, drag and spin,
// and the argument rule.
#include "showcases_support.h"
#include "xharness/harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace harness;
using namespace showcases;

namespace {

constexpr Rgb background{64, 64, 128}; // the clear colour (0.25, 0.25, 0.5)

// The values in brackets are the start-up state, so this text matches in full only while no key
// has changed a setting.
const std::string helpText = " h  - this help.\n"
                             " F  - increase factor (0.500000).\n"
                             " f  - decrease factor (0.500000).\n"
                             " B  - increase bias   (0.002000).\n"
                             " b  - decrease bias   (0.002000).\n"
                             " g  - toggle show grid.  (on).\n"
                             " n  - toggle useglunrubs (off).\n"
                             " s  - toggle smooth      (on).\n"
                             " t  - toggle show surf.  (on).\n"
                             " u  - decrease usegments.(4).\n"
                             " U  - increase usegments.(4).\n"
                             " v  - decrease vsegments.(4).\n"
                             " V  - increase vsegments.(4).\n"
                             " r  - reset defaults.\n"
                             " ESC (q) = pgm_exit().\n";
// Must stay the last line of helpText: once it has arrived, everything before it has too, and the
// output can be compared without a further wait.
const std::string helpEnd = " ESC (q) = pgm_exit().\n";

// Starts example 36 and waits for its window and the end of its help.
Started startTorus(std::vector<std::string> arguments = {}) {
  // The example number comes before its own arguments: {"-fast", "-f"} is started as {"36",
  // "-fast", "-f"}.
  arguments.insert(arguments.begin(), "36");
  Started started = startExample(arguments);
  // ADD_FAILURE, because the ASSERT macros return without a value and cannot be used in a function
  // that returns Started. The test is marked as failed but goes on.
  if (!started.app->waitForOutput(helpEnd))
    ADD_FAILURE() << "no help; stdout: " << started.app->output();
  return started;
}

// The frame counter text at the bottom right changes with the clock.
Rect frameTextArea(const Image& picture) {
  // In a 600 x 600 picture this is the corner from (498, 570) on. Comparisons leave it out, or two
  // pictures of the same scene could differ by the time alone.
  return {picture.width() - 102, picture.height() - 30, 102, 30};
}

// The window has no position of its own and sits at (-1, -1) on a screen
// without a window manager: its first row and column are off the screen.
bool inScene(const Image& picture, int x, int y) {
  return x >= 1 && y >= 1 && !frameTextArea(picture).contains(x, y);
}

// Anything that is not background counts: surface, grid lines and also the frame text. Callers
// after the torus alone have to combine this with inScene.
bool isTorus(Rgb c) {
  return !near(c, background, 4);
}

// Torus pixels outside the frame text.
int torusPixels(const Image& picture) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (inScene(picture, x, y) && isTorus(picture.at(x, y)))
        ++n;
  return n;
}

// Pixels outside the frame text that are torus in one picture only.
int coverageDifference(const Image& a, const Image& b) {
  // Both pictures must have the same size, as the loops take their limits from `a` and read `b` at
  // the same places.
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (inScene(a, x, y) && isTorus(a.at(x, y)) != isTorus(b.at(x, y)))
        ++n;
  return n;
}

// Pictures equal but for the frame text.
bool sameScene(const Image& a, const Image& b) {
  // Checked first, so that the loops below never read `b` beyond its edges; pictures of different
  // sizes count as different scenes.
  if (a.width() != b.width() || a.height() != b.height())
    return false;
  // The colours are compared without the tolerance that isTorus has, so a change of shading on an
  // unchanged outline is noticed too.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (inScene(a, x, y) && a.at(x, y) != b.at(x, y))
        return false;
  return true;
}

// Sends a key and waits for the line it prints; returns the picture after it.
Image keyAndWait(App& app, const Window& window, char key, const std::string& line) {
  // The key press is handed over as an action, so that it happens inside the helper that waits for
  // the line and takes the picture.
  return pictureAfterPrinting(app, window, line, [&] { window.key(key); });
}

// The pop-up menu once it is on the screen.
std::optional<Window> waitForMenu(App& app, const Window& main) {
  for (int tries = 0; tries < 500; ++tries) {
    // Whatever window is not the main one is taken for the menu, so no other window of the program
    // may be open at this point.
    for (const Window& w : app.mappedWindows())
      if (w.id() != main.id())
        return w;
    main.waitForFrames(main.frames(), Milliseconds{10}); // lets X events in while waiting
  }
  // An empty result instead of a failure here: the caller reports the missing menu.
  return std::nullopt;
}

// Opens the menu with the right button and lets go over entry `index`.
void chooseMenuEntry(App& app, const Window& main, int index) {
  constexpr int entryHeight = 25, border = 2; // Helvetica 18 entries
  // The button stays down while the menu is looked for; the matching release is sent to the menu
  // itself, and that is what picks the entry.
  main.press(3, 300, 300);
  const auto menu = waitForMenu(app, main);
  // A failed ASSERT leaves only this function. The test that called it carries on and fails at its
  // own wait for the entry's effect.
  ASSERT_TRUE(menu.has_value()) << "no menu";
  // 13 * 25 + 2 * 2 = 329 pixels. Another font or another number of entries would make the
  // position worked out below hit the wrong entry, so the height is checked first.
  ASSERT_EQ(menu->height(), 13 * entryHeight + 2 * border);
  // The middle of the entry, counted from the top of the menu: entry 0 gives 2 + 0 + 12 = 14,
  // entry 12 gives 2 + 300 + 12 = 314.
  const int y = border + index * entryHeight + entryHeight / 2;
  menu->movePointer(40, y);
  menu->release(3, 40, y);
  // Without this wait the next call could find the old menu still mapped and take it for the new
  // one.
  EXPECT_TRUE(app.waitForMenusClosed()) << "the menu stays open";
}

} // namespace

TEST(TorusGrid, StartsWithTheWarningTheListsAndTheHelp) {
  auto [app, window] = startTorus();
  EXPECT_EQ(window.title(), "surface grid on torus");
  EXPECT_EQ(window.width(), 600);
  EXPECT_EQ(window.height(), 600);
  const std::string startUp = "Warning: not compiled with GL_EXT_polygon_offset support.\n"
                              "createlists: 4 usegments, 4 vsegments\n" +
                              helpText;
  const std::string& out = app->output();
  // The sizes are unsigned: with too little output the subtraction in the next line would wrap
  // around, so the test has to stop here.
  ASSERT_GE(out.size(), startUp.size());
  // Only the end of the output is compared, so other lines may come before the warning.
  EXPECT_EQ(out.substr(out.size() - startUp.size()), startUp);

  const Image picture = window.stillPicture();
  EXPECT_GT(torusPixels(picture), 50000);
  EXPECT_GT(picture.countIf(isTorus, frameTextArea(picture)), 20) << "the frame text";

  // Taken before the key is sent, so that outputSince returns the second help and nothing from the
  // start.
  const std::size_t before = out.size();
  window.key('h');
  // The start-up help already holds this line once, so the wait is for its second appearance.
  ASSERT_TRUE(app->waitForOutput(helpEnd, defaultTimeout, 2));
  EXPECT_EQ(app->outputSince(before), helpText);
}

TEST(TorusGrid, SegmentCountsStayAtLeastOneAndRebuildTheLists) {
  auto [app, window] = startTorus();
  const Image four = window.stillPicture();
  keyAndWait(*app, window, 'u', "createlists: 3 usegments, 4 vsegments\n");
  keyAndWait(*app, window, 'u', "createlists: 2 usegments, 4 vsegments\n");
  const Image one = keyAndWait(*app, window, 'u', "createlists: 1 usegments, 4 vsegments\n");
  // At one segment the key still rebuilds the lists and prints its line, but the count does not
  // drop to 0.
  keyAndWait(*app, window, 'u', "createlists: 1 usegments, 4 vsegments\n");
  EXPECT_FALSE(sameScene(four, one)) << "one segment per patch is coarser";
  EXPECT_GT(torusPixels(one), 20000);

  // The NURBS lists were built with a sampling step of 0 and still draw.
  const Image nurbs = keyAndWait(*app, window, 'n', "n - use glu nurds On\n");
  EXPECT_GT(torusPixels(nurbs), 20000);

  keyAndWait(*app, window, 'V', "createlists: 1 usegments, 5 vsegments\n");
  keyAndWait(*app, window, 'v', "createlists: 1 usegments, 4 vsegments\n");
  // Leaves two settings for the reset to undo: 2 usegments instead of 4, and the NURBS renderer
  // switched on above.
  keyAndWait(*app, window, 'U', "createlists: 2 usegments, 4 vsegments\n");
  // Both lines are waited for as one text, so the picture is taken after the lists have been
  // rebuilt and not just after the reset is announced.
  const std::string reset = "r - reset defaults...\ncreatelists: 4 usegments, 4 vsegments\n";
  const Image again = keyAndWait(*app, window, 'r', reset);
  EXPECT_TRUE(sameScene(four, again)) << "reset brings back the evaluators with 4 segments";
}

TEST(TorusGrid, NurbsCoverNearlyTheSamePixelsAsTheEvaluators) {
  auto [app, window] = startTorus();
  const Image evaluators = window.stillPicture();
  const Image nurbs = keyAndWait(*app, window, 'n', "n - use glu nurds On\n");
  EXPECT_FALSE(sameScene(evaluators, nurbs)) << "a different tessellation";
  const int covered = torusPixels(evaluators);
  // Twelve samples around each circle against sixteen: the outlines differ a little.
  EXPECT_LT(coverageDifference(evaluators, nurbs), covered / 10)
      << torusPixels(nurbs) << " NURBS pixels against " << covered;
  // Switching back must give the first picture exactly, while the two renderers only have to agree
  // within a tenth of the covered pixels.
  const Image back = keyAndWait(*app, window, 'n', "n - use glu nurds Off\n");
  EXPECT_TRUE(sameScene(evaluators, back));
}

TEST(TorusGrid, SurfaceAndGridOffLeaveOnlyTheBackgroundAndTheFrameText) {
  // Each renderer gets a fresh program, because a round ends with surface and grid both switched
  // off.
  for (const char* renderer : {"evaluators", "nurbs"}) {
    SCOPED_TRACE(renderer);
    auto [app, window] = startTorus();
    // Taken before the switch to NURBS, so the evaluators' picture is the measure of the full
    // surface in both rounds.
    const Image both = window.stillPicture();
    if (std::string(renderer) == "nurbs")
      keyAndWait(*app, window, 'n', "n - use glu nurds On\n");
    const Image gridOnly = keyAndWait(*app, window, 't', "t - show surface Off\n");
    EXPECT_GT(torusPixels(gridOnly), 1000);
    EXPECT_LT(torusPixels(gridOnly), torusPixels(both) / 4) << "only lines";
    const Image nothing = keyAndWait(*app, window, 'g', "g - show grid Off\n");
    // Exactly 0 is possible because torusPixels skips the frame text and the first row and column.
    EXPECT_EQ(torusPixels(nothing), 0);
    EXPECT_GT(nothing.countIf(isTorus, frameTextArea(nothing)), 20) << "the frame text";
  }
}

TEST(TorusGrid, FactorAndBiasArePrintedButChangeNothingWhileSmoothDoes) {
  auto [app, window] = startTorus();
  const Image initial = window.stillPicture();
  // Each key is compared with the first picture straight away. Looking only after the pair would
  // prove nothing, since f takes back what F did.
  EXPECT_TRUE(sameScene(initial, keyAndWait(*app, window, 'F', "F - factor:   0.6000\n")));
  EXPECT_TRUE(sameScene(initial, keyAndWait(*app, window, 'f', "f - factor:   0.5000\n")));
  EXPECT_TRUE(sameScene(initial, keyAndWait(*app, window, 'B', "B - bias:    0.0021\n")));
  EXPECT_TRUE(sameScene(initial, keyAndWait(*app, window, 'b', "b - bias:    0.0020\n")));
  const Image flat = keyAndWait(*app, window, 's', "s - smooth Off\n");
  EXPECT_FALSE(sameScene(initial, flat));
  EXPECT_TRUE(sameScene(initial, keyAndWait(*app, window, 's', "s - smooth On\n")));
}

TEST(TorusGrid, MenuEntriesActAsTheirKeys) {
  auto [app, window] = startTorus();
  // The index is the position in the menu, and the lines build on each other: entry 8 lowers
  // usegments to 3 and entry 9 brings them back to 4, then entries 10 and 11 do the same for
  // vsegments.
  const char* lines[] = {
      "F - factor:   0.6000\n",
      "f - factor:   0.5000\n",
      "B - bias:    0.0021\n",
      "b - bias:    0.0020\n",
      "g - show grid Off\n",
      "s - smooth Off\n",
      "t - show surface Off\n",
      "n - use glu nurds On\n",
      "createlists: 3 usegments, 4 vsegments\n",
      "createlists: 4 usegments, 4 vsegments\n",
      "createlists: 4 usegments, 3 vsegments\n",
      "createlists: 4 usegments, 4 vsegments\n",
  };
  for (int entry = 0; entry < 12; ++entry) {
    const std::size_t before = app->output().size();
    // Some lines come more than once. The one with 4 and 4 segments is printed at the start, so
    // entry 9 waits for its second appearance and entry 11 for its third.
    const int times = occurrences(app->output(), lines[entry]) + 1;
    chooseMenuEntry(*app, window, entry);
    ASSERT_TRUE(app->waitForOutput(lines[entry], defaultTimeout, times)) << "entry " << entry;
    // The new output must be this line alone, which shows that the entry did one thing and that no
    // neighbour was hit.
    EXPECT_EQ(app->outputSince(before), lines[entry]) << "entry " << entry;
  }
  // The last entry ends the program, so it stands outside the loop and is checked by the exit
  // status instead of a printed line.
  chooseMenuEntry(*app, window, 12);
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited) << describe(status);
  EXPECT_EQ(status.code, 0);
}

TEST(TorusGrid, ResizingSnapsTheWindowToASquare) {
  auto [app, window] = startTorus();
  // The shorter side decides: 800 x 500 becomes 500 x 500.
  window.resize(800, 500);
  // Waits for a picture that has the final size and a torus in it, as frames of another size or
  // without a torus may come first.
  const Image square = window.waitForPicture(
      [](const Image& p) { return p.width() == 500 && p.height() == 500 && torusPixels(p) > 0; });
  ASSERT_EQ(square.width(), 500);
  ASSERT_EQ(square.height(), 500);
  const auto torus = square.boundsIf(isTorus);
  ASSERT_TRUE(torus.has_value());
  EXPECT_NEAR(torus->x + torus->width / 2, 250, 3) << describe(*torus);
  EXPECT_NEAR(torus->y + torus->height / 2, 250, 3) << describe(*torus);
}

TEST(TorusGrid, ADragLeavesItSpinningAndAStillClickStopsIt) {
  auto [app, window] = startTorus();
  const Image initial = window.stillPicture();
  // 80 pixels in 8 steps make 10 a step, and the line expected below reports that step, not the
  // whole way.
  window.drag(1, 250, 300, 330, 300, 8); // the last step moves 10 pixels
  ASSERT_TRUE(app->waitForOutput("spin dx,dy 10,0\n"));
  const Image turned = window.redrawn();
  EXPECT_FALSE(sameScene(initial, turned));
  const Image later = pictureOtherThan(window, turned);
  // A picture that differs only in its frame text does not count as turning, hence the second
  // comparison.
  EXPECT_FALSE(later == turned || sameScene(turned, later)) << "still turning";

  // Press and release at the same place give a movement of 0,0, which replaces the spin left by
  // the drag.
  window.click(1, 300, 300);
  ASSERT_TRUE(app->waitForOutput("spin dx,dy 0,0\n"));
  EXPECT_TRUE(staysStill(window));
}

TEST(TorusGrid, AcceptsOnlyArgumentsBeginningWithDashF) {
  {
    // "-fast" passes because only the beginning of an argument is looked at.
    auto [app, window] = startTorus({"-fast", "-f"});
    EXPECT_EQ(app->output().find("usage"), std::string::npos);
  }
  // One bad argument is enough, even after a good one. These runs do not go through startTorus,
  // which would wait for a help text that is not expected here, so they name the example number
  // themselves.
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"36", "x"}, {"36", "-f", "-g"}}) {
    auto app = App::start(arguments);
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited) << describe(status);
    EXPECT_EQ(status.code, 255);
    EXPECT_NE(app->output().find("usage: meshring [-f]\n"), std::string::npos) << app->output();
    EXPECT_TRUE(app->mappedWindows().empty());
  }
}

TEST(TorusGrid, EscQAndUpperQEndWithStatus0) {
  for (const char key : {'\x1b', 'q', 'Q'}) {
    // Traced as a number because Esc has no printable character: 27, 113 and 81.
    SCOPED_TRACE(static_cast<int>(key));
    auto [app, window] = startTorus();
    window.key(key);
    const ExitStatus status = app->waitForExit();
    // Kept apart from the code, so that an end by a signal is not mistaken for a normal exit.
    EXPECT_TRUE(status.exited) << describe(status);
    EXPECT_EQ(status.code, 0);
  }
}
