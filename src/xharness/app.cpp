// The program under test: start, captured output, its windows, its exit.
#include "harness.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/extensions/XRes.h>

extern char** environ;

namespace harness {

namespace {

using Clock = std::chrono::steady_clock;

// The process that created a window, asked of the X server itself (the
// X-Resource extension knows each client's pid); 0 when it cannot tell.
pid_t windowPid(::Window id) {
  // Any resource id names its client here, so the window's own id is enough to find the process
  // behind it.
  Display* d = XServer::instance().display();
  XResClientIdSpec spec;
  spec.client = id;
  spec.mask = XRES_CLIENT_ID_PID_MASK;
  long count = 0;
  XResClientIdValue* values = nullptr;
  pid_t pid = 0;
  if (XResQueryClientIds(d, 1, &spec, &count, &values) == Success) {
    for (long i = 0; i < count; ++i)
      if (values[i].spec.mask & XRES_CLIENT_ID_PID_MASK)
        pid = XResGetClientPid(&values[i]);
    XResClientIdsDestroy(count, values);
  }
  return pid;
}

// What waitpid reported, as the tests read it.
ExitStatus exitStatusOf(int raw) {
  // An exit with 3 gives code 3 and signal 0; a death by SIGKILL gives code -1 and signal 9.
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  status.code = status.exited ? WEXITSTATUS(raw) : -1;
  status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return status;
}

// Reads until the pipe is empty or at its end. The descriptor must be non-blocking, or the last
// read would hang while the program still runs.
void drain(int fd, std::string& into) {
  if (fd < 0)
    return;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
      into.append(buffer, static_cast<std::size_t>(n));
    else
      break;
  }
}

} // namespace

// Matches do not overlap: "aa" occurs once in "aaa". An empty needle would never move the search
// forward, hence the early return.
int occurrences(std::string_view haystack, std::string_view needle) {
  if (needle.empty())
    return 0;
  int n = 0;
  for (auto at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size()))
    ++n;
  return n;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string describe(const ExitStatus& status) {
  // Tested first because waitForExit sets only this field on a timeout.
  if (status.timedOut)
    return "still running";
  if (status.exited)
    return "exit status " + std::to_string(status.code);
  return "killed by signal " + std::to_string(status.signal);
}

std::unique_ptr<App> App::start(const std::vector<std::string>& arguments,
                                const LaunchOptions& options) {
  std::vector<std::string> command{GLTOUR_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return startProgram(command, options);
}

// `command` must not be empty, and its first entry must be a path, as execve does not search PATH.
std::unique_ptr<App> App::startProgram(const std::vector<std::string>& command,
                                       const LaunchOptions& options) {
  XServer& server = XServer::instance();
  server.pumpEvents();

  // An entry of the options replaces the inherited one of its name: the
  // program would read only the first of two.
  const auto replaced = [&](std::string_view entry) {
    for (const std::string& extra : options.environment) {
      const auto name = extra.find('=');
      // The comparison includes the '=', so an option for "PATH=" does not replace "PATHS=".
      if (name != std::string::npos && entry.substr(0, name + 1) == extra.substr(0, name + 1))
        return true;
    }
    return false;
  };
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    // The inherited DISPLAY goes even when no display is wanted; otherwise the program would find
    // the one the tests were started from.
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("LC_ALL=", 0) == 0 || replaced(entry))
      continue;
    environment.emplace_back(entry);
  }
  if (options.withDisplay)
    environment.push_back("DISPLAY=" + server.displayName());
  // Numbers print with a decimal point whatever the test machine's locale.
  environment.push_back("LC_ALL=C");
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());

  // These arrays point into `command` and `environment`, which must stay unchanged until the fork.
  // execve needs the null pointer at the end of each.
  std::vector<char*> argv, envp;
  for (const auto& c : command)
    argv.push_back(const_cast<char*>(c.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : environment)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0)
    return nullptr;

  std::unique_ptr<App> app(new App);
  // The argument arrays are built before the fork so that the child need not allocate: in a
  // process with several threads, another thread could have held the heap's lock.
  app->pid_ = fork();
  if (app->pid_ == 0) {
    // An example must not outlive a test that crashed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
      _exit(126);
    // Comes after chdir, so a relative program path is resolved from the working directory. A
    // failure shows up as an ordinary exit status: 127 here, 126 for the directory.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The program should hold the last write ends; a copy kept here would stop the pipes from
  // reaching their end when it exits.
  close(out[1]);
  close(err[1]);
  app->outFd_ = out[0];
  app->errFd_ = err[0];
  // This affects the read ends alone; the program's own writes still block when a pipe is full.
  fcntl(app->outFd_, F_SETFL, O_NONBLOCK);
  fcntl(app->errFd_, F_SETFL, O_NONBLOCK);
  return app;
}

App::~App() {
  // Goes first because it reaps the program and drains the pipes, which must still be open.
  kill();
  if (outFd_ >= 0)
    close(outFd_);
  if (errFd_ >= 0)
    close(errFd_);
}

// Each query and wait goes through here. Draining on every pass also keeps a talkative program
// from blocking on a full pipe.
void App::pump() {
  drain(outFd_, out_);
  drain(errFd_, err_);
  // Once the status is known the process has been reaped, and waiting for its pid again would
  // fail.
  if (!status_ && pid_ > 0) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = exitStatusOf(raw);
      // Whatever it wrote last is in the pipes now.
      drain(outFd_, out_);
      drain(errFd_, err_);
    }
  }
  XServer::instance().pumpEvents();
}

bool App::running() {
  pump();
  return !status_;
}

const std::string& App::output() {
  pump();
  return out_;
}

const std::string& App::errors() {
  pump();
  return err_;
}

// Take the offset from output().size() before an action to see only what it printed; an offset at
// or past the end gives an empty string.
std::string App::outputSince(std::size_t offset) {
  pump();
  return offset < out_.size() ? out_.substr(offset) : std::string();
}

namespace {
// Counts over the whole stream since the start, not just new text, so waiting for a repeat means
// raising `times`.
bool waitForText(App& app, const std::string& (App::*stream)(), std::string_view text,
                 Milliseconds timeout, int times) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    if (occurrences((app.*stream)(), text) >= times)
      return true;
    // running() pumps and may collect the program's last words, so the text is counted once more
    // before giving up.
    if (Clock::now() >= end || !app.running()) {
      return occurrences((app.*stream)(), text) >= times;
    }
    std::this_thread::sleep_for(Milliseconds{3});
  }
}
} // namespace

bool App::waitForOutput(std::string_view text, Milliseconds timeout, int times) {
  return waitForText(*this, &App::output, text, timeout, times);
}

bool App::waitForErrors(std::string_view text, Milliseconds timeout, int times) {
  return waitForText(*this, &App::errors, text, timeout, times);
}

// Includes override-redirect windows such as menus, which waitForWindow skips.
std::vector<Window> App::mappedWindows() {
  pump();
  std::vector<Window> result;
  for (const auto& w : XServer::instance().topLevels()) {
    if (!w.mapped)
      continue;
    const pid_t owner = windowPid(w.id);
    if (owner == pid_)
      result.emplace_back(w.id);
  }
  return result;
}

bool App::waitForMenusClosed(Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    pump();
    bool open = false;
    for (const auto& w : XServer::instance().topLevels())
      if (w.mapped && w.overrideRedirect && windowPid(w.id) == pid_)
        open = true;
    // Checked before exit and deadline, so having no menu open at all succeeds at once, even with
    // a timeout of 0.
    if (!open)
      return true;
    if (status_ || Clock::now() >= end)
      return false;
    std::this_thread::sleep_for(Milliseconds{2});
  }
}

std::optional<Window> App::waitForWindow(Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    pump();
    for (const auto& w : XServer::instance().topLevels())
      if (w.mapped && !w.overrideRedirect && windowPid(w.id) == pid_)
        return Window(w.id);
    if (status_ || Clock::now() >= end)
      return std::nullopt;
    std::this_thread::sleep_for(Milliseconds{2});
  }
}

std::optional<Window> App::waitForFirstFrame(Milliseconds timeout) {
  // One deadline covers both waits: if the window takes 200 ms of a 500 ms timeout, 300 ms remain
  // for the frame.
  const auto end = Clock::now() + timeout;
  auto window = waitForWindow(timeout);
  if (!window)
    return std::nullopt;
  for (;;) {
    pump();
    if (window->frames() > 0)
      return window;
    if (status_ || Clock::now() >= end)
      return std::nullopt;
    std::this_thread::sleep_for(Milliseconds{2});
  }
}

ExitStatus App::waitForExit(Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    pump();
    if (status_)
      return *status_;
    if (Clock::now() >= end) {
      // A timeout leaves the program running and stores nothing, so the caller can wait again or
      // kill it.
      ExitStatus s;
      s.timedOut = true;
      return s;
    }
    std::this_thread::sleep_for(Milliseconds{3});
  }
}

void App::kill(int signal) {
  // A failed fork leaves pid_ at -1, which ::kill would take as every process it may signal; a
  // reaped pid may already belong to another program.
  if (pid_ <= 0 || status_)
    return;
  ::kill(pid_, signal);
  int raw = 0;
  // Blocks until the program ends, so the signal has to be one that ends it.
  if (waitpid(pid_, &raw, 0) == pid_) {
    status_ = exitStatusOf(raw);
  }
  drain(outFd_, out_);
  drain(errFd_, err_);
}

} // namespace harness
