// Writing mktxf's output so that a failure never leaves a broken font: the
// old file stays as it was, or there is none, and no temporary is left behind.
#pragma once

#include "txf/make/txf_face.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A failure that ends mktxf with its message.
struct MktxfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using txf_make::FileId;

// Makes writes past a file-size limit fail (EFBIG) rather than end the program
// with SIGXFSZ, and has SIGINT, SIGTERM and SIGHUP remove a half-written
// output before they end it. Call once, first.
void prepareOutputSignals();

// The file `path` names now, following links; false when it names none.
bool findFile(const std::string& path, FileId& id);

// Makes `path` hold `bytes`. A regular file (or a new one) is written as a
// temporary file next to it, flushed to disk, and renamed over it only when
// every write succeeded; the replacement keeps the old file's permissions,
// and a link is followed to the file it names. A device or a pipe (such as
// /dev/null) is written in place. Throws "cannot write PATH: reason".
void writeOutput(const std::string& path, const std::vector<std::uint8_t>& bytes);
