// The console log: line-end conversion, chunking, and the three states of the
// log file. Every case uses a log of its own whose console is a recording
// stream, so the order of file and console writes can be checked.
#include "common/console_log.h"
#include "test_directory.h"
#include "xharness/harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A console that records every write it receives, in order.
struct Recorder {
  std::vector<std::string> writes;
  std::string all() const {
    std::string text;
    for (const auto& w : writes)
      text += w;
    return text;
  }
};

ssize_t recordWrite(void* cookie, const char* data, std::size_t size) {
  static_cast<Recorder*>(cookie)->writes.emplace_back(data, size);
  return static_cast<ssize_t>(size);
}

std::FILE* recordingStream(Recorder& recorder) {
  cookie_io_functions_t functions{};
  functions.write = recordWrite;
  std::FILE* stream = fopencookie(&recorder, "w", functions);
  // Unbuffered, so each fwrite of the log arrives as one recorded write.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

class ConsoleLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Under the build tree, so that two builds' suites running at once never
    // share it.
    directory = harness::makeTestDirectory(
        "console-log/" +
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    console = recordingStream(recorder);
    log = std::make_unique<ConsoleLog>(console);
    useFile(directory / "tempogl.txt");
  }
  void TearDown() override {
    log.reset();
    std::fclose(console);
    fs::remove_all(directory);
  }
  void useFile(const fs::path& path) {
    std::snprintf(log->logFileName, sizeof log->logFileName, "%s", path.c_str());
  }
  std::string logged() { return harness::readFile(directory / "tempogl.txt"); }

  fs::path directory;
  Recorder recorder;
  std::FILE* console = nullptr;
  std::unique_ptr<ConsoleLog> log;
};

} // namespace

TEST_F(ConsoleLogTest, LineEndsBecomeCrLf) {
  const struct {
    std::string message, expected;
  } cases[] = {
      {"0123456789\n", "0123456789\r\n"},
      {"a\r\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"\n", "\r\n"},
      {"\r", "\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"\r\r\n", "\r\n\r\n"},
      {"\n\r", "\r\n\r\n"},
      {"plain", "plain"},
  };
  std::string expectedAll;
  for (const auto& c : cases) {
    const std::size_t before = recorder.all().size();
    EXPECT_EQ(log->print("%s", c.message.c_str()), static_cast<int>(c.message.size()));
    EXPECT_EQ(recorder.all().substr(before), c.expected) << testing::PrintToString(c.message);
    expectedAll += c.expected;
  }
  EXPECT_EQ(logged(), expectedAll);
}

TEST_F(ConsoleLogTest, LineEndStateDoesNotCarryIntoTheNextMessage) {
  log->print("x\r");
  log->print("\ny");
  EXPECT_EQ(logged(), "x\r\n\r\ny");
  EXPECT_EQ(recorder.all(), "x\r\n\r\ny");
}

TEST_F(ConsoleLogTest, EmptyMessageWritesNothingAndOpensNothing) {
  EXPECT_EQ(log->print("%s", ""), 0);
  EXPECT_TRUE(recorder.writes.empty());
  EXPECT_EQ(log->fileState(), ConsoleLog::FileState::NotOpened);
  EXPECT_FALSE(fs::exists(directory / "tempogl.txt"));
}

TEST_F(ConsoleLogTest, LongMessagesGoOutInChunksFileFirst) {
  // 999 plain bytes and a final LF: 1001 bytes once converted. The LF arrives
  // after the first 512 bytes were flushed, so the chunks are 512 and 489.
  std::string message(999, 'x');
  message += '\n';
  log->print("%s", message.c_str());
  ASSERT_EQ(recorder.writes.size(), 2u);
  EXPECT_EQ(recorder.writes[0].size(), 512u);
  EXPECT_EQ(recorder.writes[1], std::string(487, 'x') + "\r\n");
  EXPECT_EQ(logged(), std::string(999, 'x') + "\r\n");

  // An LF at byte 512 is converted before the limit is checked: 513 bytes.
  recorder.writes.clear();
  std::string crossing(511, 'y');
  crossing += '\n';
  crossing += "tail";
  log->print("%s", crossing.c_str());
  ASSERT_EQ(recorder.writes.size(), 2u);
  EXPECT_EQ(recorder.writes[0].size(), 513u);
  EXPECT_EQ(recorder.writes[0].substr(509), "yy\r\n");
  EXPECT_EQ(recorder.writes[1], "tail");
}

TEST_F(ConsoleLogTest, MessageLongerThanTheTextBufferIsEmittedWhole) {
  const std::string message(5000, 'z');
  EXPECT_EQ(log->print("%s!", message.c_str()), 5001);
  EXPECT_EQ(recorder.all(), message + "!");
  EXPECT_EQ(logged(), message + "!");
}

TEST_F(ConsoleLogTest, DefaultNameAndFormatting) {
  log->logFileName[0] = '\0';
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
  EXPECT_EQ(log->print("%d-%s %0.2f\n", 7, "seven", 7.0), 13);
  fs::current_path(previous);
  EXPECT_STREQ(log->logFileName, "tempogl.txt");
  EXPECT_EQ(logged(), "7-seven 7.00\r\n");
}

TEST_F(ConsoleLogTest, FileThatCannotBeOpenedWarnsOnceAndConsoleCarriesOn) {
  // A path below a regular file cannot be created, whoever runs the test.
  std::ofstream(directory / "plain-file") << "x";
  useFile(directory / "plain-file" / "tempogl.txt");
  const std::string name = log->logFileName;
  log->print("first\n");
  log->print("second\n");
  EXPECT_EQ(log->fileState(), ConsoleLog::FileState::Failed);
  EXPECT_EQ(recorder.all(),
            "WARNING: Failed to open log file [" + name + "] ...\nfirst\r\nsecond\r\n");
}

TEST_F(ConsoleLogTest, ShortWriteWarnsClosesAndConsoleCarriesOn) {
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full on this system";
  useFile("/dev/full"); // every write to it fails: the disk is always full
  log->print("lost\n");
  log->print("kept\n");
  EXPECT_EQ(log->fileState(), ConsoleLog::FileState::Failed);
  // The warning comes before the chunk that failed; no second warning follows.
  EXPECT_EQ(recorder.all(), "WARNING: Failed write to log file [/dev/full] ...\nlost\r\nkept\r\n");
}
