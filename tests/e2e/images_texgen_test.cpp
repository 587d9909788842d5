// Example 27: stripes from generated texture coordinates on a turning teapot,
// the help text and the key messages.
#include "images_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace harness;
using images_test::startExample;

namespace {

constexpr int windowSize = 256;

std::string helpText(const char* animation, const char* step) {
  return std::string(" h/?    - this help.\n"
                     " e/E    - Set Eye Linear.\n"
                     " o/O    - Set Object Linear.\n"
                     " s/S    - Set Coef slanted.\n"
                     " x/X    - Set Coef zero.\n"
                     " r/R    - Reset defaults.\n") +
         " a/A    - Toggle animation. (now " + animation + ")\n" +
         " +/-    - increase/decrease angle change per interations. (now " + step + ")\n" +
         " ESC/q  - exit.\n";
}

// Sends `key` and expects exactly `text` to be printed for it.
void expectKeyPrints(App& app, const Window& window, char key, const std::string& text) {
  const std::size_t before = app.output().size();
  const int seen = occurrences(app.output(), text);
  window.key(key);
  ASSERT_TRUE(app.waitForOutput(text, defaultTimeout, seen + 1))
      << "after " << key << ": " << app.outputSince(before);
  EXPECT_EQ(app.outputSince(before), text) << "after " << key;
}

TEST(TexgenStripes, PrintsItsHelpAtStartAndOnHOrQuestionMark) {
  auto app = App::start({"27"});
  ASSERT_TRUE(app->waitForOutput(" ESC/q  - exit.\n"));
  const std::string& output = app->output();
  const std::size_t catalogueLine = output.find('\n') + 1;
  EXPECT_EQ(output.substr(catalogueLine), helpText("On", "0.100000"));
  auto window = app->waitForFirstFrame();
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->width(), windowSize);
  EXPECT_EQ(window->height(), windowSize);
  for (const char key : {'h', '?'})
    expectKeyPrints(*app, *window, key, helpText("On", "0.100000"));
}

TEST(TexgenStripes, KeysPrintTheirLinesWithTheKeyAsTyped) {
  auto [app, window] = startExample("27");
  const std::pair<char, std::string> steps[] = {
      {'e', "e - Set Eye Linear.\n"},
      {'E', "E - Set Eye Linear.\n"},
      {'o', "o - Set Object Linear.\n"},
      {'O', "O - Set Object Linear.\n"},
      {'s', "s - Set Coef slanted.\n"},
      {'S', "S - Set Coef slanted.\n"},
      {'x', "x - Set Coef zero.\n"},
      {'X', "X - Set Coef zero.\n"},
      {'a', "a - Toggle animation. (now Off)\n"},
      {'h', helpText("Off", "0.100000")},
      {'+', "+ increased angle change to 0.200000 degrees\n"},
      {'+', "+ increased angle change to 0.400000 degrees\n"},
      {'?', helpText("Off", "0.400000")},
      {'r', "r - Reset defaults.\n"}, // the step, not the animation switch
      {'h', helpText("Off", "0.100000")},
      {'A', "A - Toggle animation. (now On)\n"},
      {'-', "- decreased angle change to 0.050000 degrees\n"},
      {'-', "- decreased angle change to 0.025000 degrees\n"},
      {'R', "R - Reset defaults.\n"},
      {'h', helpText("On", "0.100000")},
  };
  for (const auto& [key, text] : steps)
    expectKeyPrints(*app, window, key, text);
  // Unknown keys print nothing: only the help that follows them appears.
  window.type("zZ1 b");
  expectKeyPrints(*app, window, 'h', helpText("On", "0.100000"));
}

// ---------------------------------------------------------------------------
// The stripes

using Mask = std::vector<bool>; // GL order: row 0 at the bottom

Mask maskOf(const Image& picture, bool (*test)(Rgb)) {
  Mask mask(windowSize * windowSize);
  for (int y = 0; y < windowSize; ++y)
    for (int x = 0; x < windowSize; ++x)
      mask[y * windowSize + x] = test(picture.atGl(x, y));
  return mask;
}

bool onTeapot(Rgb c) {
  return c != colours::black;
}
// Lit red texels, or red-dominated blends at a stripe's edge.
bool onStripe(Rgb c) {
  return c.r > c.g && c.r > 30;
}

int count(const Mask& mask) {
  int n = 0;
  for (const bool b : mask)
    n += b;
  return n;
}

// `mask` turned by `degrees` counter-clockwise about the window's centre,
// where the teapot's rotation axis meets the screen (nearest pixel).
Mask rotated(const Mask& mask, double degrees) {
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double centre = windowSize / 2.0;
  Mask out(mask.size());
  for (int y = 0; y < windowSize; ++y)
    for (int x = 0; x < windowSize; ++x) {
      const double qx = x + 0.5 - centre, qy = y + 0.5 - centre;
      const int px = static_cast<int>(std::floor(c * qx + s * qy + centre));
      const int py = static_cast<int>(std::floor(-s * qx + c * qy + centre));
      if (px >= 0 && py >= 0 && px < windowSize && py < windowSize)
        out[y * windowSize + x] = mask[py * windowSize + px];
    }
  return out;
}

double overlap(const Mask& a, const Mask& b) { // intersection over union
  int both = 0, either = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    both += a[i] && b[i];
    either += a[i] || b[i];
  }
  return either ? double(both) / either : 0.0;
}

int differing(const Mask& a, const Mask& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    n += a[i] != b[i];
  return n;
}

// The turn, in whole degrees, that best carries silhouette `from` onto `to`.
int turnBetween(const Mask& from, const Mask& to) {
  int best = 0;
  double bestOverlap = -1.0;
  for (int degrees = 0; degrees < 360; ++degrees) {
    const double o = overlap(rotated(from, degrees), to);
    if (o > bestOverlap) {
      bestOverlap = o;
      best = degrees;
    }
  }
  return best;
}

// With the plane x = 0 in eye coordinates, s is the eye x coordinate, which
// the orthographic view spreads from -3.5 to 3.5 over the window's width. The
// red texels cover s from k to k + 5/32 for every integer k; a column counts
// as on a stripe when it comes within a pixel of one.
bool columnOnEyeStripe(int x) {
  constexpr double pixel = 7.0 / windowSize;
  const double left = -3.5 + x * pixel - pixel, right = left + 3.0 * pixel;
  for (int k = -4; k <= 4; ++k)
    if (right > k && left < k + 5.0 / 32.0)
      return true;
  return false;
}

double fractionOnEyeStripes(const Mask& stripes) {
  int on = 0;
  for (int y = 0; y < windowSize; ++y)
    for (int x = 0; x < windowSize; ++x)
      on += stripes[y * windowSize + x] && columnOnEyeStripe(x);
  return double(on) / count(stripes);
}

class Teapot {
public:
  explicit Teapot(const char* number) : started(startExample(number)) {}

  App& app() { return *started.app; }
  const Window& window() const { return started.window; }

  // Stops the animation and returns the still picture.
  Image stop() {
    toggle('a', "a - Toggle animation. (now Off)\n");
    return window().stillPicture();
  }

  // Lets the teapot turn until its silhouette has clearly moved (by some 45
  // degrees: the silhouette covers about 14500 pixels), then stops it.
  Image turnFrom(const Image& still) {
    toggle('A', "A - Toggle animation. (now On)\n");
    const Mask before = maskOf(still, onTeapot);
    window().waitForPicture(
        [&](const Image& now) { return differing(maskOf(now, onTeapot), before) > 9000; });
    return stop();
  }

private:
  void toggle(char key, const std::string& line) {
    const int seen = occurrences(app().output(), line);
    window().key(key);
    EXPECT_TRUE(app().waitForOutput(line, defaultTimeout, seen + 1));
  }

  images_test::Started started;
};

TEST(TexgenStripes, ObjectLinearStripesTurnWithTheTeapot) {
  Teapot teapot("27");
  const Image first = teapot.stop();
  const Image second = teapot.turnFrom(first);

  const Mask shapeBefore = maskOf(first, onTeapot), shapeAfter = maskOf(second, onTeapot);
  const Mask redBefore = maskOf(first, onStripe), redAfter = maskOf(second, onStripe);
  ASSERT_GT(count(redBefore), 500) << "no red stripes";
  ASSERT_GT(count(shapeBefore) - count(redBefore), 3 * count(redBefore)) << "not mostly green";

  const int turn = turnBetween(shapeBefore, shapeAfter);
  SCOPED_TRACE("turned by " + std::to_string(turn) + " degrees");
  ASSERT_TRUE(turn >= 10 && turn <= 350);
  EXPECT_GT(overlap(rotated(shapeBefore, turn), shapeAfter), 0.95);
  // The stripes moved on the screen, exactly as far as the teapot turned.
  EXPECT_LT(overlap(redBefore, redAfter), 0.3);
  EXPECT_GT(overlap(rotated(redBefore, turn), redAfter), 0.75);
}

TEST(TexgenStripes, EyeLinearStripesStayPutWhileTheTeapotTurns) {
  Teapot teapot("27");
  teapot.stop();
  const int frames = teapot.window().frames();
  expectKeyPrints(teapot.app(), teapot.window(), 'e', "e - Set Eye Linear.\n");
  ASSERT_TRUE(teapot.window().waitForFrames(frames));
  const Image first = teapot.window().stillPicture();
  const Image second = teapot.turnFrom(first);

  const Mask redBefore = maskOf(first, onStripe), redAfter = maskOf(second, onStripe);
  ASSERT_GT(count(redBefore), 500) << "no red stripes";
  ASSERT_GT(count(redAfter), 500) << "no red stripes";
  const int turn = turnBetween(maskOf(first, onTeapot), maskOf(second, onTeapot));
  SCOPED_TRACE("turned by " + std::to_string(turn) + " degrees");
  ASSERT_TRUE(turn >= 10 && turn <= 350);
  // The same upright screen columns at both angles.
  EXPECT_GT(fractionOnEyeStripes(redBefore), 0.98);
  EXPECT_GT(fractionOnEyeStripes(redAfter), 0.98);
}

} // namespace
