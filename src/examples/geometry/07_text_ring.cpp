#include "07_text_ring.h"

#include <cstdarg>
#include <cstdio>

namespace text_ring {

int formatLine(Slot& slot, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(slot.data(), slot.size(), format, args);
  va_end(args);
  // An encoding error leaves the contents undefined: keep the slot a valid line.
  if (length < 0)
    slot[0] = '\0';
  return length;
}

} // namespace text_ring
