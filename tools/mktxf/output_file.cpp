#include "output_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file a signal handler removes. A handler may not allocate, so
// the name lives in a fixed buffer, set and cleared with the signals held.
char temporaryName[PATH_MAX];
volatile std::sig_atomic_t haveTemporary = 0;

constexpr int cleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporaryAndDie(int signal) {
  if (haveTemporary)
    unlink(temporaryName);
  std::signal(signal, SIG_DFL);
  raise(signal); // delivered, with the default action, once the handler returns
}

// Holds the cleanup signals back for as long as it lives.
class SignalsHeld {
public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : cleanupSignals)
      sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
  sigset_t saved_;
};

[[noreturn]] void fail(const std::string& path, int error) {
  throw MktxfError("cannot write " + path + ": " + std::strerror(error));
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes all of `bytes` and closes `file`, through the system's buffers to the
// disk when `sync`.
void writeAndClose(File file, const std::vector<std::uint8_t>& bytes, bool sync,
                   const std::string& path) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0 || (sync && fsync(fileno(file.get())) != 0))
    fail(path, errno);
  if (std::fclose(file.release()) != 0)
    fail(path, errno);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary for `target` in its `directory`: ".NAME.XXXXXX", hidden beside
// it, for mkstemp. A name within 8 bytes of the longest the directory takes
// (or a path within as much of PATH_MAX) leaves no room for that: the
// temporary then keeps only the name's beginning, up to a whole UTF-8
// character, and mkstemp's random part keeps it apart from any other. Empty
// when even the directory leaves no room.
std::string temporaryFor(const std::string& directory, const std::string& target) {
  const std::string name = target.substr(target.rfind('/') + 1); // npos + 1 is 0
  constexpr std::size_t added = 8;                               // "." and ".XXXXXX"
  const long nameMax = pathconf(directory.c_str(), _PC_NAME_MAX);
  const std::size_t longestName = nameMax > 0 ? std::size_t(nameMax) : NAME_MAX;
  const std::size_t fixed = directory.size() + 1 + added; // the bytes besides the name's
  if (longestName <= added || fixed >= PATH_MAX)
    return {};
  std::size_t kept = std::min({name.size(), longestName - added, PATH_MAX - 1 - fixed});
  while (kept > 0 && kept < name.size() && (name[kept] & 0xC0) == 0x80)
    --kept; // not inside a character's bytes
  return directory + "/." + name.substr(0, kept) + ".XXXXXX";
}

// Writes `target` (a regular file whose status is `old`, or none when null)
// through a temporary file in its directory; `path` is the name the user gave.
void replaceFile(const std::string& target, const struct stat* old,
                 const std::vector<std::uint8_t>& bytes, const std::string& path) {
  const std::string directory = directoryOf(target);
  const std::string temporary = temporaryFor(directory, target);
  if (temporary.empty() || temporary.size() >= sizeof temporaryName)
    fail(path, ENAMETOOLONG);
  int temporaryFd = -1;
  {
    const SignalsHeld held;
    std::memcpy(temporaryName, temporary.c_str(), temporary.size() + 1);
    temporaryFd = mkstemp(temporaryName);
    if (temporaryFd < 0)
      fail(path, errno);
    haveTemporary = 1;
  }
  try {
    // mkstemp makes the file for its owner only; give it the old file's mode,
    // or the one a new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = old ? old->st_mode & 07777 : 0666 & ~mask;
    File file(fdopen(temporaryFd, "wb"));
    if (!file) {
      const int error = errno;
      close(temporaryFd);
      fail(path, error);
    }
    if (fchmod(fileno(file.get()), mode) != 0)
      fail(path, errno);
    // Only a privileged user can keep another user's file theirs; anyone else
    // is refused (EPERM) and gets the file as their own, as when they make a
    // new one. Any other failure is one of writing the file.
    if (old && (old->st_uid != geteuid() || old->st_gid != getegid()) &&
        fchown(fileno(file.get()), old->st_uid, old->st_gid) != 0 && errno != EPERM)
      fail(path, errno);
    writeAndClose(std::move(file), bytes, true, path);
    const SignalsHeld held;
    if (std::rename(temporaryName, target.c_str()) != 0)
      fail(path, errno);
    haveTemporary = 0;
  } catch (...) {
    const SignalsHeld held;
    unlink(temporaryName);
    haveTemporary = 0;
    throw;
  }
  // The rename itself reaches the disk with the directory. The font is in
  // place either way, so a directory that cannot be synced is no failure.
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

} // namespace

void prepareOutputSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (int signal : cleanupSignals) {
    // A signal ignored when mktxf started (nohup, a background job) stays so.
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler == SIG_IGN)
      continue;
    action = {};
    action.sa_handler = removeTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

bool findFile(const std::string& path, FileId& id) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return false;
  id = FileId{info.st_dev, info.st_ino};
  return true;
}

void writeOutput(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    replaceFile(path, nullptr, bytes, path); // a new file (or a link to none)
    return;
  }
  if (S_ISDIR(info.st_mode))
    fail(path, EISDIR);
  if (!S_ISREG(info.st_mode)) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
      fail(path, errno);
    writeAndClose(std::move(file), bytes, false, path);
    return;
  }
  // Renaming ignores the file's own permission; an output the user may not
  // write is refused as writing it in place would be.
  if (access(path.c_str(), W_OK) != 0)
    fail(path, errno);
  char resolved[PATH_MAX];
  replaceFile(realpath(path.c_str(), resolved) ? resolved : path, &info, bytes, path);
}
