// The words the examples' help texts and toggle messages use for a flag.
#pragma once

// "On" for a set flag, "Off" for a clear one.
constexpr const char* onOff(bool flag) {
  return flag ? "On" : "Off";
}
