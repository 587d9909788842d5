// The console log: printf-style messages written both to a log file and to the
// console, with every line end turned into CR LF on the way.
//
// The log file ("tempogl.txt" in the current directory unless logFileName was
// set first) is opened on the first non-empty write. When it cannot be opened,
// or a write to it comes up short, a warning goes to the console once and the
// log carries on with the console alone; the file is never tried again.
//
// Converted bytes are gathered in a chunk of 512 bytes (513 when a converted
// line end crosses the limit) and each chunk goes to the file first, then to
// the console.
#pragma once

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

class ConsoleLog {
public:
  enum class FileState { NotOpened, Open, Failed };

  static constexpr std::size_t chunkLimit = 512;
  static constexpr const char* defaultFileName = "tempogl.txt";

  // `console` receives every chunk (and the warnings); the program-wide log
  // uses standard output.
  explicit ConsoleLog(std::FILE* console = stdout) : console(console) {}
  ~ConsoleLog();
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

  // Formats and emits one message; returns the number of characters formatted
  // (before line-end conversion). A message longer than logText holds is still
  // emitted whole, from a buffer of its own size.
  int print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int printList(const char* format, std::va_list args);

  // Writes the waiting chunk to the file (opening it first if need be) and to
  // the console, then empties it.
  void flush();

  // Opens the log file for binary writing; false (and a warning) on failure.
  bool open();

  FileState fileState() const { return state; }

  // Name of the log file; filled with defaultFileName by open() when empty.
  char logFileName[256] = {};

private:
  void emit(const char* text, std::size_t length);
  void store(char c);
  void writeToFile();

  std::FILE* console;
  std::FILE* logFile = nullptr;
  FileState state = FileState::NotOpened;
  std::array<char, 4096> logText = {};
  std::array<char, chunkLimit + 2> logChunk = {}; // 513 bytes and a terminating zero
  std::size_t chunkLength = 0;
};

// The program-wide log on standard output.
ConsoleLog& programLog();

int logPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logFlush();
bool logOpen();
