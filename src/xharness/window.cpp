// A program's window: pictures, frame counting, XTest input, window requests
// and recordings of the frames it draws.
#include "harness.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace harness {

namespace {

using Clock = std::chrono::steady_clock;

// Drives one window from outside, as a user would, and watches what it draws. Input goes to the X
// server through XTest, or straight to the window in sendKey(), while pictures are read back with
// grab(). Waiting is polling: pumping events updates the XServer's window list and frame counts,
// and the conditions are tested against those. To catch the effect of an action, read frames()
// first, act, then wait for a higher count. Recorder builds on this to keep a timed series of
// pictures.
Display* display() {
  return XServer::instance().display();
}

void pause() {
  std::this_thread::sleep_for(Milliseconds{3});
}

// Waits until `done` holds, pumping X events; false on time-out.
bool waitUntil(const std::function<bool()>& done, Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    // Events are pumped before each test, so `done` sees current bookkeeping, and it is tested at
    // least once even with a timeout of 0.
    XServer::instance().pumpEvents();
    if (done())
      return true;
    if (Clock::now() >= end)
      return false;
    pause();
  }
}

// The number of zero bits below the mask: 0xFF0000 gives 16. The check for a zero mask keeps the
// loop from running for ever.
int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

int channel(unsigned long pixel, unsigned long mask) {
  if (!mask)
    return 0;
  const unsigned long value = (pixel & mask) >> shiftOf(mask);
  const unsigned long maximum = mask >> shiftOf(mask);
  // Scales a channel of any width to 0..255. With the mask 0xF800 the maximum is 31, so 31 becomes
  // 255 and 15 becomes 123; 8-bit channels come out unchanged.
  return static_cast<int>(value * 255 / maximum);
}

// The keycode that types `sym`, and whether Shift is needed. A symbol missing
// from the keyboard map is bound to a spare keycode first.
std::pair<KeyCode, bool> keyFor(KeySym sym) {
  Display* d = display();
  KeyCode code = XKeysymToKeycode(d, sym);
  if (code != 0) {
    // Level 0 is the plain key and level 1 the key with Shift. A symbol found only on another
    // level falls through to the spare keycode.
    if (XkbKeycodeToKeysym(d, code, 0, 0) == sym)
      return {code, false};
    if (XkbKeycodeToKeysym(d, code, 0, 1) == sym)
      return {code, true};
  }
  int low, high;
  XDisplayKeycodes(d, &low, &high);
  for (int c = high; c >= low; --c) {
    if (XkbKeycodeToKeysym(d, static_cast<KeyCode>(c), 0, 0) == NoSymbol) {
      // The symbol goes on both levels, so the new key types it whatever the state of Shift.
      KeySym syms[2] = {sym, sym};
      XChangeKeyboardMapping(d, c, 2, syms, 1);
      XSync(d, False);
      // Let the server's mapping change reach every client before the key.
      std::this_thread::sleep_for(Milliseconds{50});
      return {static_cast<KeyCode>(c), false};
    }
  }
  return {0, false};
}

void fakeKey(KeySym sym, bool down) {
  const KeyCode code = XKeysymToKeycode(display(), sym);
  XTestFakeKeyEvent(display(), code, down, CurrentTime);
  XSync(display(), False);
}

// Presses and releases the key of `sym` in the window under the pointer, with
// Shift where the keyboard map needs it and Control when asked.
void pressKey(KeySym sym, bool control) {
  // The lookup comes before any modifier goes down, since it may change the keyboard map and
  // sleep. Modifiers are then pressed around the key and let go in reverse order.
  const auto [code, shift] = keyFor(sym);
  if (control)
    fakeKey(XK_Control_L, true);
  if (shift)
    fakeKey(XK_Shift_L, true);
  XTestFakeKeyEvent(display(), code, True, CurrentTime);
  XTestFakeKeyEvent(display(), code, False, CurrentTime);
  XSync(display(), False);
  if (shift)
    fakeKey(XK_Shift_L, false);
  if (control)
    fakeKey(XK_Control_L, false);
}

} // namespace

std::string Window::title() const {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display(), id_, &name) && name) {
    result = name;
    // Xlib allocated the name, so it is copied into the string and freed here.
    XFree(name);
  }
  return result;
}

Rect Window::geometry() const {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display(), id_, &attributes))
    return {};
  int x = 0, y = 0;
  ::Window child;
  // The attributes give a position relative to the parent window; translating the window's own
  // origin gives it relative to the root, which is what pointer moves need.
  XTranslateCoordinates(display(), id_, XServer::instance().root(), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// topLevels() pumps events first, so this reflects the latest map and unmap notices. A window not
// in the list counts as unmapped.
bool Window::mapped() const {
  for (const auto& w : XServer::instance().topLevels())
    if (w.id == id_)
      return w.mapped;
  return false;
}

Image Window::grab() const {
  XServer::instance().pumpEvents();
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display(), id_, &attributes) || attributes.map_state != IsViewable)
    return {};
  // XGetImage only reads what lies on the screen. Without a window manager a
  // window that asked for no position sits at (-1, -1), one pixel off the
  // edge: read the visible part and leave the rest black.
  const Rect g = geometry();
  const int screenWidth = DisplayWidth(display(), DefaultScreen(display()));
  const int screenHeight = DisplayHeight(display(), DefaultScreen(display()));
  // The visible part in window coordinates. A window 400 wide at x -1 gives left 1 and right 400,
  // so 399 columns are read.
  const int left = std::max(0, -g.x), top = std::max(0, -g.y);
  const int right = std::min(attributes.width, screenWidth - g.x);
  const int bottom = std::min(attributes.height, screenHeight - g.y);
  if (right <= left || bottom <= top)
    return {};
  XImage* image =
      XGetImage(display(), id_, left, top, right - left, bottom - top, AllPlanes, ZPixmap);
  if (!image)
    return {};
  const Visual* visual = attributes.visual;
  std::vector<Rgb> pixels(static_cast<std::size_t>(attributes.width) * attributes.height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      // The XImage starts at (left, top) of the window, so the offsets are taken off for reading,
      // while the pixel is stored at its full window position.
      const unsigned long p = XGetPixel(image, x - left, y - top);
      pixels[static_cast<std::size_t>(y) * attributes.width + x] = {channel(p, visual->red_mask),
                                                                    channel(p, visual->green_mask),
                                                                    channel(p, visual->blue_mask)};
    }
  XDestroyImage(image);
  // The picture has the size of the whole window even when part of it is off the screen, so its
  // coordinates match those used for input.
  return Image(attributes.width, attributes.height, std::move(pixels));
}

int Window::frames() const {
  return XServer::instance().frames(id_);
}

// `seen` must be read before the action whose frame is wanted; a count taken afterwards may
// already include that frame.
bool Window::waitForFrames(int seen, Milliseconds timeout) const {
  return waitUntil([&] { return frames() > seen; }, timeout);
}

// Returns once no new frame has been counted for `quiet`, and each new frame restarts that period.
// At the time-out it still takes a picture, so a window that never rests gives its current one.
Image Window::settle(Milliseconds quiet, Milliseconds timeout) const {
  const auto end = Clock::now() + timeout;
  int seen = frames();
  auto quietSince = Clock::now();
  while (Clock::now() < end) {
    pause();
    const int now = frames();
    if (now != seen) {
      seen = now;
      quietSince = Clock::now();
    } else if (Clock::now() - quietSince >= quiet) {
      break;
    }
  }
  return grab();
}

Image Window::frameAfter(int seen, Milliseconds timeout) const {
  if (!waitForFrames(seen, timeout))
    return {};
  return grab();
}

Image Window::redrawn(Milliseconds timeout) const {
  const auto end = Clock::now() + timeout;
  // Counted once, before the first expose, so a late answer to an earlier request also ends the
  // wait.
  const int seen = frames();
  do {
    expose();
    const auto left = std::chrono::duration_cast<Milliseconds>(end - Clock::now());
    // Each try waits at most 200 ms before asking again, and less when the deadline is nearer.
    const Image picture = frameAfter(seen, std::min(Milliseconds{200}, left));
    if (!picture.empty())
      return picture;
  } while (Clock::now() < end);
  return {};
}

// Succeeds when at least three redraws in a row give equal pictures and they span at least `span`.
// For the pictures A, B, B, B the count goes 1, 1, 2, 3, since a different picture starts both the
// count and the clock again. An empty result means that no redraw came in time.
Image Window::stillPicture(Milliseconds span, Milliseconds timeout) const {
  const auto end = Clock::now() + timeout;
  const auto remaining = [&] {
    return std::max(Milliseconds{0}, std::chrono::duration_cast<Milliseconds>(end - Clock::now()));
  };
  Image still = redrawn(remaining());
  auto since = Clock::now();
  int agreeing = 1;
  while (!still.empty()) {
    const Image next = redrawn(remaining());
    if (next.empty())
      break;
    if (next != still) {
      still = next;
      since = Clock::now();
      agreeing = 1;
      continue;
    }
    if (++agreeing >= 3 && Clock::now() - since >= span)
      return still;
  }
  return {};
}

// On a time-out the last picture is returned although it did not pass the test, so callers must
// check the result themselves.
Image Window::waitForPicture(const std::function<bool(const Image&)>& test,
                             Milliseconds timeout) const {
  Image now;
  const auto end = Clock::now() + timeout;
  do {
    XServer::instance().pumpEvents();
    now = grab();
    if (!now.empty() && test(now))
      return now;
    pause();
  } while (Clock::now() < end);
  return now;
}

// Takes window coordinates and adds the window's position, because XTest moves the pointer in
// screen coordinates.
void Window::movePointer(int x, int y) const {
  const Rect g = geometry();
  // A move to where the pointer already is would still reach the program as a
  // motion event (a drag of zero pixels), so it is left out.
  ::Window rootReturn, child;
  int rootX, rootY, windowX, windowY;
  unsigned int mask;
  if (XQueryPointer(display(), XServer::instance().root(), &rootReturn, &child, &rootX, &rootY,
                    &windowX, &windowY, &mask) &&
      rootX == g.x + x && rootY == g.y + y)
    return;
  XTestFakeMotionEvent(display(), DefaultScreen(display()), g.x + x, g.y + y, CurrentTime);
  XSync(display(), False);
}

// Puts the pointer over the window so that keys reach it. A pointer already inside stays where it
// is, which spares the program a motion event.
void Window::movePointerInside() const {
  ::Window rootReturn, child;
  int rootX, rootY, x, y;
  unsigned int mask;
  if (XQueryPointer(display(), id_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask)) {
    const Rect g = geometry();
    if (x >= 0 && y >= 0 && x < g.width && y < g.height)
      return;
  }
  movePointer(width() / 2, height() / 2);
}

void Window::press(int button, int x, int y) const {
  // An XTest button event carries no position; it happens wherever the pointer is, so the move has
  // to come first.
  movePointer(x, y);
  XTestFakeButtonEvent(display(), button, True, CurrentTime);
  XSync(display(), False);
}

void Window::release(int button, int x, int y) const {
  movePointer(x, y);
  XTestFakeButtonEvent(display(), button, False, CurrentTime);
  XSync(display(), False);
}

void Window::click(int button, int x, int y) const {
  press(button, x, y);
  release(button, x, y);
}

void Window::drag(int button, int fromX, int fromY, int toX, int toY, int steps) const {
  press(button, fromX, fromY);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing spreads the rounding: from 10 to 20 in 4 steps gives 12, 15, 17
    // and 20. The last step lands on the target, so the release adds no further motion.
    movePointer(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    pause();
  }
  release(button, toX, toY);
}

void Window::wheel(bool up, int x, int y) const {
  // X reports wheel turns as clicks of button 4 (up) and button 5 (down).
  click(up ? 4 : 5, x, y);
}

void Window::key(char byte) const {
  // char may be signed; without the cast, bytes above 127 would turn negative and give wrong
  // keysyms.
  const auto b = static_cast<unsigned char>(byte);
  KeySym sym;
  bool control = false;
  switch (b) {
  case 27: sym = XK_Escape; break;
  case '\r':
  case '\n': sym = XK_Return; break;
  case '\t': sym = XK_Tab; break;
  case 8: sym = XK_BackSpace; break;
  case 127: sym = XK_Delete; break;
  default:
    // The named keys above are matched first, so 8, 9, 10 and 13 do not arrive here as control
    // letters. Byte 3 becomes Control with c.
    if (b >= 1 && b <= 26) { // control letters
      sym = XK_a + (b - 1);
      control = true;
    } else {
      sym = b; // Latin-1 keysyms equal their byte values
    }
  }
  movePointerInside();
  pressKey(sym, control);
}

void Window::type(std::string_view bytes) const {
  for (char c : bytes)
    key(c);
}

// Sends the key events directly to the window, so neither the pointer nor the modifiers on the
// server are touched. Programs can tell such events from real ones by their send_event flag.
void Window::sendKey(char byte) const {
  const auto [code, shift] = keyFor(static_cast<unsigned char>(byte));
  XKeyEvent key{};
  key.display = display();
  key.window = id_;
  key.root = XServer::instance().root();
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = code;
  // No Shift key is pressed here, so the state field alone tells the program that Shift applies.
  key.state = shift ? ShiftMask : 0;
  for (const int type : {KeyPress, KeyRelease}) {
    key.type = type;
    XEvent event{};
    event.xkey = key;
    XSendEvent(display(), id_, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XSync(display(), False);
}

void Window::keysym(unsigned long sym) const {
  movePointerInside();
  pressKey(sym, false);
}

// The key stays down on the server until releaseKey() is called with the same symbol.
void Window::holdKey(unsigned long sym) const {
  movePointerInside();
  fakeKey(sym, true);
}

void Window::releaseKey(unsigned long sym) const {
  fakeKey(sym, false);
}

void Window::resize(int width, int height) const {
  // Without a window manager the server applies the new size at once; the
  // program hears of it afterwards (and may ask for another size itself).
  XResizeWindow(display(), id_, width, height);
  XSync(display(), False);
}

void Window::unmap() const {
  XUnmapWindow(display(), id_);
  XSync(display(), False);
  // The request has reached the server, but mapped() changes only when its notice is handled. A
  // time-out here passes silently.
  waitUntil([&] { return !mapped(); }, defaultTimeout);
}

void Window::map() const {
  XMapWindow(display(), id_);
  XSync(display(), False);
  waitUntil([&] { return mapped(); }, defaultTimeout);
}

void Window::expose() const {
  // Zero width and height reach to the window's far edges, and True asks the server for an Expose
  // event, which makes the program redraw.
  XClearArea(display(), id_, 0, 0, 0, 0, True);
  XSync(display(), False);
}

// ---------------------------------------------------------------------------
// Recordings

Recorder::Recorder(const Window& window, Milliseconds shortest)
    : window_(window), shortest_(shortest) {}

// Keeps one more picture: waits out the shortest spacing, runs `input`, then takes the first new
// frame it notices. Both waits share one deadline. False means that no frame came in time or the
// window could not be pictured, and nothing is added.
bool Recorder::next(const std::function<void()>& input, Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  if (!kept_.empty()) {
    // Frames drawn before this are let go: what is on the screen then was
    // drawn at an unknown time.
    const auto due = kept_.back().counted + shortest_;
    waitUntil([&] { return Clock::now() >= due; }, timeout);
  }
  // Read after the spacing wait and before the input, so older frames are excluded and a quick
  // answer to the input is not missed.
  const int seen = window_.frames();
  if (input)
    input();
  const auto left =
      std::max(Milliseconds{0}, std::chrono::duration_cast<Milliseconds>(end - Clock::now()));
  if (!window_.waitForFrames(seen, left))
    return false;
  Kept frame;
  // The time is taken before the grab, so the time spent copying the picture does not delay it.
  frame.counted = Clock::now();
  frame.frame = window_.frames();
  frame.picture = window_.grab();
  if (frame.picture.empty())
    return false;
  // A resize starts the recording afresh, so all kept pictures have the same size.
  if (!kept_.empty() && (frame.picture.width() != kept_.front().picture.width() ||
                         frame.picture.height() != kept_.front().picture.height()))
    kept_.clear();
  kept_.push_back(std::move(frame));
  return true;
}

int Recorder::framesDrawn() const {
  // Counts frames the window drew between the first and last picture, including those not kept:
  // counts of 10, 12 and 15 give 5.
  return kept_.empty() ? 0 : kept_.back().frame - kept_.front().frame;
}

Milliseconds Recorder::length() const {
  if (kept_.empty())
    return Milliseconds{0};
  return std::chrono::duration_cast<Milliseconds>(kept_.back().counted - kept_.front().counted);
}

std::vector<AnimationFrame> Recorder::animation() const {
  std::vector<AnimationFrame> frames;
  const auto centiseconds = [this](const Kept& k) {
    // Times are rounded from the start of the recording and then subtracted, so rounding errors do
    // not add up. Pictures at 0, 16.7, 33.4 and 50.1 ms fall on 0, 2, 3 and 5, giving durations of
    // 2, 1 and 2.
    const auto elapsed = std::chrono::duration<double>(k.counted - kept_.front().counted);
    return static_cast<int>(std::lround(elapsed.count() * 100.0));
  };
  // A picture lasts until the next one, so the last has no known duration and only closes the one
  // before it. Fewer than two pictures give an empty animation.
  for (std::size_t i = 0; i + 1 < kept_.size(); ++i)
    frames.push_back({kept_[i].picture, centiseconds(kept_[i + 1]) - centiseconds(kept_[i])});
  return frames;
}

} // namespace harness
