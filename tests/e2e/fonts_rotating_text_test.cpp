// Example 40: three lines of texture-font text turning about the viewing axis,
// with keys for filtering, edge cutting, pacing and distance.
#include "fonts_support.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace harness;
using namespace fonts_test;

namespace {

const std::string helpText = " h or ?  - this help.\n"
                             " a       - Alpha testing(GL_ALPHA_TEST)\n"
                             " b       - Alpha blending(GL_BLEND)\n"
                             " n       - Alpha Nothing(GL_NONE)\n"
                             " N       - Texture Filter Nearest(GL_NEAREST)\n"
                             " L       - Texture Filter Linear(GL_LINEAR)\n"
                             " m       - Nearest mipmap nearest(GL_NEAREST_MIPMAP_NEAREST)\n"
                             " M       - Linear mipmap nearest(GL_LINEAR_MIPMAP_NEAREST)\n"
                             " p       - Nearest mipmap linear(GL_NEAREST_MIPMAP_LINEAR)\n"
                             " P       - Linear mipmap linear(GL_LINEAR_MIPMAP_LINEAR)\n"
                             " t       - toggle through the above\n"
                             " +/-     - increase/decrease rotation\n"
                             " d/D     - increase/decrease distance. (near/far clipping)\n"
                             " r/R     - reset.\n"
                             " Right mouse button for context menu.\n"
                             " q/Q/ESC - exit.\n";

// The messages of the nine keys that 't' steps through, in its order.
const std::pair<char, const char*> settingMessages[] = {
    {'a', "a - Alpha testing(GL_ALPHA_TEST)\n"},
    {'b', "b - Alpha blending(GL_BLEND)\n"},
    {'n', "n - Alpha Nothing(GL_NONE)\n"},
    {'N', "N - Texture Filter Nearest(GL_NEAREST)\n"},
    {'L', "L - Texture Filter Linear(GL_LINEAR)\n"},
    {'m', "m - Nearest mipmap nearest(GL_NEAREST_MIPMAP_NEAREST)\n"},
    {'M', "M - Linear mipmap nearest(GL_LINEAR_MIPMAP_NEAREST)\n"},
    {'p', "p - Nearest mipmap linear(GL_NEAREST_MIPMAP_LINEAR)\n"},
    {'P', "P - Linear mipmap linear(GL_LINEAR_MIPMAP_LINEAR)\n"},
};

const std::string resetMessage = "r/R - reset ms_wait to 50, angle 20.0, distance 0.0\n"
                                 "a - Alpha testing(GL_ALPHA_TEST)\n"
                                 "N - Texture Filter Nearest(GL_NEAREST)\n";

// Types `keys` and returns what the program printed for them; `last` is the
// end of the output the last key gives.
std::string printedFor(App& app, const Window& window, const std::string& keys,
                       const std::string& last) {
  const std::size_t offset = app.output().size();
  window.type(keys);
  EXPECT_TRUE(waitUntil([&] {
    const std::string since = app.outputSince(offset);
    return since.size() >= last.size() &&
           since.compare(since.size() - last.size(), last.size(), last) == 0;
  })) << "after \""
      << keys << "\": " << app.outputSince(offset);
  return app.outputSince(offset);
}

// Starts the example and waits for the help it prints at start-up, so that
// later output is only what keys print.
Started startRotatingText(const std::vector<std::string>& arguments = {"40"}) {
  Started s = startWithBuiltFonts(arguments);
  EXPECT_TRUE(s.app->waitForOutput(helpText)) << s.app->output();
  return s;
}

bool anyText(const Image& image) {
  return image.countIf([](Rgb c) { return bluish(c) || reddish(c) || greenish(c); }) > 0;
}

int centreRow(const Image& image, bool (*colour)(Rgb)) {
  const auto box = image.boundsIf(colour);
  return box ? box->y + box->height / 2 : -1;
}

TEST(RotatingText, BlueRedAndGreenLinesTurnInATxfTextWindow) {
  const std::vector<std::string> runs[] = {{"40"}, {"40", "-sb"}};
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments.size() > 1 ? "-sb" : "double-buffered");
    auto [app, window] = startRotatingText(arguments);
    EXPECT_EQ(window.title(), "txf text");
    EXPECT_EQ(window.width(), 300);
    EXPECT_EQ(window.height(), 300);

    // Back to 20 degrees, nearly level: the lines stand blue over red over
    // green, on the grey clear colour.
    printedFor(*app, window, "r", resetMessage);
    const Image level = window.redrawn();
    EXPECT_GT(level.countIf(bluish), 200);
    EXPECT_GT(level.countIf(reddish), 200);
    EXPECT_GT(level.countIf(greenish), 100);
    EXPECT_LT(centreRow(level, bluish), centreRow(level, reddish));
    EXPECT_LT(centreRow(level, reddish), centreRow(level, greenish));
    EXPECT_TRUE(near(level.at(150, 5), Rgb{128, 128, 128}, 2)) << describe(level.at(150, 5));

    const auto blueBox = [](const Image& image) {
      const auto box = image.boundsIf(bluish);
      return box ? describe(*box) : "none";
    };
    const Image later =
        window.waitForPicture([&](const Image& image) { return blueBox(image) != blueBox(level); });
    EXPECT_NE(blueBox(later), blueBox(level)) << "the text does not turn";
  }
}

TEST(RotatingText, KeysPrintTheirMessages) {
  auto [app, window] = startRotatingText();
  for (const auto& [key, message] : settingMessages)
    EXPECT_EQ(printedFor(*app, window, std::string(1, key), message), message);
  const std::pair<std::string, std::string> cases[] = {
      {"-", "- ms_wait is 51\n"},
      {"+", "+ ms_wait is 50\n"},
      {"d", "d - increase distance 0.1\n"},
      {"D", "D - decrease distance 0.0\n"},
      {"h", helpText},
      {"?", helpText},
      {"R", resetMessage},
  };
  for (const auto& [keys, output] : cases)
    EXPECT_EQ(printedFor(*app, window, keys, output), output) << keys;

  // Other keys, special keys included, print nothing: only the message of the
  // 'a' after them arrives.
  const std::size_t offset = app->output().size();
  window.keysym(XK_F1);
  window.keysym(XK_Left);
  printedFor(*app, window, "xA1 a", "a - Alpha testing(GL_ALPHA_TEST)\n");
  EXPECT_EQ(app->outputSince(offset), "a - Alpha testing(GL_ALPHA_TEST)\n");
  EXPECT_EQ(app->errors(), "");
}

TEST(RotatingText, PlusFiftyTimesBringsTheWaitToZero) {
  auto [app, window] = startRotatingText();
  std::string expected;
  for (int wait = 49; wait >= 0; --wait)
    expected += "+ ms_wait is " + std::to_string(wait) + "\n";
  EXPECT_EQ(printedFor(*app, window, std::string(50, '+'), "+ ms_wait is 0\n"), expected);
  EXPECT_EQ(printedFor(*app, window, "+", "ZERO!\n"), "+ ms_wait is ZERO!\n");
  // Unpaced, the text still turns.
  EXPECT_TRUE(keepsChanging(window));
}

TEST(RotatingText, TStepsThroughTheNineSettingKeys) {
  auto [app, window] = startRotatingText();
  std::string expected;
  for (int i = 0; i < 10; ++i)
    expected += std::string("t - toggle ") + settingMessages[i % 9].second;
  // The first line comes again last: wait for all of them.
  EXPECT_EQ(printedFor(*app, window, "tttttttttt", expected), expected);
}

TEST(RotatingText, RResetsTheWaitAndTheDistance) {
  auto [app, window] = startRotatingText();
  printedFor(*app, window, "---dd", "d - increase distance 0.2\n");
  EXPECT_EQ(printedFor(*app, window, "r", resetMessage), resetMessage);
  EXPECT_EQ(printedFor(*app, window, "-d", "d - increase distance 0.1\n"),
            "- ms_wait is 51\nd - increase distance 0.1\n");
}

// The eye is 5 units from the text and the far plane 20: beyond a distance of
// 15 the text is clipped away.
TEST(RotatingText, TextBeyondTheFarPlaneVanishesAndComesBack) {
  auto [app, window] = startRotatingText();
  EXPECT_TRUE(anyText(window.waitForPicture(anyText)));
  printedFor(*app, window, std::string(151, 'd'), "d - increase distance 15.1\n");
  EXPECT_FALSE(anyText(window.waitForPicture([](const Image& image) { return !anyText(image); })));
  printedFor(*app, window, "DD", "D - decrease distance 14.9\n");
  EXPECT_TRUE(anyText(window.waitForPicture(anyText)));
}

TEST(RotatingText, AlphaMenuAndQuit) {
  auto [app, window] = startRotatingText();
  // Black pixels, leaving out the top row and left column, which lie off the
  // screen.
  const auto black = [](const Image& image) {
    return image.countIf([](Rgb c) { return near(c, colours::black, 12); },
                         {1, 1, image.width() - 1, image.height() - 1});
  };
  ASSERT_EQ(black(window.redrawn()), 0);
  // Nothing: whole glyph rectangles, their empty texels black.
  ASSERT_TRUE(chooseFromMenu(*app, window, {{1, 3}, {2, 3}}));
  const auto rectangles = [&](const Image& image) { return black(image) > 2000; };
  EXPECT_TRUE(rectangles(window.waitForPicture(rectangles)));
  ASSERT_TRUE(chooseFromMenu(*app, window, {{1, 3}, {0, 3}}));
  const auto cut = [&](const Image& image) { return black(image) == 0; };
  EXPECT_TRUE(cut(window.waitForPicture(cut)));
  ASSERT_TRUE(chooseFromMenu(*app, window, {{2, 3}}));
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status);
}

TEST(RotatingText, ExitKeysEndWithStatusZero) {
  for (char key : {'\x1b', 'q', 'Q'}) {
    auto [app, window] = startRotatingText();
    window.key(key);
    const ExitStatus status = app->waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << int(key) << ": " << describe(status);
  }
}

TEST(RotatingText, AFontThatCannotBeReadEndsWithStatusOne) {
  const std::string directory = makeTestDirectory("fonts/rotating-missing");
  auto app = App::start({"40", "-sb", "missing.txf"}, {directory, true, {}});
  const ExitStatus status = app->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 1) << describe(status);
  EXPECT_EQ(app->errors(), "Problem loading missing.txf\n");
}

// "the best." needs a full stop, which has no other case to fall back on.
TEST(RotatingText, AFontLackingADrawnCharacterAborts) {
  const std::string directory = makeTestDirectory("fonts/rotating-no-stop");
  makeFont(directory, "nostop.txf", {"-s", "24", "-c", "32-45,47-126", "DejaVu Sans"});
  auto app = App::start({"40", "nostop.txf"}, {directory, true, {}});
  const ExitStatus status = app->waitForExit();
  EXPECT_EQ(status.signal, 6) << describe(status);
  EXPECT_EQ(app->errors(), "txf: tried to access unavailable font character \".\" (46)\n");
}

} // namespace
