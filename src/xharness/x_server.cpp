// The private Xvfb and the bookkeeping of the windows created on it.
#include "harness.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace harness {

namespace {

// Windows come and go while the harness looks at them (menus, an example that
// ends); a request on a window that is already gone must not end the test.
int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "harness: %s\n", message.c_str());
  throw std::runtime_error(message);
}

} // namespace

XServer& XServer::instance() {
  static XServer server;
  return server;
}

XServer::XServer() {
  int ready[2];
  if (pipe(ready) != 0)
    fail("pipe failed");
  pid_ = fork();
  if (pid_ < 0)
    fail("fork failed");
  if (pid_ == 0) {
    // The server goes when the test process goes, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(ready[0]);
    const std::string fd = std::to_string(ready[1]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
           "1280x1024x24", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);

  // Xvfb writes its display number and a newline to the descriptor once it
  // accepts connections.
  std::string number;
  for (;;) {
    pollfd p{ready[0], POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0)
      fail("Xvfb did not start within 30 s (is the xvfb package installed?)");
    char c;
    const ssize_t n = read(ready[0], &c, 1);
    if (n <= 0)
      fail("Xvfb ended before it was ready (is the xvfb package installed?)");
    if (c == '\n')
      break;
    number += c;
  }
  close(ready[0]);
  name_ = ":" + number;

  XSetErrorHandler(ignoreXErrors);
  display_ = XOpenDisplay(name_.c_str());
  if (!display_)
    fail("cannot connect to " + name_);
  int event, error, major, minor;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    fail("the X server lacks the XTEST extension");
  if (!XDamageQueryExtension(display_, &damageEventBase_, &error))
    fail("the X server lacks the DAMAGE extension");
  // Creation, mapping and resizing of every top-level window.
  XSelectInput(display_, root(), SubstructureNotifyMask);
  XSync(display_, False);
}

XServer::~XServer() {
  if (display_)
    XCloseDisplay(display_);
  if (pid_ > 0) {
    // Xvfb can miss a SIGTERM that lands just before it goes back to waiting
    // for clients, and would then sleep for ever with the test process
    // waiting on it: give it two seconds, then kill it.
    ::kill(pid_, SIGTERM);
    for (int waited = 0; waited < 200; ++waited) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_)
        return;
      usleep(10000);
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

::Window XServer::root() const {
  return DefaultRootWindow(display_);
}

XServer::TopLevel* XServer::find(::Window id) {
  for (auto& w : windows_)
    if (w.id == id)
      return &w;
  return nullptr;
}

void XServer::handle(XEvent& event) {
  if (event.type == damageEventBase_ + XDamageNotify) {
    const auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
    if (TopLevel* w = find(damage.drawable)) {
      ++w->frames;
      // Empty the damage region so the next drawing reports again.
      XDamageSubtract(display_, damage.damage, None, None);
    }
    return;
  }
  switch (event.type) {
  case CreateNotify: {
    if (event.xcreatewindow.parent != root())
      break;
    TopLevel w;
    w.id = event.xcreatewindow.window;
    w.overrideRedirect = event.xcreatewindow.override_redirect;
    // Watching starts at creation, before the program can draw its first frame.
    w.damage = XDamageCreate(display_, w.id, XDamageReportNonEmpty);
    windows_.push_back(w);
    break;
  }
  case MapNotify:
    if (TopLevel* w = find(event.xmap.window))
      w->mapped = true;
    break;
  case UnmapNotify:
    if (TopLevel* w = find(event.xunmap.window))
      w->mapped = false;
    break;
  case DestroyNotify:
    for (auto it = windows_.begin(); it != windows_.end(); ++it)
      if (it->id == event.xdestroywindow.window) {
        windows_.erase(it);
        break;
      }
    break;
  default: break;
  }
}

void XServer::pumpEvents() {
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    handle(event);
  }
}

const std::vector<XServer::TopLevel>& XServer::topLevels() {
  pumpEvents();
  return windows_;
}

int XServer::frames(::Window id) {
  pumpEvents();
  const TopLevel* w = find(id);
  return w ? w->frames : 0;
}

} // namespace harness
