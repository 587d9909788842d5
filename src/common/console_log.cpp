#include "console_log.h"

#include <cstring>
#include <vector>

ConsoleLog::~ConsoleLog() {
  if (logFile)
    std::fclose(logFile);
}

int ConsoleLog::print(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int count = printList(format, args);
  va_end(args);
  return count;
}

int ConsoleLog::printList(const char* format, std::va_list args) {
  std::va_list again;
  va_copy(again, args);
  const int count = std::vsnprintf(logText.data(), logText.size(), format, args);
  if (count < 0) {
    va_end(again);
    return count;
  }
  if (static_cast<std::size_t>(count) < logText.size()) {
    emit(logText.data(), count);
  } else {
    // Too long for logText: format once more into a buffer that fits, so the
    // message is never cut and nothing is written past logText.
    std::vector<char> whole(static_cast<std::size_t>(count) + 1);
    std::vsnprintf(whole.data(), whole.size(), format, again);
    emit(whole.data(), count);
  }
  va_end(again);
  return count;
}

void ConsoleLog::emit(const char* text, std::size_t length) {
  // `previous` is the last character stored, with line ends already converted;
  // it starts afresh for every message.
  char previous = '\0';
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\r') {
      store('\r');
      if (i + 1 < length && text[i + 1] == '\n') {
        previous = '\r';
      } else {
        store('\n');
        previous = '\n';
      }
    } else if (c == '\n' && previous != '\r') {
      store('\r');
      store('\n');
      previous = '\n';
    } else {
      store(c);
      previous = c;
    }
    if (chunkLength >= chunkLimit)
      flush();
  }
  flush();
}

void ConsoleLog::store(char c) {
  logChunk[chunkLength++] = c;
  logChunk[chunkLength] = '\0';
}

void ConsoleLog::flush() {
  if (chunkLength == 0)
    return;
  if (state == FileState::NotOpened)
    open();
  if (state == FileState::Open)
    writeToFile();
  std::fwrite(logChunk.data(), 1, chunkLength, console);
  std::fflush(console);
  chunkLength = 0;
  logChunk[0] = '\0';
}

void ConsoleLog::writeToFile() {
  const std::size_t written = std::fwrite(logChunk.data(), 1, chunkLength, logFile);
  // A buffered stream may only find out at the flush that the bytes did not
  // fit (a full disk), so a failed flush counts as a short write too.
  if (written < chunkLength || std::fflush(logFile) != 0) {
    std::fclose(logFile);
    logFile = nullptr;
    state = FileState::Failed;
    std::fprintf(console, "WARNING: Failed write to log file [%s] ...\n", logFileName);
  }
}

bool ConsoleLog::open() {
  if (logFileName[0] == '\0')
    std::snprintf(logFileName, sizeof logFileName, "%s", defaultFileName);
  logFile = std::fopen(logFileName, "wb");
  if (logFile) {
    state = FileState::Open;
    return true;
  }
  state = FileState::Failed;
  std::fprintf(console, "WARNING: Failed to open log file [%s] ...\n", logFileName);
  return false;
}

ConsoleLog& programLog() {
  static ConsoleLog log;
  return log;
}

int logPrintf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int count = programLog().printList(format, args);
  va_end(args);
  return count;
}

void logFlush() {
  programLog().flush();
}

bool logOpen() {
  return programLog().open();
}
