// The X window harness: runs gltour (or any X program) against a private X
// server and drives it the way a user would. The window tests and the tools
// (the screenshot runner, the gallery) are built on it.
//
//  - XServer starts its own Xvfb (24-bit screen, no TCP) the first time a test
//    needs one, and stops it when the test process ends.
//  - App launches `gltour args...` in a chosen directory with standard output
//    and standard error captured, and waits for text, windows and the exit.
//  - Window sends keys and mouse events through XTest (they go to the window
//    under the pointer: there is no window manager to give focus), or a key
//    straight to a window, even an unmapped one, through XSendEvent; resizes,
//    unmaps and maps the window, counts the frames it is drawn (through the
//    DAMAGE extension) and reads its pixels with XGetImage.
//  - Image holds a picture with the colour and counting helpers tests use.
//  - Recorder keeps the pictures of the frames a window draws, with their
//    times, as an animation that saveGif writes and loadGif reads back.
//
// Tests wait for conditions with a time-out; nothing here sleeps for a fixed
// long time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct _XDisplay; // Xlib's Display and XEvent, kept out of the tests' namespace
union _XEvent;

namespace harness {

// An X window id. Xlib's own header is not included here: its macros (None,
// True, Status...) clash with GoogleTest's.
using WindowId = unsigned long;

using Milliseconds = std::chrono::milliseconds;

// Generous by default: Mesa's software renderer on a busy machine is slow.
constexpr Milliseconds defaultTimeout{15000};

// ---------------------------------------------------------------------------
// Pictures

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
  bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// Each channel within `tolerance` (0 to 255) of the other's.
bool near(Rgb a, Rgb b, int tolerance = 8);

// Prints as "(r, g, b)" in test failure messages.
std::string describe(Rgb colour);

namespace colours {
constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
constexpr Rgb red{255, 0, 0};
constexpr Rgb green{0, 255, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb yellow{255, 255, 0};
constexpr Rgb magenta{255, 0, 255};
constexpr Rgb cyan{0, 255, 255};
} // namespace colours

// A rectangle in window pixels: x to the right, y downwards from the top-left.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }   // one past the last column
  int bottom() const { return y + height; } // one past the last row
  bool contains(int px, int py) const {
    return px >= x && px < right() && py >= y && py < bottom();
  }
};

std::string describe(const Rect& rect);

class Image {
public:
  Image() = default;
  Image(int width, int height, std::vector<Rgb> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  Rect area() const { return {0, 0, width_, height_}; }

  // Colour at (x, y) counted from the top-left, as X counts.
  Rgb at(int x, int y) const;
  // Colour at (x, y) counted from the bottom-left, as GL window coordinates count.
  Rgb atGl(int x, int y) const { return at(x, height_ - 1 - y); }

  // Pixels within `tolerance` of `colour`, in `where` (the whole image by default).
  int count(Rgb colour, int tolerance = 8) const { return count(colour, tolerance, area()); }
  int count(Rgb colour, int tolerance, Rect where) const;
  int countIf(const std::function<bool(Rgb)>& test) const { return countIf(test, area()); }
  int countIf(const std::function<bool(Rgb)>& test, Rect where) const;

  // Smallest rectangle holding every pixel near `colour`; none when there is none.
  std::optional<Rect> bounds(Rgb colour, int tolerance = 8) const {
    return bounds(colour, tolerance, area());
  }
  std::optional<Rect> bounds(Rgb colour, int tolerance, Rect where) const;
  std::optional<Rect> boundsIf(const std::function<bool(Rgb)>& test) const {
    return boundsIf(test, area());
  }
  std::optional<Rect> boundsIf(const std::function<bool(Rgb)>& test, Rect where) const;

  // Pixels that differ from `other` (a picture of the same size) in `where`.
  int differingPixels(const Image& other) const { return differingPixels(other, area()); }
  int differingPixels(const Image& other, Rect where) const;

  bool operator==(const Image& other) const;
  bool operator!=(const Image& other) const { return !(*this == other); }

  // Writes an 8-bit RGB PNG; false when the file cannot be written.
  bool savePng(const std::string& path) const;
  // Reads a PNG of any colour type as 8-bit RGB; none when the file cannot be
  // read or is not a PNG.
  static std::optional<Image> loadPng(const std::string& path);

private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_; // row by row from the top
};

// ---------------------------------------------------------------------------
// Animations

// One picture of an animation and how long it stays on the screen.
struct AnimationFrame {
  Image picture;
  int delay = 0; // hundredths of a second, the unit of a GIF
};

// Writes the frames (at least one, all of one size) as a GIF that loops for
// ever, through giflib. All frames share one colour table: the pictures' own
// colours when they have at most 255 between them, otherwise 255 colours chosen
// by giflib's GifQuantizeBuffer over every frame at once (so a colour does not
// flicker from frame to frame), each set to the mean of the pixels it stands
// for. A frame after the first holds only the rectangle that changed, with the
// pixels that did not change left transparent; a frame no different from the
// one before adds its delay to that one instead. Costs a pass over every pixel
// of every frame for the colours and one for the changes, and the frames'
// pixels again in memory. False when the frames cannot be written so or the
// file cannot be.
bool saveGif(const std::vector<AnimationFrame>& frames, const std::string& path);

// Reads a GIF through giflib as the whole pictures a viewer shows one after the
// other (each frame composed over what the frames before it left, as their
// disposal says), at the GIF's screen size; none when the file cannot be read
// or is not a GIF.
std::optional<std::vector<AnimationFrame>> loadGif(const std::string& path);

// ---------------------------------------------------------------------------
// The X server

class XServer {
public:
  // The test process's Xvfb, started on first use.
  static XServer& instance();

  // ":N", for DISPLAY.
  const std::string& displayName() const { return name_; }
  _XDisplay* display() const { return display_; }
  WindowId root() const;

  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Handles every pending event (window creation, mapping, damage) and
  // returns; the App and Window classes call it while they wait.
  void pumpEvents();

  // Top-level windows of the screen, tracked from their creation on.
  struct TopLevel {
    WindowId id = 0;
    bool overrideRedirect = false; // menus and other unmanaged pop-ups
    bool mapped = false;
    int frames = 0; // times something was drawn into it
    unsigned long damage = 0;
  };
  // In the order they were created; destroyed windows are dropped.
  const std::vector<TopLevel>& topLevels();
  int frames(WindowId id);

private:
  XServer();
  TopLevel* find(WindowId id);
  void handle(_XEvent& event);

  pid_t pid_ = -1;
  std::string name_;
  _XDisplay* display_ = nullptr;
  int damageEventBase_ = 0;
  std::vector<TopLevel> windows_;
};

// ---------------------------------------------------------------------------
// Windows

class Window {
public:
  explicit Window(WindowId id) : id_(id) {}

  WindowId id() const { return id_; }
  std::string title() const;
  // Position on the screen and size.
  Rect geometry() const;
  int width() const { return geometry().width; }
  int height() const { return geometry().height; }
  bool mapped() const;

  // The window's pixels as they are on the screen now.
  Image grab() const;

  // Frames drawn into the window since it was created.
  int frames() const;
  // Waits until more than `seen` frames have been drawn; false on time-out.
  bool waitForFrames(int seen, Milliseconds timeout = defaultTimeout) const;
  // Waits until `test` holds for the picture; returns the last picture seen
  // (check `test` on it again to tell success from time-out).
  Image waitForPicture(const std::function<bool(const Image&)>& test,
                       Milliseconds timeout = defaultTimeout) const;

  // Deterministic waits for the picture of a state. A frame counted after an
  // action can still come from before the program handled it, so these work
  // from events whose order against the action is known: the program handles
  // its events in the order the server queued them, and the exposes asked for
  // here are queued after everything sent before.
  //
  // Asks for an expose and returns the picture of the first frame drawn after
  // the request; an empty image on time-out. The expose is asked for again
  // every 200 ms, for examples whose display skips frames that come too soon.
  // Shows every state whose handling was seen before the call.
  Image redrawn(Milliseconds timeout = defaultTimeout) const;
  // The picture a window shows once everything sent before the call is handled
  // and it has stopped changing: asks for exposes again and again until the
  // frames drawn for at least three of them, over at least `span`, show the
  // same picture; an empty image when that never happens. A program busy with
  // earlier input can draw a stale frame or two, but not three in a row over
  // `span`; an animation, even one throttled to a step per `span`, changes
  // between them. Costs at least `span`: for pictures of an unknown state
  // (after a drag, a resize, a key that prints nothing). Only for programs
  // whose display draws the same picture for every expose: the frame for the
  // last expose may still be to come when this returns.
  Image stillPicture(Milliseconds span = Milliseconds{300},
                     Milliseconds timeout = defaultTimeout) const;
  // Waits until no frame has been drawn for `quiet`, and returns the picture.
  // A pause proves nothing about the state shown: for screenshot tools only,
  // never for tests.
  Image settle(Milliseconds quiet = Milliseconds{150}, Milliseconds timeout = defaultTimeout) const;

  // Input, at window coordinates counted from the top-left. Keys and buttons go
  // to the window under the pointer, so every call first moves it inside.
  void movePointer(int x, int y) const;
  void movePointerInside() const; // to the centre, unless already inside
  void press(int button, int x, int y) const;
  void release(int button, int x, int y) const;
  void click(int button, int x, int y) const;
  // Press at `from`, move in `steps` steps to `to`, release there.
  void drag(int button, int fromX, int fromY, int toX, int toY, int steps = 8) const;
  // X buttons 4 (wheel up) and 5 (wheel down): GLUT reports them as 3 and 4.
  void wheel(bool up, int x, int y) const;

  // A byte as typed on a US keyboard (shift added where the byte needs it).
  void key(char byte) const;
  void type(std::string_view bytes) const;
  // A printable byte sent straight to this window (XSendEvent) instead of
  // through XTest: it arrives whatever is under the pointer, and also while
  // the window is unmapped, where no typed key can reach it. The program
  // handles it in its turn with the window events queued before it, so the
  // console line it prints shows that those have been handled: a state test
  // of a hidden window. (Programs may ignore sent events; GLUT takes them.)
  void sendKey(char byte) const;
  // A key given by its keysym (XK_F1, XK_Left, XK_Escape...).
  void keysym(unsigned long sym) const;
  // Modifier keys held down around other input: XK_Shift_L, XK_Control_L, XK_Alt_L.
  void holdKey(unsigned long sym) const;
  void releaseKey(unsigned long sym) const;

  // Window-system requests, done by the server when the call returns (the
  // program's reaction, such as a reshape and a frame, comes later; for an
  // unmap, which it answers with nothing to see, sendKey a key that prints
  // and wait for the line).
  void resize(int width, int height) const;
  void unmap() const;
  void map() const;
  // Asks for an expose of the whole window (as when it is uncovered).
  void expose() const;

private:
  // The picture of the first frame drawn after `seen` frames; an empty image
  // on time-out.
  Image frameAfter(int seen, Milliseconds timeout) const;

  WindowId id_;
};

// ---------------------------------------------------------------------------
// Recordings

// Records a window's frames as the program draws them: a picture is taken each
// time the harness counts a new frame, never on a clock of its own, and kept
// with the time the frame was counted. Frames that come sooner than `shortest`
// after the last one kept are let go: no GIF viewer shows a frame for less than
// 20 ms, and a program that draws as fast as it can would otherwise fill the
// recording with frames nobody sees.
class Recorder {
public:
  explicit Recorder(const Window& window, Milliseconds shortest = Milliseconds{20});

  // Once `shortest` has passed since the last frame kept, gives `input` (when
  // there is one: a pointer move, for a program that draws only when moved),
  // waits for the next frame counted and keeps its picture. A picture of
  // another size than those kept (the window was resized) starts the recording
  // afresh. False when no frame came within `timeout`.
  bool next(const std::function<void()>& input = {}, Milliseconds timeout = defaultTimeout);

  // Frames kept so far.
  int kept() const { return static_cast<int>(kept_.size()); }
  // Frames the program drew since the first one kept, the ones let go included.
  int framesDrawn() const;
  // From the first frame kept to the last.
  Milliseconds length() const;

  // Every frame kept but the last, each shown until the one after it came: the
  // last frame only tells when the one before it gave way. Delays are rounded
  // on the running time, so that they add up to the recording's length.
  std::vector<AnimationFrame> animation() const;

private:
  struct Kept {
    Image picture;
    std::chrono::steady_clock::time_point counted;
    int frame = 0; // the window's frame count it was taken at
  };
  Window window_;
  Milliseconds shortest_;
  std::vector<Kept> kept_;
};

// ---------------------------------------------------------------------------
// The program under test

struct ExitStatus {
  bool exited = false;   // ended through exit() or a return from main
  int code = -1;         // the exit status, 0 to 255 (exit(-1) shows as 255)
  int signal = 0;        // the signal that ended it, when it did not exit
  bool timedOut = false; // still running when the wait gave up
};

std::string describe(const ExitStatus& status);

struct LaunchOptions {
  std::string workingDirectory;         // empty: the test's own directory
  bool withDisplay = true;              // false: DISPLAY is removed from the environment
  std::vector<std::string> environment; // extra NAME=value entries, replacing inherited ones
};

class App {
public:
  // Starts gltour with `arguments` (not counting the program itself).
  static std::unique_ptr<App> start(const std::vector<std::string>& arguments,
                                    const LaunchOptions& options = {});
  // Starts any program (first element: its path).
  static std::unique_ptr<App> startProgram(const std::vector<std::string>& command,
                                           const LaunchOptions& options = {});
  ~App(); // kills the program if it still runs
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  pid_t pid() const { return pid_; }
  bool running();

  // Everything the program wrote so far.
  const std::string& output();
  const std::string& errors();

  // Wait until standard output (or error) holds `text` at least `times` times.
  bool waitForOutput(std::string_view text, Milliseconds timeout = defaultTimeout, int times = 1);
  bool waitForErrors(std::string_view text, Milliseconds timeout = defaultTimeout, int times = 1);
  // Output written after the given offset (for example output().size() before a key).
  std::string outputSince(std::size_t offset);

  // The program's main window (its first mapped top-level window, not a menu),
  // waited for; fails the wait when the program ends first.
  std::optional<Window> waitForWindow(Milliseconds timeout = defaultTimeout);
  // waitForWindow, then the first frame drawn into it. That may be the
  // window's background, which the server paints when it maps the window:
  // wait for the picture to be checked (Window::waitForPicture, redrawn...).
  std::optional<Window> waitForFirstFrame(Milliseconds timeout = defaultTimeout);
  // Every mapped top-level window of the program, including menus.
  std::vector<Window> mappedWindows();
  // Waits until none of the program's override-redirect windows (GLUT's
  // pop-up menus) is mapped; false on time-out. freeglut hides a menu while
  // it handles the release that chooses an entry, runs the entry's callback
  // at once and draws only after both: every frame counted after this returns
  // shows the choice (see Window::redrawn).
  bool waitForMenusClosed(Milliseconds timeout = defaultTimeout);

  ExitStatus waitForExit(Milliseconds timeout = defaultTimeout);

  // Sends a signal (SIGKILL by default) and reaps the program.
  void kill(int signal = 9);

private:
  App() = default;
  void pump();
  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  std::string out_, err_;
  std::optional<ExitStatus> status_;
};

// Counts the occurrences of `needle` in `haystack`.
int occurrences(std::string_view haystack, std::string_view needle);

// The whole file at `path`, byte for byte; empty when it cannot be read.
std::string readFile(const std::string& path);

} // namespace harness
