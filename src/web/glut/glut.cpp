// The GLUT core of the browser tour: one window with its rendering context,
// its callbacks, its menus, and the main loop's turn.
//
// GLUT programs hand over control to glutMainLoop and from then on only
// react, in callbacks, to what the window system reports. Here the window is
// a canvas and the reports are DOM events; each turn of the loop (run from
// the browser's frame or timer callbacks, see browser.cpp) does what
// freeglut's loop does on every pass: a pending resize is reported to the
// reshape callback, a posted redisplay is drawn by the display callback, and
// then the idle callback, if there is one, is called once.
#include "gl/context.h"
#include "glut/platform.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace webglut {

namespace {

// The three pending flags start true, so the first turn reports the status, then the size, and
// then draws without the program having posted anything.
struct Window {
  int width = 300, height = 300;
  unsigned mode = 0;
  std::string title;
  softgl::Context context;
  bool redisplay = true;
  bool reshapePending = true;
  // A pendingWidth of 0 means that no new size was asked for; turn() then only reports the present
  // size.
  int pendingWidth = 0, pendingHeight = 0;
  bool visible = true;
  bool statusPending = true;
  // Indexed by GLUT button number 0 to 2; 0 means no menu, which works because menu ids start at
  // 1.
  int menuForButton[3] = {0, 0, 0};

  void (*display)() = nullptr;
  void (*reshape)(int, int) = nullptr;
  void (*keyboard)(unsigned char, int, int) = nullptr;
  void (*keyboardUp)(unsigned char, int, int) = nullptr;
  void (*special)(int, int, int) = nullptr;
  void (*specialUp)(int, int, int) = nullptr;
  void (*mouse)(int, int, int, int) = nullptr;
  void (*motion)(int, int) = nullptr;
  void (*passiveMotion)(int, int) = nullptr;
  void (*visibility)(int) = nullptr;
  void (*windowStatus)(int) = nullptr;
  void (*entry)(int) = nullptr;
};

struct MenuEntry {
  std::string label;
  int value = 0;
  int submenu = 0; // not 0: the entry opens this menu
};

struct Menu {
  void (*callback)(int) = nullptr;
  std::vector<MenuEntry> entries;
};

// A one-shot timer: due is a moment in milliseconds on the platform::now() clock, and turn()
// removes the entry before calling it.
struct Timer {
  double due;
  void (*callback)(int);
  int value;
};

std::unique_ptr<Window> window;
// A destroyed menu leaves a null slot, so the ids of later menus do not shift; code that uses an
// id has to test for null.
std::vector<std::unique_ptr<Menu>> menus; // menu n is menus[n - 1]
int currentMenu = 0;
bool menuOpen = false;
void (*idle)() = nullptr;
// The idle callback is held back until this moment on the platform::now() clock; 0 lets it run at
// the next turn.
double idleWakeAt = 0;
std::vector<Timer> timers;
int modifiers = 0;
double startTime = 0;
bool initialised = false;
// Until glutMainLoop sets this, redisplays, timers and the idle callback are only recorded, and
// its first scheduleNextTurn() picks them up.
bool looping = false;

unsigned initMode = GLUT_RGB | GLUT_SINGLE;
int initWidth = 300, initHeight = 300, initX = -1, initY = -1;
std::string gameModeString;
bool gameMode = false;

Window* current() {
  return window.get();
}

// The canvas rows run from the top, GL's from the bottom; the alpha of the
// colour buffer is not the window's transparency, so it is made opaque.
void present(const std::uint8_t* rgba, int width, int height) {
  // Kept between calls so that a steady window size needs no new allocation for each frame.
  static std::vector<std::uint8_t> frame;
  frame.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // With a height of 3, target row 0 comes from source row 2. The cast comes before the
    // multiplication so that the offset is computed in size_t, not int.
    const std::uint8_t* source = rgba + static_cast<std::size_t>(height - 1 - y) * width * 4;
    std::uint8_t* target = frame.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      target[x * 4 + 0] = source[x * 4 + 0];
      target[x * 4 + 1] = source[x * 4 + 1];
      target[x * 4 + 2] = source[x * 4 + 2];
      target[x * 4 + 3] = 255;
    }
  }
  platform::show(frame.data(), width, height);
}

// Keeps the window's size and its context's size equal, and at least 1 by 1.
void resizeContext(Window& w, int width, int height) {
  w.width = std::max(1, width);
  w.height = std::max(1, height);
  w.context.resize(w.width, w.height);
}

// Asks for one turn at the earliest moment anything is due: with the idle callback asleep for 16
// ms more and a timer due in 5 ms, the delay is 5. A delay still at -1 means there is nothing to
// wait for, so no turn is requested and the next event has to start one.
void scheduleNextTurn() {
  Window* w = current();
  if (!w)
    return;
  const double now = platform::now();
  double delay = -1;
  // A redisplay of a hidden window does not count: turn() leaves it posted, so counting it would
  // request turns with no delay for as long as the window stays hidden.
  if ((w->redisplay && w->visible) || w->reshapePending || w->statusPending)
    delay = 0;
  else if (idle)
    delay = std::max(0.0, idleWakeAt - now);
  for (const Timer& t : timers) {
    const double d = std::max(0.0, t.due - now);
    delay = delay < 0 ? d : std::min(delay, d);
  }
  if (delay >= 0)
    platform::requestTurn(delay);
}

// Cancels a sleep set by sleepIdle(), since an event may have changed what the idle callback has
// to do.
void wakeIdle() {
  idleWakeAt = 0;
  scheduleNextTurn();
}

// The menu tree as the page draws it: one line a menu, "id:entry|entry...",
// each entry "v<value>:<label>" or "s<submenu>:<label>", labels with '|' and
// newlines replaced.
std::string menuDescription(int menu, std::vector<int>& seen) {
  // The list of seen menus ends the recursion when submenus form a cycle, and gives a submenu
  // reached by two paths a single line. Ids out of range and destroyed menus add no line.
  if (menu < 1 || menu > static_cast<int>(menus.size()) || !menus[menu - 1] ||
      std::find(seen.begin(), seen.end(), menu) != seen.end())
    return "";
  seen.push_back(menu);
  std::string line = std::to_string(menu) + ":";
  std::string children;
  bool first = true;
  for (const MenuEntry& e : menus[menu - 1]->entries) {
    std::string label = e.label;
    std::replace(label.begin(), label.end(), '|', '/');
    std::replace(label.begin(), label.end(), '\n', ' ');
    line += first ? "" : "|";
    first = false;
    // A menu 1 with "Quit" of value 3 and "Size" opening menu 2 gives "1:v3:Quit|s2:Size",
    // followed by menu 2's line. Submenu lines are gathered in children so that they do not break
    // into the parent's line.
    if (e.submenu) {
      line += "s" + std::to_string(e.submenu) + ":" + label;
      children += menuDescription(e.submenu, seen);
    } else {
      line += "v" + std::to_string(e.value) + ":" + label;
    }
  }
  return line + "\n" + children;
}

} // namespace

// Status comes before size and size before drawing, so the display callback runs with the size
// already reported and the viewport set. The last step requests the following turn from whatever
// the callbacks left pending.
void turn() {
  Window* w = current();
  if (!w)
    return;
  softgl::makeCurrent(&w->context);
  if (w->statusPending) {
    // Each flag is cleared before its callbacks run, so a request made inside a callback stays set
    // for the next turn.
    w->statusPending = false;
    if (w->windowStatus)
      w->windowStatus(w->visible ? GLUT_FULLY_RETAINED : GLUT_HIDDEN);
    if (w->visibility)
      w->visibility(w->visible ? GLUT_VISIBLE : GLUT_NOT_VISIBLE);
  }
  if (w->reshapePending) {
    w->reshapePending = false;
    // The canvas is reopened only for a size that really differs; the first turn passes by here,
    // as glutCreateWindow has already opened it.
    if (w->pendingWidth > 0 && (w->pendingWidth != w->width || w->pendingHeight != w->height)) {
      resizeContext(*w, w->pendingWidth, w->pendingHeight);
      platform::openCanvas(w->width, w->height, w->title.c_str(), gameMode);
    }
    w->pendingWidth = 0;
    if (w->reshape)
      w->reshape(w->width, w->height);
    else
      glViewport(0, 0, w->width, w->height);
    w->redisplay = true;
  }
  if (w->redisplay && w->visible) {
    // Clearing this after the display callback would lose a glutPostRedisplay made inside it, and
    // with it any animation that reposts itself.
    w->redisplay = false;
    if (w->display)
      w->display();
  }
  // Read once for the whole pass, so a timer callback that sets itself again with a positive delay
  // waits for a later turn instead of running again in this loop.
  const double now = platform::now();
  for (std::size_t i = 0; i < timers.size();) {
    if (timers[i].due <= now) {
      // The timer is copied and erased before the call because the callback may add timers, which
      // can move the vector's storage. The index stays put, as the next timer has moved into this
      // place.
      const Timer t = timers[i];
      timers.erase(timers.begin() + static_cast<long>(i));
      t.callback(t.value);
    } else {
      ++i;
    }
  }
  if (idle && !menuOpen && now >= idleWakeAt) {
    // Reset before the call so that a sleepIdle() made inside the idle callback holds; a callback
    // that does not sleep is called again on the next turn.
    idleWakeAt = 0;
    idle();
  }
  scheduleNextTurn();
}

// The same test that gives scheduleNextTurn() a delay of 0, without idle and timers; a new kind of
// pending work has to be added to both.
bool workPending() {
  const Window* w = current();
  return w && ((w->redisplay && w->visible) || w->reshapePending || w->statusPending);
}

// Only notes the time and requests no turn. Called from the idle callback, it takes effect through
// the scheduleNextTurn() that ends the turn.
void sleepIdle(double milliseconds) {
  idleWakeAt = platform::now() + milliseconds;
}

// Runs the callback at once, not in a turn. Keys are dropped while a menu is open, and a key with
// no callback still wakes the idle callback.
void keyEvent(int key, bool special, bool down, int x, int y, int mods) {
  Window* w = current();
  if (!w || menuOpen)
    return;
  softgl::makeCurrent(&w->context);
  // glutGetModifiers() reads this during the callback; it goes back to 0 afterwards.
  modifiers = mods;
  if (special) {
    if (down && w->special)
      w->special(key, x, y);
    else if (!down && w->specialUp)
      w->specialUp(key, x, y);
  } else {
    const auto c = static_cast<unsigned char>(key);
    if (down && w->keyboard)
      w->keyboard(c, x, y);
    else if (!down && w->keyboardUp)
      w->keyboardUp(c, x, y);
  }
  modifiers = 0;
  wakeIdle();
}

void mouseEvent(int button, bool down, int x, int y, int mods) {
  Window* w = current();
  if (!w || menuOpen)
    return;
  softgl::makeCurrent(&w->context);
  // The range test guards the array index. Buttons outside 0 to 2 can have no menu and go on to
  // the mouse callback.
  if (button >= 0 && button < 3 && w->menuForButton[button] != 0) {
    // A button with a menu attached opens the menu and reaches no callback.
    if (down) {
      std::vector<int> seen;
      platform::openMenu(menuDescription(w->menuForButton[button], seen), x, y);
    }
    // The release ends here as well, so the mouse callback does not get an up without its down.
    return;
  }
  modifiers = mods;
  if (w->mouse)
    w->mouse(button, down ? GLUT_DOWN : GLUT_UP, x, y);
  modifiers = 0;
  wakeIdle();
}

// Exactly one of the two motion callbacks applies, chosen by whether a button is held.
void motionEvent(int x, int y, bool buttonHeld) {
  Window* w = current();
  if (!w || menuOpen)
    return;
  softgl::makeCurrent(&w->context);
  if (buttonHeld && w->motion)
    w->motion(x, y);
  else if (!buttonHeld && w->passiveMotion)
    w->passiveMotion(x, y);
  wakeIdle();
}

// A report that repeats the present state is ignored. The callbacks are left to the next turn, and
// a window that reappears is redrawn.
void visibilityEvent(bool visible) {
  Window* w = current();
  if (!w || w->visible == visible)
    return;
  w->visible = visible;
  w->statusPending = true;
  if (visible)
    w->redisplay = true;
  wakeIdle();
}

// While the menu is open, input is dropped and turn() skips the idle callback; closing it starts
// both again.
void menuOpened(bool open) {
  menuOpen = open;
  if (!open)
    wakeIdle();
}

void menuChosen(int menu, int value) {
  menuOpen = false;
  if (Window* w = current())
    softgl::makeCurrent(&w->context);
  if (menu >= 1 && menu <= static_cast<int>(menus.size()) && menus[menu - 1] &&
      menus[menu - 1]->callback) {
    // The chosen menu is current while its callback runs, so glutGetMenu() and glutAddMenuEntry()
    // act on it. The earlier menu is restored afterwards, even if the callback selected another.
    const int saved = currentMenu;
    currentMenu = menu;
    menus[menu - 1]->callback(value);
    currentMenu = saved;
  }
  wakeIdle();
}

} // namespace webglut

using namespace webglut;

extern "C" {

void glutInit(int* argc, char** argv) {
  // A second call leaves the start time alone, so GLUT_ELAPSED_TIME does not jump back.
  if (!initialised) {
    initialised = true;
    startTime = platform::now();
  }
  if (!argc || !argv)
    return;
  // freeglut's own options are taken out of the arguments; on a page only
  // -geometry means anything.
  int kept = 1;
  // Kept arguments move down over the removed ones: "prog -geometry 640x480 -x" becomes "prog -x"
  // with a count of 2 and an initial size of 640 by 480. An option whose value is missing at the
  // end is kept.
  for (int i = 1; i < *argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "-display") == 0 && i + 1 < *argc) {
      ++i;
    } else if (std::strcmp(a, "-geometry") == 0 && i + 1 < *argc) {
      int w = 0, h = 0;
      // A position after the size, as in 640x480+10+10, is ignored: both numbers have been read by
      // then.
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        initWidth = w;
        initHeight = h;
      }
    } else if (std::strcmp(a, "-direct") == 0 || std::strcmp(a, "-indirect") == 0 ||
               std::strcmp(a, "-iconic") == 0 || std::strcmp(a, "-sync") == 0 ||
               std::strcmp(a, "-gldebug") == 0) {
      // accepted, no effect
    } else {
      argv[kept++] = argv[i];
    }
  }
  for (int i = kept; i < *argc; ++i)
    argv[i] = nullptr;
  *argc = kept;
}

void glutInitDisplayMode(unsigned int mode) {
  initMode = mode;
}

void glutInitWindowSize(int width, int height) {
  if (width > 0 && height > 0) {
    initWidth = width;
    initHeight = height;
  }
}

void glutInitWindowPosition(int x, int y) {
  initX = x;
  initY = y;
}

// There is one window, always with id 1. Creating another replaces it, and the new one starts with
// no callbacks and no attached menus.
int glutCreateWindow(const char* title) {
  if (!initialised)
    glutInit(nullptr, nullptr);
  window = std::make_unique<Window>();
  Window& w = *window;
  w.mode = initMode;
  w.title = title ? title : "";
  softgl::Context& c = w.context;
  c.doubleBuffered = (initMode & GLUT_DOUBLE) != 0;
  c.hasAlpha = (initMode & GLUT_ALPHA) != 0;
  c.hasDepth = (initMode & GLUT_DEPTH) != 0;
  c.hasStencil = (initMode & GLUT_STENCIL) != 0;
  c.hasAccum = (initMode & GLUT_ACCUM) != 0;
  // A single-buffered window has no back buffer to draw in, so drawing and reading both use the
  // front.
  c.drawBuffer = c.readBuffer = c.doubleBuffered ? GL_BACK : GL_FRONT;
  c.present = present;
  int width = initWidth, height = initHeight;
  if (gameMode) {
    width = platform::screenWidth();
    height = platform::screenHeight();
  }
  resizeContext(w, width, height);
  // GL's initial viewport and scissor box cover the whole window; elements 2 and 3 are width and
  // height.
  c.viewport[2] = w.width;
  c.viewport[3] = w.height;
  c.scissor[2] = w.width;
  c.scissor[3] = w.height;
  softgl::makeCurrent(&c);
  platform::openCanvas(w.width, w.height, w.title.c_str(), gameMode);
  return 1;
}

void glutDestroyWindow(int) {
  // The context lives inside the window, so it must stop being current before the window is freed.
  softgl::makeCurrent(nullptr);
  window.reset();
}

int glutGetWindow() {
  return window ? 1 : 0;
}

void glutSetWindow(int) {
  if (window)
    softgl::makeCurrent(&window->context);
}

void glutSetWindowTitle(const char* title) {
  if (window && title) {
    window->title = title;
    platform::setTitle(title);
  }
}

void glutReshapeWindow(int width, int height) {
  if (!window || width <= 0 || height <= 0)
    return;
  // A request for the present size is dropped only when no other is waiting: at 300 by 300, asking
  // for 500 by 500 and then 300 by 300 has to overwrite the first request.
  if (width == window->width && height == window->height && window->pendingWidth == 0)
    return;
  window->pendingWidth = width;
  window->pendingHeight = height;
  window->reshapePending = true;
  scheduleNextTurn();
}

void glutPositionWindow(int, int) {}

void glutFullScreen() {
  if (!window)
    return;
  gameMode = true;
  glutReshapeWindow(platform::screenWidth(), platform::screenHeight());
}

void glutPostRedisplay() {
  if (!window)
    return;
  // Several posts before the next turn set the same flag and lead to one drawing.
  window->redisplay = true;
  if (looping)
    scheduleNextTurn();
}

void glutSwapBuffers() {
  Window* w = current();
  if (!w)
    return;
  softgl::Context& c = w->context;
  if (c.doubleBuffered) {
    // The back buffer is assigned to the front, not exchanged with it, so it still holds the
    // picture just shown.
    c.front = c.back;
    present(c.front.data(), c.width, c.height);
  } else {
    present(c.front.data(), c.width, c.height);
  }
}

void glutMainLoop() {
  looping = true;
  scheduleNextTurn();
  platform::runLoop();
}

void glutLeaveMainLoop() {
  std::exit(0);
}

// This and the other window callbacks are stored in the window, so they have to be set after
// glutCreateWindow; before it they are ignored.
void glutDisplayFunc(void (*callback)()) {
  if (window)
    window->display = callback;
}
void glutReshapeFunc(void (*callback)(int, int)) {
  if (window)
    window->reshape = callback;
}
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
  if (window)
    window->keyboard = callback;
}
void glutKeyboardUpFunc(void (*callback)(unsigned char, int, int)) {
  if (window)
    window->keyboardUp = callback;
}
void glutSpecialFunc(void (*callback)(int, int, int)) {
  if (window)
    window->special = callback;
}
void glutSpecialUpFunc(void (*callback)(int, int, int)) {
  if (window)
    window->specialUp = callback;
}
void glutMouseFunc(void (*callback)(int, int, int, int)) {
  if (window)
    window->mouse = callback;
}
void glutMotionFunc(void (*callback)(int, int)) {
  if (window)
    window->motion = callback;
}
void glutPassiveMotionFunc(void (*callback)(int, int)) {
  if (window)
    window->passiveMotion = callback;
}
void glutVisibilityFunc(void (*callback)(int)) {
  if (window) {
    window->visibility = callback;
    // Makes the next turn report the present state to the new callback, without waiting for a
    // change.
    window->statusPending = true;
  }
}
void glutWindowStatusFunc(void (*callback)(int)) {
  if (window) {
    window->windowStatus = callback;
    window->statusPending = true;
  }
}
void glutEntryFunc(void (*callback)(int)) {
  if (window)
    window->entry = callback;
}
// The idle callback belongs to no window. Setting it also ends any sleep the previous one asked
// for; null stops idle calls.
void glutIdleFunc(void (*callback)()) {
  idle = callback;
  idleWakeAt = 0;
  if (looping)
    scheduleNextTurn();
}
void glutTimerFunc(unsigned int milliseconds, void (*callback)(int), int value) {
  if (!callback)
    return;
  timers.push_back({platform::now() + milliseconds, callback, value});
  if (looping)
    scheduleNextTurn();
}

int glutCreateMenu(void (*callback)(int)) {
  auto menu = std::make_unique<Menu>();
  menu->callback = callback;
  menus.push_back(std::move(menu));
  // The new menu becomes current, so the entries added next go into it. Its id is its place in the
  // list counted from 1, and ids are not reused.
  currentMenu = static_cast<int>(menus.size());
  return currentMenu;
}
void glutDestroyMenu(int menu) {
  if (menu >= 1 && menu <= static_cast<int>(menus.size()))
    menus[menu - 1].reset();
}
int glutGetMenu() {
  return currentMenu;
}
void glutSetMenu(int menu) {
  if (menu >= 1 && menu <= static_cast<int>(menus.size()) && menus[menu - 1])
    currentMenu = menu;
}
void glutAddMenuEntry(const char* label, int value) {
  if (currentMenu >= 1 && menus[currentMenu - 1])
    menus[currentMenu - 1]->entries.push_back({label ? label : "", value, 0});
}
void glutAddSubMenu(const char* label, int submenu) {
  // The submenu's id is stored unchecked; menuDescription() leaves out the line of one that does
  // not exist.
  if (currentMenu >= 1 && menus[currentMenu - 1])
    menus[currentMenu - 1]->entries.push_back({label ? label : "", 0, submenu});
}
void glutAttachMenu(int button) {
  // Attaches whichever menu is current now; a later glutSetMenu() does not change the button.
  if (window && button >= 0 && button < 3)
    window->menuForButton[button] = currentMenu;
}
void glutDetachMenu(int button) {
  if (window && button >= 0 && button < 3)
    window->menuForButton[button] = 0;
}

int glutGet(GLenum what) {
  Window* w = current();
  switch (what) {
  case GLUT_WINDOW_X: return 0;
  case GLUT_WINDOW_Y: return 0;
  case GLUT_WINDOW_WIDTH: return w ? w->width : 0;
  case GLUT_WINDOW_HEIGHT: return w ? w->height : 0;
  // The buffer sizes follow from the mode the window was created with, not from a query to the
  // context.
  case GLUT_WINDOW_BUFFER_SIZE: return w ? ((w->mode & GLUT_ALPHA) ? 32 : 24) : 0;
  case GLUT_WINDOW_STENCIL_SIZE: return w && (w->mode & GLUT_STENCIL) ? 8 : 0;
  case GLUT_WINDOW_DEPTH_SIZE: return w && (w->mode & GLUT_DEPTH) ? 24 : 0;
  case GLUT_WINDOW_DOUBLEBUFFER: return w && (w->mode & GLUT_DOUBLE) ? 1 : 0;
  case GLUT_WINDOW_RGBA: return w && !(w->mode & GLUT_INDEX) ? 1 : 0;
  case GLUT_SCREEN_WIDTH: return platform::screenWidth();
  case GLUT_SCREEN_HEIGHT: return platform::screenHeight();
  // A canvas shows true colour only: there are no colour-index windows.
  case GLUT_DISPLAY_MODE_POSSIBLE: return (initMode & GLUT_INDEX) ? 0 : 1;
  case GLUT_INIT_WINDOW_X: return initX;
  case GLUT_INIT_WINDOW_Y: return initY;
  case GLUT_INIT_WINDOW_WIDTH: return initWidth;
  case GLUT_INIT_WINDOW_HEIGHT: return initHeight;
  case GLUT_INIT_DISPLAY_MODE: return static_cast<int>(initMode);
  case GLUT_ELAPSED_TIME: return static_cast<int>(platform::now() - startTime);
  default: return -1;
  }
}

// Set only during keyboard, special and mouse callbacks; 0 at any other time, including in motion
// callbacks.
int glutGetModifiers() {
  return modifiers;
}

void glutSetColor(int, GLfloat, GLfloat, GLfloat) {}

void glutGameModeString(const char* mode) {
  gameModeString = mode ? mode : "";
}

// Game mode changes the screen's mode for a window that covers it; a page
// cannot change the screen, so the window is a canvas of the screen's size.
int glutEnterGameMode() {
  // Has to come before glutCreateWindow, which takes the screen's size instead of the initial size
  // when this is set.
  gameMode = true;
  return glutCreateWindow("");
}

void glutLeaveGameMode() {
  gameMode = false;
}

int glutGameModeGet(GLenum what) {
  switch (what) {
  case GLUT_GAME_MODE_ACTIVE: return gameMode ? 1 : 0;
  case GLUT_GAME_MODE_POSSIBLE: return 1;
  case GLUT_GAME_MODE_WIDTH: return platform::screenWidth();
  case GLUT_GAME_MODE_HEIGHT: return platform::screenHeight();
  default: return -1;
  }
}

} // extern "C"
