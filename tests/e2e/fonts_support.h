// Shared by the window tests of the texture-font examples (37 to 40): fixture
// fonts made with mktxf, starting an example in a chosen directory, choosing
// entries of a GLUT pop-up menu, and colour tests for text pixels.
#pragma once

#include "example_session.h"
#include "xharness/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fonts_test {

using harness::waitUntil;

using harness::App;
using harness::Image;
using harness::Rgb;
using harness::Window;

using harness::Started;

// Starts example `arguments[0]` in `directory` and waits for its first frame.
inline Started startIn(const std::string& directory, const std::vector<std::string>& arguments) {
  harness::LaunchOptions options;
  options.workingDirectory = directory;
  return harness::startExample(arguments, options);
}

// Starts an example in the directory of the fonts the build makes.
inline Started startWithBuiltFonts(const std::vector<std::string>& arguments) {
  return startIn(GLTOUR_FONT_DIR, arguments);
}

// Runs mktxf with `options`, writing `directory`/`name`; fails the test when
// it does not succeed. Returns the file's path.
inline std::string makeFont(const std::string& directory, const std::string& name,
                            const std::vector<std::string>& options) {
  std::vector<std::string> command{GLTOUR_MKTXF};
  command.insert(command.end(), options.begin(), options.end());
  const std::string path = directory + "/" + name;
  command.push_back(path);
  auto tool = App::startProgram(command, {directory, false, {}});
  const harness::ExitStatus status = tool->waitForExit();
  EXPECT_TRUE(status.exited && status.code == 0)
      << harness::describe(status) << ": " << tool->output() << tool->errors();
  return path;
}

inline std::vector<unsigned char> readBytes(const std::string& path) {
  const std::string bytes = harness::readFile(path);
  return {bytes.begin(), bytes.end()};
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A mapped window of the program that was not mapped when `known` was taken.
inline std::optional<Window> waitForNewWindow(App& app, const std::set<harness::WindowId>& known) {
  std::optional<Window> found;
  waitUntil([&] {
    for (const Window& w : app.mappedWindows())
      if (!known.count(w.id()))
        found = w;
    return found.has_value();
  });
  return found;
}

inline std::set<harness::WindowId> mappedIds(App& app) {
  std::set<harness::WindowId> ids;
  for (const Window& w : app.mappedWindows())
    ids.insert(w.id());
  return ids;
}

// One step through a GLUT menu: the entry at `index` of a menu with `count`
// entries.
struct MenuStep {
  int index;
  int count;
};

// Chooses a menu entry as a user does: presses the right button in `window`,
// moves onto each step's entry in turn (an entry with a sub-menu opens it)
// and releases the button on the last one. GLUT menus stack their entries in
// rows of equal height between two thin borders; the middle of a row is
// close enough to its centre whatever the border. freeglut takes a release
// over an entry of a sub-menu for the end of a press-and-drag, not for a
// choice, and always leaves the menus open; a click on the entry then chooses
// it. True once every menu window is unmapped again, or the program has ended.
[[nodiscard]] inline bool chooseFromMenu(App& app, const Window& window,
                                         const std::vector<MenuStep>& path) {
  std::set<harness::WindowId> known = mappedIds(app);
  window.press(3, window.width() / 2, window.height() / 2);
  int x = 0, y = 0;
  std::optional<Window> menu;
  for (const MenuStep& step : path) {
    menu = waitForNewWindow(app, known);
    if (!menu) {
      ADD_FAILURE() << "no menu opened for entry " << step.index << " of " << step.count;
      return false;
    }
    known.insert(menu->id());
    x = menu->width() / 2;
    y = menu->height() * (2 * step.index + 1) / (2 * step.count);
    menu->movePointer(x, y);
  }
  menu->release(3, x, y);
  if (path.size() > 1)
    menu->click(3, x, y);
  if (app.waitForMenusClosed())
    return true;
  ADD_FAILURE() << "the menus stay open";
  return false;
}

// Chooses a menu entry (see chooseFromMenu) and returns the picture of a frame
// drawn after the menus closed, which shows the choice.
inline Image pictureAfterChoosing(App& app, const Window& window,
                                  const std::vector<MenuStep>& path) {
  if (!chooseFromMenu(app, window, path))
    return {};
  return window.redrawn();
}

// Text and glyph colours: a channel well above the other two.
inline bool reddish(Rgb c) {
  return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
}
inline bool bluish(Rgb c) {
  return c.b > 120 && c.b > 2 * c.r && c.b > 2 * c.g;
}
inline bool greenish(Rgb c) {
  return c.g > 120 && c.g > 2 * c.r && c.g > 2 * c.b;
}

// The text cube's picture once its font is loaded: blue text on green faces.
inline bool showsTextOnFaces(const Image& picture) {
  return picture.countIf(greenish) > 10000 && picture.countIf(bluish) > 300;
}

} // namespace fonts_test
